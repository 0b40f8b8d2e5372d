/*
 * Checks how a history entry is turned into text, first without widgets and then in the detail
 * sheet. TxHistoryTile::describe and TxDetail::describe take an entry, the address of the viewing
 * wallet and, where given, the saved contact names, and return plain values that tables of cases
 * compare. The sheet tests open the real widget in a window and look its labels up by object name,
 * to show that foreign text is never read as markup and that names follow the address book. The
 * entries come from one helper with a fixed hash, height and time, so expected values can be
 * written out.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMainWindow>

#include "presentation/navigation/screen_env.h"
#include "presentation/screens/home/tx_detail_sheet.h"
#include "presentation/screens/home/tx_history_tile.h"
#include "presentation/widgets/bottom_sheet.h"
#include "presentation/widgets/copy_button.h"
#include "presentation/widgets/wrap_anywhere_label.h"
#include "state/provider_container.h"
#include "state/providers/address_book_provider.h"
#include "support/await_task.h"
#include "support/known_wallet.h"

namespace lirma {
namespace {

// The viewing wallet. Whether a transfer counts as received or sent is judged by comparing the
// entry's addresses with this one.
const std::string kWallet = "lirma1wallet00000000000000000000000000000000";
const std::string kOther = "lirma1other000000000000000000000000000000000";

// Builds an entry from the fields that differ between cases. The arguments keep the order amount,
// from, to, memo, epoch; for votes "to" is the proposal and "memo" the option, for contract calls
// "memo" is the action. The 250 ms in the time are there to be seen in the detail's Time row.
TxHistoryItem entry(TxType type, Amount amount = 0, std::string from = {}, std::string to = {},
                    std::string memo = {}, std::optional<std::int64_t> epoch = {}) {
    TxHistoryItem item;
    item.type = type;
    item.amount = amount;
    item.from = std::move(from);
    item.to = std::move(to);
    item.memo = std::move(memo);
    item.epochIndex = epoch;
    item.txhash = "ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789";
    item.height = 1234;
    item.timestamp = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 250));
    return item;
}

TEST(TxHistoryTile, EveryKindHasItsTitleSubtitleSignAndAmount) {
    // One LRM is 1,000,000,000 of the base unit, so these read "1 LRM" and "1.50 LRM": whole
    // figures have no decimals.
    const Amount lrm = Amount("1000000000");
    const Amount oneAndHalf = Amount("1500000000");
    struct Case {
        TxHistoryItem item;
        QString title, subtitle, amount;
        Icon icon;
    };
    // Fallbacks sit beside the regular cases. An option that is not a known name is shown as it is
    // ("3" gives "Vote: 3"), a reward without an epoch becomes "Vesting Reward", and a contract
    // call without an action is titled "Contract". An action only gets a capital first letter:
    // "deposit_funds" becomes "Deposit_funds". Kinds that move no money have an empty amount, not
    // "0 LRM".
    const Case cases[] = {
        {entry(TxType::receive, oneAndHalf, kOther, kWallet), "Received", "lirma1othe...000000",
         "+1.50 LRM", Icon::ArrowDown},
        {entry(TxType::send, oneAndHalf, kWallet, kOther), "Sent", "lirma1othe...000000",
         "-1.50 LRM", Icon::ArrowUp},
        // A bank entry addressed to the wallet is a receipt whatever its stored kind.
        {entry(TxType::send, lrm, kOther, kWallet), "Received", "lirma1othe...000000", "+1 LRM",
         Icon::ArrowDown},
        {entry(TxType::collateralWithdraw, 2 * lrm, kWallet, kWallet), "Collateral Withdraw", "",
         "-2 LRM", Icon::Shield},
        {entry(TxType::collateralDeposit, 2 * lrm, kWallet, kWallet), "Collateral Deposit", "",
         "-2 LRM", Icon::Shield},
        {entry(TxType::vote, 0, kWallet, "Proposal #12", "VOTE_OPTION_NO_WITH_VETO"),
         "Vote: No with Veto", "Proposal #12", "", Icon::Ballot},
        {entry(TxType::vote, 0, kWallet, "Proposal #12", "3"), "Vote: 3", "Proposal #12", "",
         Icon::Ballot},
        {entry(TxType::vestingReward, lrm, "Epoch Reward", kWallet, "", 42), "Epoch 42 Reward", "",
         "+1 LRM", Icon::Star},
        {entry(TxType::vestingReward, lrm, "Epoch Reward", kWallet), "Vesting Reward", "", "+1 LRM",
         Icon::Star},
        {entry(TxType::unjail, 0, "lirmavaloper1xyz"), "Unjail", "", "", Icon::LockOpen},
        {entry(TxType::grantPermissions, 0, kWallet, "short"), "Grant Permissions", "short", "",
         Icon::Key},
        {entry(TxType::contractDeposit, lrm, kWallet, kOther, "deposit_funds"), "Deposit_funds",
         "lirma1othe...000000", "-1 LRM", Icon::Rocket},
        {entry(TxType::contractWithdraw, lrm, kWallet, kOther, "withdraw"), "Withdraw",
         "lirma1othe...000000", "+1 LRM", Icon::ArrowDown},
        {entry(TxType::contractDeposit, lrm, kWallet, kOther), "Contract", "lirma1othe...000000",
         "-1 LRM", Icon::Rocket},
    };
    for (const Case& c : cases) {
        const TxHistoryTile tile = TxHistoryTile::describe(c.item, kWallet);
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(tile.title, c.title);
        EXPECT_EQ(tile.subtitle, c.subtitle);
        EXPECT_EQ(tile.amount, c.amount);
        EXPECT_EQ(tile.icon, c.icon);
    }
}

// A counterparty saved in the address book reads by its name; the address stays in the row's
// spoken text. Other kinds' subtitles are not addresses and stay as they are.
TEST(TxHistoryTile, SavedCounterpartiesShowByName) {
    // The second key equals the subtitle of a vote. It is a decoy: if subtitles were looked up
    // without regard to the kind, the vote below would read "Not an address".
    const ContactNames names{{kOther, "<b>Alice</b>"}, {"Proposal #12", "Not an address"}};
    // "named" is the full address expected beside a replaced subtitle; it stays empty when no name
    // was put in its place.
    struct Case {
        TxHistoryItem item;
        QString subtitle, named;
    };
    // The fourth case sends to an address that is the wallet's own plus one letter. It is neither
    // the wallet nor a contact, so it is shortened like a stranger's: "lirma1wall...00000x".
    const Case cases[] = {
        {entry(TxType::send, 5, kWallet, kOther), "<b>Alice</b>", QString::fromStdString(kOther)},
        {entry(TxType::receive, 5, kOther, kWallet), "<b>Alice</b>",
         QString::fromStdString(kOther)},
        {entry(TxType::grantPermissions, 0, kWallet, kOther), "<b>Alice</b>",
         QString::fromStdString(kOther)},
        {entry(TxType::send, 5, kWallet, kWallet + "x"), "lirma1wall...00000x", ""},
        {entry(TxType::vote, 0, kWallet, "Proposal #12", "VOTE_OPTION_YES"), "Proposal #12", ""},
    };
    for (const Case& c : cases) {
        const TxHistoryTile tile = TxHistoryTile::describe(c.item, kWallet, names);
        SCOPED_TRACE(c.subtitle.toStdString());
        EXPECT_EQ(tile.subtitle, c.subtitle);
        EXPECT_EQ(tile.namedAddress, c.named);
    }
    const TxHistoryTile sent = TxHistoryTile::describe(
        entry(TxType::send, Amount("1500000000"), kWallet, kOther), kWallet, names);
    // The spoken text adds the whole address after the name, since the row itself no longer shows
    // it.
    EXPECT_EQ(sent.accessibleText(),
              QString("Sent, <b>Alice</b>, address %1, -1.50 LRM").arg(kOther.c_str()));

    // The detail names every address row it knows, and offers the other side to save.
    const TxDetail detail =
        TxDetail::describe(entry(TxType::receive, 5, kOther, kWallet), kWallet, names);
    EXPECT_EQ(detail.row("From")->contactName, "<b>Alice</b>");
    EXPECT_EQ(detail.row("From")->value, QString::fromStdString(kOther));
    // The receiving side is the wallet itself, which is not in the book, so its row carries no
    // name.
    EXPECT_EQ(detail.row("To")->contactName, "");
    EXPECT_EQ(detail.counterparty, kOther);
}

TEST(TxHistoryTile, RelativeDates) {
    // The present is passed in rather than read from the clock, so the boundaries can be hit to
    // the second.
    const QDateTime now(QDate(2024, 3, 20), QTime(12, 0));
    struct Case {
        qint64 secondsAgo;
        QString text;
    };
    // Units are rounded down: 86,399 seconds are 23.99 hours and read "23h ago". From 7 days on
    // the date takes over, so 6 days is the last relative step; 15 days before 20 March 2024 is
    // "05.03.2024".
    const Case cases[] = {
        {-3600, "Just now"},  // a clock ahead of ours
        {30, "Just now"},
        {59 * 60, "59m ago"},
        {60 * 60, "1h ago"},
        {3 * 3600, "3h ago"},
        {24 * 3600 - 1, "23h ago"},
        {6 * 86400, "6d ago"},
        {7 * 86400, now.addSecs(-7 * 86400).toString("dd.MM.yyyy")},
        {15 * 86400, "05.03.2024"},
    };
    for (const Case& c : cases) {
        // The negative case turns into a time one hour after now, which must not show as a
        // negative age.
        EXPECT_EQ(formatRelativeDate(now.addSecs(-c.secondsAgo), now), c.text) << c.secondsAgo;
    }
}

TEST(TxHistoryTile, ShortensOnlyTextsLongerThanTwenty) {
    // Exactly 20 characters stay whole. With 21 the first ten and last six are kept around three
    // dots, 19 characters in all.
    EXPECT_EQ(shortenMiddle("12345678901234567890"), "12345678901234567890");
    EXPECT_EQ(shortenMiddle("123456789012345678901"), "1234567890...678901");
}

TEST(TxDetail, RowsPerKind) {
    using Rows = std::vector<QString>;
    // Collects the row keys in display order, so comparing them checks the order as well as the
    // presence of rows.
    auto labels = [](const TxDetail& d) {
        Rows out;
        for (const auto& row : d.rows) out.push_back(row.key);
        return out;
    };
    struct Case {
        TxHistoryItem item;
        QString title;
        Rows rows;
    };
    TxHistoryItem failedMemo = entry(TxType::send, 5, kWallet, kOther, "thanks");
    // A failed transfer has the same rows as a successful one; only the memo adds a row here.
    failedMemo.success = false;
    // Transfers begin with Status, the other kinds with Type. A memo gets its own row only where
    // it is a message: a vote's becomes the Option row and a contract call's the title. The Epoch
    // row appears only when the entry has an epoch, and a contract call names its receiver
    // "Contract".
    const Case cases[] = {
        {entry(TxType::send, 5, kWallet, kOther),
         "Transaction Details",
         {"Status", "Type", "Amount", "From", "To", "Height", "Time", "Hash"}},
        {failedMemo,
         "Transaction Details",
         {"Status", "Type", "Amount", "From", "To", "Height", "Time", "Memo", "Hash"}},
        {entry(TxType::vote, 0, kWallet, "Proposal #3", "VOTE_OPTION_YES"),
         "Vote",
         {"Type", "Status", "Proposal", "Option", "Height", "Time", "Hash"}},
        {entry(TxType::unjail, 0, "lirmavaloper1x"),
         "Unjail Validator",
         {"Type", "Status", "Validator", "Height", "Time", "Hash"}},
        {entry(TxType::grantPermissions, 0, kWallet, kOther),
         "Grant Permissions",
         {"Type", "Status", "Granter", "Grantee", "Height", "Time", "Hash"}},
        {entry(TxType::collateralWithdraw, 5, kWallet, kWallet),
         "Collateral Withdraw",
         {"Type", "Status", "Amount", "Address", "Height", "Time", "Hash"}},
        {entry(TxType::vestingReward, 5, "Epoch Reward", kWallet, "", 7),
         "Vesting Reward",
         {"Type", "Status", "Epoch", "Amount", "Height", "Time", "Hash"}},
        {entry(TxType::vestingReward, 5, "Epoch Reward", kWallet),
         "Vesting Reward",
         {"Type", "Status", "Amount", "Height", "Time", "Hash"}},
        {entry(TxType::contractWithdraw, 5, kWallet, kOther, "withdraw"),
         "Withdraw",
         {"Type", "Status", "Amount", "From", "Contract", "Height", "Time", "Hash"}},
    };
    for (const Case& c : cases) {
        const TxDetail d = TxDetail::describe(c.item, kWallet);
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(d.title, c.title);
        EXPECT_EQ(labels(d), c.rows);
    }

    // Values are complete and in their display forms.
    const TxDetail failed = TxDetail::describe(failedMemo, kWallet);
    // Rows by key, read with at(), which throws on a missing row and so fails the test instead of
    // comparing with an empty value.
    std::map<QString, QString> values;
    for (const TxDetailRow& row : failed.rows) values[row.key] = row.value;
    EXPECT_EQ(values.at("Status"), "Failed");
    EXPECT_EQ(values.at("Type"), "Sent");
    EXPECT_EQ(values.at("To"), QString::fromStdString(kOther));
    // 5 / 1,000,000,000 is written out in full, not rounded to "0 LRM". Unlike the tile, the
    // detail puts no sign before the amount.
    EXPECT_EQ(values.at("Amount"), "0.000000005 LRM");
    EXPECT_EQ(values.at("Height"), "1234");
    EXPECT_EQ(values.at("Time"), "2024-03-05 14:07:09.250");
    EXPECT_EQ(values.at("Memo"), "thanks");
    // A pending entry claims neither a verdict nor a block.
    TxHistoryItem pending = failedMemo;
    // Pending has to win over the verdict: success is set to true as well, yet the status must not
    // say so. Height 0 stands for no block and is not printed as a number.
    pending.pending = true;
    pending.success = true;
    pending.height = 0;
    // Emptied so that a row missing from the pending detail cannot pass with the failed entry's
    // value.
    values.clear();
    for (const TxDetailRow& row : TxDetail::describe(pending, kWallet).rows)
        values[row.key] = row.value;
    EXPECT_EQ(values.at("Status"), "Pending — waiting for the network to confirm");
    EXPECT_EQ(values.at("Height"), "Not in a block yet");
    const TxDetail vote = TxDetail::describe(
        entry(TxType::vote, 0, kWallet, "Proposal #3", "VOTE_OPTION_ABSTAIN"), kWallet);
    // Index 3 is the Option row, after Type, Status and Proposal.
    EXPECT_EQ(vote.rows[3].value, "Abstain");
}

// A contract call's action is the node's text and becomes the sheet's title: markup stays text,
// and a bidi override cannot turn the rest of a line around.
TEST(TxDetailSheet, NodeTextIsShownAsPlainText) {
    QMainWindow window;
    window.resize(400, 700);
    window.show();
    // Both texts from the node carry an invisible direction character at the end: U+2067 after the
    // contract address, U+202E after the action that becomes the title.
    BottomSheet* sheet = openTxDetailSheet(&window,
                                           entry(TxType::contractDeposit, 0, kWallet,
                                                 kOther + "\u2067", "<img src=x><b>run</b>\u202E"),
                                           kWallet);
    auto* title = sheet->findChild<QLabel*>("bottomSheetTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    // The tags survive as characters while the direction character is dropped.
    EXPECT_EQ(title->text(), "<img src=x><b>run</b>");
    // Goes over each label in the sheet, not just the two that were fed, so a row added later is
    // held to the same rule.
    for (auto* label : sheet->findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        EXPECT_FALSE(label->text().contains(QChar(0x202E)));
        EXPECT_FALSE(label->text().contains(QChar(0x2067)));
    }
    auto* contract = sheet->findChild<WrapAnywhereLabel*>("detailValue_Contract");
    ASSERT_NE(contract, nullptr);
    // The address equals the clean one exactly: the direction character is removed, with nothing
    // put in its place.
    EXPECT_EQ(contract->value(), QString::fromStdString(kOther));
    sheet->close();
}

// The sheet shows a saved name above the full address and follows the book while it is open:
// a rename shows the new name, a removal the bare address again. A name is the user's text and
// is never read as markup.
TEST(TxDetailSheet, SavedCounterpartyShowsByNameAndFollowsTheBook) {
    // Container and environment are declared before the window and so are destroyed after it; the
    // open sheet reaches the address book through them.
    ProviderContainer container;
    ScreenEnv env;
    env.container = &container;
    auto book = container.read(addressBookProvider);
    const std::string& other = test::kOtherAddress;
    test::awaitTask(book->add("<i>Alice</i>", other));

    QMainWindow window;
    window.resize(400, 700);
    window.show();
    BottomSheet* sheet =
        openTxDetailSheet(&window, entry(TxType::send, 5, kWallet, other), kWallet, &env);
    // Looks the label up on each call, because a change in the book may replace or remove it. A
    // pointer kept from before the rename could be stale.
    const auto name = [&]() -> QString {
        auto* label = sheet->findChild<QLabel*>("detailName_To");
        return label ? label->text() : QString("<none>");
    };
    EXPECT_EQ(name(), "<i>Alice</i>");
    auto* nameLabel = sheet->findChild<QLabel*>("detailName_To");
    EXPECT_EQ(nameLabel->textFormat(), Qt::PlainText);
    // A focus policy is a set of bits, so the tab bit is tested by itself; keyboard users have to
    // be able to reach the name.
    EXPECT_EQ(nameLabel->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_TRUE(nameLabel->accessibleName().contains("<i>Alice</i>"));
    EXPECT_TRUE(nameLabel->accessibleName().contains(QString::fromStdString(other)));
    EXPECT_EQ(sheet->findChild<WrapAnywhereLabel*>("detailValue_To")->value(),
              QString::fromStdString(other));
    auto* copy = sheet->findChild<CopyButton*>("copyAddressButton");
    ASSERT_NE(copy, nullptr);
    // With a name on display, the button still copies the address and not the name.
    copy->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(other));

    // Contacts are keyed by address, so a rename passes the address and the new name. The sheet is
    // expected to be up to date once the task has finished, with no further waiting.
    test::awaitTask(book->rename(other, "Bob"));
    EXPECT_EQ(name(), "Bob");
    test::awaitTask(book->remove(other));
    EXPECT_EQ(name(), "<none>");
    // The copy button belongs to the named form and goes with it; the row is back to the bare
    // address.
    EXPECT_EQ(sheet->findChild<CopyButton*>("copyAddressButton"), nullptr);
    EXPECT_EQ(sheet->findChild<WrapAnywhereLabel*>("detailValue_To")->value(),
              QString::fromStdString(other));
    sheet->close();
}

}  // namespace
}  // namespace lirma

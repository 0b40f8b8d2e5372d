// The whole application, started the way the executable starts it (the entry routine, the main
// window, real SQLite files in a temporary folder, the test session's real Secret Service),
// against a simulated chain served by three loopback nodes, driven through its widgets by
// object name. After every step the chain's own state is checked; halfway the active node dies
// and the wallet has to carry on through another one. Afterwards no secret may be found in the
// app's files, on its output streams or in the process environment.

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "app/lirma_wallet_app.h"
#include "core/crypto/address_service.h"
#include "core/crypto/hd_key_service.h"
#include "core/crypto/mnemonic_service.h"
#include "core/network/node_manager.h"
#include "core/transaction/broadcast_service.h"
#include "core/transaction/msg_collateral.h"
#include "core/transaction/msg_grant.h"
#include "core/transaction/msg_send.h"
#include "core/transaction/msg_unjail.h"
#include "core/transaction/msg_vote.h"
#include "data/repositories/box_store.h"
#include "data/repositories/node_repository.h"
#include "data/repositories/wallet_repository.h"
#include "data/services/auth_service.h"
#include "data/services/secure_storage_service.h"
#include "presentation/navigation/router.h"
#include "presentation/screens/home/tx_history_list.h"
#include "presentation/screens/home/wallet_card.h"
#include "presentation/screens/home/wallet_detail_screen.h"
#include "presentation/screens/onboarding/backup_mnemonic_screen.h"
#include "presentation/theme.h"
#include "presentation/widgets/address_display.h"
#include "presentation/widgets/page_scaffold.h"
#include "presentation/widgets/refreshable_list.h"
#include "secret_scan.h"
#include "state/providers/balance_provider.h"
#include "state/providers/node_provider.h"
#include "state/providers/pending_tx_provider.h"
#include "state/providers/tx_action_provider.h"
#include "state/providers/wallet_provider.h"
#include "support/await_task.h"
#include "support/screen_harness.h"
#include "support/simulated_chain.h"
#include "support/temp_dir.h"

namespace lirma {
namespace {

using test::awaitTask;
using test::SimulatedChain;

constexpr const char* kPin = "730418";
constexpr std::uint64_t kProposalId = 3;
const std::string kBroadcastPath = "/chain-api/cosmos/tx/v1beta1/txs";

// Drives the window of a running AppEntry with the screen harness's finders.
class AppDriver : public test::ScreenHarness {
public:
    explicit AppDriver(AppEntry& entry) : entry_(entry) {}

    // A widget of that name, shown, once it appears.
    template <typename T = QWidget>
    T* await(const QString& name, int timeoutMs = 5000) {
        T* found = nullptr;
        test::waitUntil([&] { return (found = find<T>(name)) != nullptr; }, timeoutMs);
        return found;
    }
    // The label's text once it reads `wanted` (a result shows "pending" until its block), or the
    // text it still shows when the time is up.
    QString labelOnce(const QString& name, const QString& wanted, int timeoutMs = 15000) {
        test::waitUntil([&] { return label(name, 0) == wanted; }, timeoutMs);
        return label(name);
    }
    QString label(const QString& name, int timeoutMs = 5000) {
        auto* l = await<QLabel>(name, timeoutMs);
        return l ? l->text() : "<no " + name + ">";
    }
    // Replaces a field's text.
    void fill(const QString& name, const QString& value) {
        auto* field = await<QLineEdit>(name);
        ASSERT_TRUE(field) << name.toStdString();
        field->setText(value);
        test::waitFor();
    }
    // Answers the PIN screen the confirm button opened (biometrics are not available here).
    void confirmWithPin() {
        ASSERT_TRUE(reach("/auth/pin-verify"));
        type("pinField", kPin);
    }
    // ---- the keyboard alone: every key goes to the focused widget, as a user's would ----------
    QWidget* focused() const { return QApplication::focusWidget(); }
    void key(int k) {
        QWidget* target = focused() ? focused() : activeWindow();
        QTest::keyClick(target, Qt::Key(k));
        test::waitFor();
    }
    void keys(const QString& text) {
        for (QChar c : text) {
            QWidget* target = focused() ? focused() : activeWindow();
            QTest::keyClicks(target, QString(c));
        }
        test::waitFor();
    }
    // Tabs forward until the named widget has the focus. Without `wrap` Tab may not come round
    // to a widget it has passed, so that a row of tabTo calls checks the reading order.
    bool tabTo(const QString& name, bool wrap = true, int timeoutMs = 5000) {
        QWidget* wanted = await(name, timeoutMs);
        if (!wanted || !test::waitUntil([&] { return wanted->isEnabled(); }, timeoutMs)) {
            ADD_FAILURE() << "no usable widget " << name.toStdString() << " on " << path();
            return false;
        }
        std::map<QWidget*, int> passes;
        for (int presses = 0; presses < 300; ++presses) {
            QWidget* now = focused();
            if (now == wanted) return true;
            if (now && ++passes[now] > (wrap ? 2 : 1)) break;
            key(Qt::Key_Tab);
        }
        ADD_FAILURE() << "Tab does not reach " << name.toStdString() << " on " << path()
                      << (wrap ? "" : " after the widget before it");
        return false;
    }
    // Tabs to a control and presses it with the key a user would use.
    bool activate(const QString& name, int k = Qt::Key_Return) {
        if (!tabTo(name)) return false;
        key(k);
        return true;
    }
    // Answers the PIN confirmation by typing into the focused field.
    void confirmWithTypedPin() {
        ASSERT_TRUE(reach("/auth/pin-verify"));
        ASSERT_TRUE(
            test::waitUntil([&] { return focused() && focused()->objectName() == "pinField"; }));
        keys(kPin);
    }

    // Back to the home screen with the screens' own back controls.
    void backHome() {
        for (int i = 0; i < 8 && path() != "/home"; ++i) press("backButton");
        ASSERT_EQ(path(), "/home");
    }

protected:
    Router* activeRouter() const override { return entry_.window()->router(); }
    QMainWindow* activeWindow() const override { return entry_.window(); }

private:
    AppEntry& entry_;
};

class WalletEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The app's own credential store, as the running app uses it.
        SecureStorageService store;
        try {
            if (awaitTask(store.hasPin())) {
                GTEST_SKIP() << "This session's credential store already holds a PIN; the "
                                "end-to-end run needs the private keyring of "
                                "scripts/run-tests.sh";
            }
        } catch (const std::exception& e) {
            GTEST_SKIP() << "No Secret Service reachable (run through scripts/run-tests.sh): "
                         << e.what();
        }
        ownsStore_ = true;
        Theme::apply(*qApp);
        // Three nodes are built in and named by the participant list; the fourth is one the user
        // adds by hand.
        builtIn = chain.hosts();
        builtIn.resize(3);
        std::vector<std::string> participants;
        for (const std::string& host : builtIn) participants.push_back(nodeUrl(host));
        chain.setParticipantUrls(participants);
        chain.addProposal({.id = kProposalId,
                           .title = "Shorter epochs",
                           .summary = "Halve the epoch length",
                           .proposer = AddressService::fromMnemonic(MnemonicService::generate())});
    }

    void TearDown() override {
        app.reset();
        entry.reset();
        // Leaves the session's store as it was found: the PIN and preferences go too.
        if (ownsStore_) awaitTask(SecureStorageService().eraseAll());
    }

    std::string nodeUrl(const std::string& host) const {
        return "http://" + host + ":" + std::to_string(chain.port());
    }

    // Starts the app as a new process would: a fresh node manager over the built-in nodes.
    // `folder` is the data folder, under the test's own temporary folder.
    void start(const std::string& folder = "store") {
        app.reset();
        entry.reset();
        manager = std::make_shared<NodeManager>(builtIn, chain.port());
        entry = std::make_unique<AppEntry>();
        std::vector<Override> overrides{nodeManagerProvider.overrideWithValue(manager)};
        if (timing) overrides.push_back(pendingTxTimingProvider.overrideWithValue(timing));
        ASSERT_TRUE(entry->start({dir.file(folder)}, std::move(overrides)));
        app = std::make_unique<AppDriver>(*entry);
    }

    ProviderContainer& container() { return *entry->container(); }
    NodeState nodes() { return container().read(nodesProvider)->state(); }
    bool activeNodeHealthy() {
        const NodeState state = nodes();
        return !state.isScanning && state.activeNode && state.activeNode->isHealthy();
    }

    // The index of the chain's node that the wallet uses now.
    std::optional<std::size_t> activeChainNode() {
        const auto active = manager->activeNode();
        if (!active) return std::nullopt;
        for (std::size_t i = 0; i < chain.nodeCount(); ++i) {
            if (active->url() == nodeUrl(chain.node(i).host())) return i;
        }
        return std::nullopt;
    }

    std::size_t broadcastsTo(std::size_t node) {
        return chain.node(node).count("POST", kBroadcastPath);
    }

    // The last transaction is the wallet's, included with code 0 and shown with its hash.
    void expectIncluded(std::uint64_t sequence, const std::string& messageType,
                        const QString& shownHash) {
        const test::SimTx& tx = chain.transactions().back();
        EXPECT_EQ(tx.code, 0) << tx.rawLog;
        EXPECT_EQ(tx.signer, address);
        ASSERT_FALSE(tx.messageTypes.empty());
        EXPECT_EQ(tx.messageTypes.front(), messageType);
        // Long hashes are shown with zero-width break opportunities.
        EXPECT_EQ(QString(shownHash).remove(QChar(0x200B)).toStdString(), tx.hash);
        EXPECT_EQ(chain.account(address).sequence, sequence);
    }

    QString cardBalance() {
        auto* l = app->findIn<QLabel>(app->find("walletCard_" + QString::fromStdString(walletId)),
                                      "walletBalance");
        return l ? l->text() : QString();
    }

    // From the home screen to the wallet's detail screen.
    void openWallet() {
        ASSERT_EQ(app->path(), "/home");
        ASSERT_TRUE(app->press("walletCard_" + QString::fromStdString(walletId)));
        ASSERT_TRUE(app->reach("/wallet/" + walletId));
    }
    // Pulls the detail screen's list down and waits for the refresh to end.
    void pullToRefresh() {
        auto* list = app->await<RefreshableList>("refreshableList");
        ASSERT_TRUE(list);
        list->triggerRefresh();
        ASSERT_TRUE(test::waitUntil([&] { return !list->isRefreshing(); }));
    }
    QString detailBalance() {
        auto* l = app->find<QLabel>("balanceTotal");
        return l ? l->text() : QString();
    }
    TxHistoryListModel* history() {
        auto* list = app->find<TxHistoryList>("txHistoryList");
        return list ? list->historyModel() : nullptr;
    }

    test::TempDir dir;
    SimulatedChain chain{4};
    // The pending transactions' timing the app starts with; the app's own when null.
    std::shared_ptr<PendingTxTiming> timing;
    std::vector<std::string> builtIn;
    std::shared_ptr<NodeManager> manager;
    std::unique_ptr<AppEntry> entry;
    std::unique_ptr<AppDriver> app;
    std::string phrase;
    std::string address;
    std::string walletId;
    bool ownsStore_ = false;
};

TEST_F(WalletEndToEnd, AWalletsLifeAgainstASimulatedChain) {
    test::OutputCapture output;
    start();
    ASSERT_EQ(app->path(), "/onboarding/create");

    // ---- create a wallet and set the PIN --------------------------------------------------
    ASSERT_TRUE(app->press("createButton"));
    ASSERT_TRUE(app->reach("/onboarding/backup"));
    auto* backup = static_cast<BackupMnemonicScreen*>(app->page());
    const QStringList words = backup->words();
    ASSERT_EQ(words.size(), 24);
    phrase = words.join(' ').toStdString();
    address = AddressService::fromMnemonic(phrase);
    const test::WalletSecrets secrets{phrase, kPin,
                                      test::plainBytes(HDKeyService::derivePrivateKey(phrase)),
                                      test::plainBytes(MnemonicService::toSeed(phrase))};
    const test::SecretScan scan(secrets);
    output.setFilter([scan](std::string text) { return scan.redact(std::move(text)); });
    ASSERT_TRUE(app->press("confirmCheck"));
    ASSERT_TRUE(app->press("continueButton"));
    app->fill("verifyAnswer", words[backup->askedIndex()]);
    ASSERT_TRUE(app->press("verifyButton"));
    ASSERT_TRUE(app->reach("/onboarding/name"));
    app->fill("nameField", "Mining rig");
    ASSERT_TRUE(app->press("continueButton"));
    ASSERT_TRUE(app->reach("/onboarding/pin"));
    for (int round = 0; round < 2; ++round) {
        for (const char* d = kPin; *d; ++d) ASSERT_TRUE(app->press(QString("numpad_%1").arg(*d)));
    }
    ASSERT_TRUE(app->reach("/home"));

    const std::vector<WalletModel> stored =
        container().read(walletRepositoryProvider)->getWallets();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name(), "Mining rig");
    EXPECT_EQ(stored[0].address(), address);
    walletId = stored[0].id();
    // The phrase lives in the Secret Service, under the wallet's id.
    EXPECT_EQ(awaitTask(SecureStorageService().getMnemonic(walletId)), phrase);
    EXPECT_FALSE(chain.hasAccount(address));
    EXPECT_TRUE(chain.transactions().empty());

    // The built-in nodes were scanned; one healthy node is active.
    ASSERT_TRUE(test::waitUntil([&] { return activeNodeHealthy(); }, 10000));
    const std::optional<std::size_t> firstNode = activeChainNode();
    ASSERT_TRUE(firstNode);
    ASSERT_LT(*firstNode, 3u);

    // ---- receive funds ----------------------------------------------------------------------
    openWallet();
    ASSERT_TRUE(app->press("receiveButton"));
    ASSERT_TRUE(app->reach("/receive"));
    auto* shown = app->await<AddressDisplay>("addressDisplay");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->address().toStdString(), address);
    // Someone else's wallet pays 25 LRM to the address shown.
    const std::string payerPhrase = MnemonicService::generate();
    const std::string payer = AddressService::fromMnemonic(payerPhrase);
    chain.addAccount(payer, 100'000'000'000);
    {
        NodeManager payersNodes(builtIn, chain.port());
        payersNodes.init({});
        BroadcastService payersWallet(payersNodes);
        const BroadcastResult paid =
            awaitTask(payersWallet.send(payer, address, "25000000000", payerPhrase));
        ASSERT_EQ(paid.code, 0) << paid.rawLog;
    }
    ASSERT_EQ(chain.account(address).balance, Amount(25'000'000'000));
    const std::string receivedHash = chain.transactions().back().hash;
    const std::size_t payersBroadcasts = broadcastsTo(*firstNode);
    ASSERT_TRUE(app->press("backButton"));
    ASSERT_TRUE(app->reach("/wallet/" + walletId));
    pullToRefresh();
    EXPECT_TRUE(test::waitUntil([&] { return detailBalance() == "25 LRM"; }))
        << detailBalance().toStdString();

    // ---- send LRM ------------------------------------------------------------------------------
    const std::string friendAddress = AddressService::fromMnemonic(MnemonicService::generate());
    ASSERT_TRUE(app->press("sendButton"));
    ASSERT_TRUE(app->reach("/send"));
    app->fill("recipientField", QString::fromStdString(friendAddress));
    app->fill("amountField", "4");
    ASSERT_TRUE(app->press("continueButton"));
    ASSERT_TRUE(app->reach("/send/confirm"));
    ASSERT_TRUE(app->press("confirmButton"));
    app->confirmWithPin();
    ASSERT_TRUE(app->reach("/send/result"));
    EXPECT_TRUE(test::waitUntil([&] { return app->find("successSign") != nullptr; }));
    expectIncluded(1, std::string(MsgSend::kTypeUrl), app->label("hashText"));
    const std::string sentHash = chain.transactions().back().hash;
    EXPECT_EQ(chain.account(address).balance, Amount(21'000'000'000));
    EXPECT_EQ(chain.account(friendAddress).balance, Amount(4'000'000'000));
    EXPECT_EQ(broadcastsTo(*firstNode), payersBroadcasts + 1);
    ASSERT_TRUE(app->press("doneButton"));
    ASSERT_TRUE(app->reach("/home"));

    // ---- see the history -----------------------------------------------------------------------
    openWallet();
    pullToRefresh();
    ASSERT_TRUE(test::waitUntil([&] { return history() && history()->rowCount() == 2; }, 10000));
    EXPECT_EQ(history()->index(0).data().toString(), "Sent");
    EXPECT_EQ(history()->entry(0).txhash, sentHash);
    EXPECT_EQ(history()->index(0).data(TxHistoryListModel::AmountRole).toString(), "-4 LRM");
    EXPECT_EQ(history()->index(1).data().toString(), "Received");
    EXPECT_EQ(history()->entry(1).txhash, receivedHash);
    EXPECT_EQ(history()->index(1).data(TxHistoryListModel::AmountRole).toString(), "+25 LRM");
    EXPECT_TRUE(test::waitUntil([&] { return detailBalance() == "21 LRM"; }))
        << detailBalance().toStdString();

    // ---- vote ------------------------------------------------------------------------------
    ASSERT_TRUE(app->press("forHostButton"));
    ASSERT_TRUE(app->reach("/host"));
    ASSERT_TRUE(app->press("entry_governance"));
    ASSERT_TRUE(app->reach("/host/governance"));
    ASSERT_TRUE(app->press(QString("proposalCard_%1").arg(kProposalId)));
    ASSERT_TRUE(app->reach("/host/governance/" + std::to_string(kProposalId)));
    ASSERT_TRUE(app->press("voteOption_yes"));
    ASSERT_TRUE(app->press("submitVoteButton"));
    app->confirmWithPin();
    // The vote looks its transaction up after 2 seconds.
    EXPECT_EQ(app->labelOnce("resultHeading", "Vote Submitted"), "Vote Submitted");
    EXPECT_EQ(chain.proposal(kProposalId).votes.at(address), 1);
    expectIncluded(2, std::string(MsgVote::kTypeUrl), app->label("resultHash"));
    EXPECT_EQ(broadcastsTo(*firstNode), payersBroadcasts + 2);
    ASSERT_TRUE(app->press("doneButton"));
    ASSERT_TRUE(app->reach("/host/governance"));
    ASSERT_TRUE(app->press("backButton"));
    ASSERT_TRUE(app->press("backButton"));
    ASSERT_TRUE(app->reach("/wallet/" + walletId));

    // ---- the active node dies; the wallet moves on --------------------------------------------
    const std::string deadUrl = manager->activeNode()->url();
    chain.node(*firstNode).refuse();
    // Each pull's balance read fails on the dead node; the third failure in a row moves to
    // another node. A pull that meets a balance read still in flight adds no read of its own, so
    // on a busy machine it can take more than three pulls.
    for (int pull = 0; pull < 10 && activeChainNode() == firstNode; ++pull) pullToRefresh();
    ASSERT_TRUE(test::waitUntil([&] { return activeChainNode() != firstNode; }))
        << "no failover away from " << deadUrl;
    const std::optional<std::size_t> secondNode = activeChainNode();
    ASSERT_TRUE(secondNode);
    EXPECT_LT(*secondNode, 3u);
    // The next pull reads through the new node.
    const std::size_t readsBefore = chain.node(*secondNode).requests().size();
    pullToRefresh();
    EXPECT_GT(chain.node(*secondNode).requests().size(), readsBefore);
    EXPECT_TRUE(test::waitUntil([&] { return detailBalance() == "21 LRM"; }))
        << detailBalance().toStdString();

    const std::size_t secondNodeBroadcasts = broadcastsTo(*secondNode);

    // ---- deposit and withdraw collateral ----------------------------------------------------
    ASSERT_TRUE(app->press("forHostButton"));
    ASSERT_TRUE(app->reach("/host"));
    ASSERT_TRUE(app->press("entry_collateral"));
    ASSERT_TRUE(app->reach("/host/collateral"));
    ASSERT_TRUE(app->press("depositButton"));
    ASSERT_TRUE(app->reach("/host/collateral/deposit"));
    app->fill("amountField", "3");
    ASSERT_TRUE(app->press("continueButton"));
    ASSERT_TRUE(app->reach("/host/collateral/confirm"));
    ASSERT_TRUE(app->press("confirmButton"));
    app->confirmWithPin();
    ASSERT_TRUE(app->reach("/host/collateral/result"));
    EXPECT_EQ(app->labelOnce("resultHeading", "Deposit Successful!"), "Deposit Successful!")
        << app->label("resultError").toStdString();
    expectIncluded(3, std::string(MsgDepositCollateral::kTypeUrl), app->label("resultHash"));
    EXPECT_EQ(chain.account(address).collateral, Amount(3'000'000'000));
    EXPECT_EQ(chain.account(address).balance, Amount(18'000'000'000));
    EXPECT_EQ(broadcastsTo(*secondNode), secondNodeBroadcasts + 1);
    ASSERT_TRUE(app->press("doneButton"));
    ASSERT_TRUE(app->reach("/host/collateral"));
    EXPECT_TRUE(test::waitUntil([&] { return app->label("collateralAmount") == "3 LRM"; }));

    ASSERT_TRUE(app->press("withdrawButton"));
    ASSERT_TRUE(app->reach("/host/collateral/withdraw"));
    app->fill("amountField", "1");
    ASSERT_TRUE(app->press("continueButton"));
    ASSERT_TRUE(app->reach("/host/collateral/confirm"));
    ASSERT_TRUE(app->press("confirmButton"));
    app->confirmWithPin();
    ASSERT_TRUE(app->reach("/host/collateral/result"));
    EXPECT_EQ(app->labelOnce("resultHeading", "Withdrawal Successful!"), "Withdrawal Successful!")
        << app->label("resultError").toStdString();
    expectIncluded(4, std::string(MsgWithdrawCollateral::kTypeUrl), app->label("resultHash"));
    EXPECT_EQ(chain.account(address).collateral, Amount(2'000'000'000));
    ASSERT_EQ(chain.account(address).unbonding.size(), 1u);
    EXPECT_EQ(chain.account(address).unbonding[0].amount, Amount(1'000'000'000));
    ASSERT_TRUE(app->press("doneButton"));
    ASSERT_TRUE(app->reach("/host/collateral"));
    EXPECT_TRUE(app->await("unbondingEntry"));
    ASSERT_TRUE(app->press("backButton"));
    ASSERT_TRUE(app->reach("/host"));

    // ---- grant the ML operations permissions ------------------------------------------------
    const std::string mlKey = AddressService::fromMnemonic(MnemonicService::generate());
    ASSERT_TRUE(app->press("entry_grant"));
    ASSERT_TRUE(app->reach("/host/grant"));
    app->fill("granteeField", QString::fromStdString(mlKey));
    ASSERT_TRUE(app->press("continueButton"));
    ASSERT_TRUE(app->reach("/host/grant/confirm"));
    ASSERT_TRUE(app->press("confirmButton"));
    app->confirmWithPin();
    ASSERT_TRUE(app->reach("/host/grant/result"));
    EXPECT_EQ(app->labelOnce("resultHeading", "Permissions Granted!"), "Permissions Granted!");
    expectIncluded(5, std::string(MsgGrant::kTypeUrl), app->label("resultHash"));
    ASSERT_EQ(chain.grants().size(), kMlOpsGrantTypeUrls.size());
    for (const test::SimGrant& grant : chain.grants()) {
        EXPECT_EQ(grant.granter, address);
        EXPECT_EQ(grant.grantee, mlKey);
    }
    ASSERT_TRUE(app->press("doneButton"));
    ASSERT_TRUE(app->reach("/host"));

    // ---- unjail ----------------------------------------------------------------------------
    const std::string valoper = AddressService::toValoperAddress(address);
    chain.addValidator(valoper, true);
    ASSERT_TRUE(app->press("entry_unjail"));
    ASSERT_TRUE(app->reach("/host/unjail"));
    ASSERT_TRUE(app->press("unjailButton"));
    app->confirmWithPin();
    EXPECT_EQ(app->labelOnce("resultHeading", "Unjail Successful"), "Unjail Successful");
    expectIncluded(6, std::string(MsgUnjail::kTypeUrl), app->label("resultHash"));
    EXPECT_FALSE(chain.isJailed(valoper));
    ASSERT_TRUE(app->press("doneButton"));
    ASSERT_TRUE(app->reach("/host"));
    app->backHome();
    // Every transaction after the failover went through the second node.
    EXPECT_EQ(broadcastsTo(*secondNode), secondNodeBroadcasts + 4);

    // ---- add a node, use it, remove it -------------------------------------------------------
    const std::string customUrl = nodeUrl(chain.node(3).host());
    ASSERT_TRUE(app->press("settingsButton"));
    ASSERT_TRUE(app->reach("/settings"));
    ASSERT_TRUE(app->press("nodeSettingsTile"));
    ASSERT_TRUE(app->reach("/settings/nodes"));
    ASSERT_TRUE(app->press("addNodeTile"));
    app->fill("nodeUrlField", QString::fromStdString(customUrl));
    ASSERT_TRUE(app->press("dialogButton_add"));
    const auto customIndex = [&]() -> std::optional<int> {
        const auto list = nodes().nodes;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].url() == customUrl) return static_cast<int>(i);
        return std::nullopt;
    };
    ASSERT_TRUE(test::waitUntil([&] { return customIndex().has_value(); }));
    EXPECT_EQ(app->label(QString("nodeLabel_%1").arg(*customIndex())), "Custom Node");
    ASSERT_TRUE(app->press(QString("makeActive_%1").arg(*customIndex())));
    ASSERT_TRUE(test::waitUntil([&] { return activeChainNode() == 3u; }));
    ASSERT_TRUE(app->press("backButton"));
    ASSERT_TRUE(app->press("backButton"));
    ASSERT_TRUE(app->reach("/home"));
    // The home screen's balances now come from the added node.
    const std::size_t customBefore = chain.node(3).requests().size();
    auto* homeList = app->page()->findChild<RefreshableList*>();
    ASSERT_TRUE(homeList);
    homeList->triggerRefresh();
    EXPECT_TRUE(test::waitUntil([&] { return chain.node(3).requests().size() > customBefore; }));
    EXPECT_TRUE(test::waitUntil([&] { return cardBalance() == "18 LRM"; }))
        << cardBalance().toStdString();

    ASSERT_TRUE(app->press("settingsButton"));
    ASSERT_TRUE(app->press("nodeSettingsTile"));
    ASSERT_TRUE(app->reach("/settings/nodes"));
    ASSERT_TRUE(app->press(QString("deleteNode_%1").arg(*customIndex())));
    ASSERT_TRUE(test::waitUntil([&] { return !customIndex().has_value(); }));
    EXPECT_NE(manager->activeNode()->url(), customUrl);
    // A fresh scan drops the dead node from the lead and picks a live one.
    ASSERT_TRUE(app->press("refreshNodesButton"));
    ASSERT_TRUE(test::waitUntil([&] { return app->find("refreshNodesButton") != nullptr; }, 20000));
    ASSERT_TRUE(test::waitUntil([&] { return activeNodeHealthy(); }, 10000));
    EXPECT_NE(activeChainNode(), firstNode);
    for (const NodeModel& node : container().read(nodeRepositoryProvider)->loadNodes()) {
        EXPECT_NE(node.url(), customUrl) << "the removed node is still stored";
    }
    app->backHome();

    // ---- quit, start again, lock and unlock ---------------------------------------------------
    // A process that began at wallet creation never locks; the next start asks for the PIN.
    start();
    ASSERT_EQ(app->path(), "/auth/pin");
    app->type("pinField", kPin);
    ASSERT_TRUE(app->reach("/home"));
    ASSERT_TRUE(test::waitUntil([&] { return activeNodeHealthy(); }, 10000));
    EXPECT_NE(activeChainNode(), firstNode);
    EXPECT_TRUE(test::waitUntil([&] { return cardBalance() == "18 LRM"; }))
        << cardBalance().toStdString();
    app->window().hide();
    test::waitFor();
    app->window().show();
    ASSERT_TRUE(app->reach("/auth/pin"));
    EXPECT_EQ(app->stack(), std::vector<std::string>{"/auth/pin"});
    app->type("pinField", "000000");
    EXPECT_EQ(app->label("pinError"), "Wrong PIN. 4 attempts remaining.");
    app->type("pinField", kPin);
    ASSERT_TRUE(app->reach("/home"));

    // ---- no secret in the files while the wallet exists ---------------------------------------
    // The scan reads the store's files: the address they hold is found.
    EXPECT_FALSE(test::SecretScan({address, "", {}, {}}).scanFolder(dir.path()).empty());
    std::vector<std::string> found = scan.scanFolder(dir.path());

    // ---- delete the wallet
    // -----------------------------------------------------------------------
    openWallet();
    auto* detail = dynamic_cast<WalletDetailScreen*>(app->page());
    ASSERT_TRUE(detail);
    auto* deleteAction = detail->menu()->findChild<QAction*>("menuDelete");
    ASSERT_TRUE(deleteAction);
    deleteAction->trigger();
    ASSERT_TRUE(app->press("dialogButton_delete"));
    ASSERT_TRUE(app->reach("/onboarding/create"));
    EXPECT_TRUE(container().read(walletRepositoryProvider)->getWallets().empty());
    EXPECT_FALSE(awaitTask(SecureStorageService().getMnemonic(walletId)).has_value());
    // The chain keeps what was done.
    EXPECT_EQ(chain.account(address).balance, Amount(18'000'000'000));
    EXPECT_EQ(chain.transactions().size(), 7u);

    // ---- no secret anywhere ------------------------------------------------------------------
    app.reset();
    entry.reset();  // the stores are closed: what is left on disk is what stays
    output.stop();
    // The app's log is in the scanned folder, and it was written to.
    EXPECT_GT(
        QFileInfo(QString::fromStdString(dir.file("store") + "/logs/lirma-wallet.log")).size(), 0);
    for (auto& f : scan.scanFolder(dir.path())) found.push_back(f);
    for (QStandardPaths::StandardLocation where :
         {QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation,
          QStandardPaths::CacheLocation}) {
        for (auto& f : scan.scanFolder(QStandardPaths::writableLocation(where).toStdString()))
            found.push_back(f);
    }
    for (auto& f : scan.scanBytes("stdout/stderr", output.captured())) found.push_back(f);
    for (auto& f : scan.scanEnvironment()) found.push_back(f);
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

// The scan itself finds a phrase wherever it hides in a file.
// Onboarding, a send and a vote with key events alone: each control is reached with Tab from
// the focus the page gives, pressed with Enter or Space, and the PIN pad takes typed digits and
// Backspace. No click and no call into a screen.
TEST_F(WalletEndToEnd, KeyboardAloneCreatesAWalletSendsAndVotes) {
    start();
    ASSERT_EQ(app->path(), "/onboarding/create");
    ASSERT_TRUE(test::waitUntil([&] { return QApplication::activeWindow() != nullptr; }));

    ASSERT_TRUE(app->activate("createButton", Qt::Key_Space));
    ASSERT_TRUE(app->reach("/onboarding/backup"));
    auto* backup = static_cast<BackupMnemonicScreen*>(app->page());
    const QStringList words = backup->words();
    ASSERT_EQ(words.size(), 24);
    address = AddressService::fromMnemonic(words.join(' ').toStdString());
    ASSERT_TRUE(app->activate("confirmCheck", Qt::Key_Space));
    ASSERT_TRUE(app->tabTo("continueButton", false));
    app->key(Qt::Key_Return);
    ASSERT_TRUE(app->tabTo("verifyAnswer"));
    app->keys(words[backup->askedIndex()]);
    app->key(Qt::Key_Return);
    ASSERT_TRUE(app->reach("/onboarding/name"));
    ASSERT_TRUE(app->tabTo("nameField"));
    app->keys("Keys");
    app->key(Qt::Key_Return);
    ASSERT_TRUE(app->reach("/onboarding/pin"));
    // A wrong digit taken back with Backspace, then the PIN twice.
    ASSERT_TRUE(test::waitUntil([&] { return app->focused() == app->find("numberPad"); }));
    app->keys("9");
    app->key(Qt::Key_Backspace);
    app->keys(QString(kPin) + kPin);
    ASSERT_TRUE(app->reach("/home"));
    const std::vector<WalletModel> stored =
        container().read(walletRepositoryProvider)->getWallets();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name(), "Keys");
    EXPECT_EQ(stored[0].address(), address);
    walletId = stored[0].id();
    chain.addAccount(address, 10'000'000'000);
    ASSERT_TRUE(test::waitUntil([&] { return activeNodeHealthy(); }, 10000));

    // ---- send ------------------------------------------------------------------------------
    ASSERT_TRUE(app->activate("walletCard_" + QString::fromStdString(walletId)));
    ASSERT_TRUE(app->reach("/wallet/" + walletId));
    ASSERT_TRUE(app->activate("sendButton", Qt::Key_Space));
    ASSERT_TRUE(app->reach("/send"));
    const std::string friendAddress = AddressService::fromMnemonic(MnemonicService::generate());
    ASSERT_TRUE(app->tabTo("recipientField"));
    app->keys(QString::fromStdString(friendAddress));
    ASSERT_TRUE(app->tabTo("amountField", false));
    app->keys("2");
    ASSERT_TRUE(app->tabTo("continueButton", false));
    app->key(Qt::Key_Return);
    ASSERT_TRUE(app->reach("/send/confirm"));
    ASSERT_TRUE(app->activate("confirmButton"));
    app->confirmWithTypedPin();
    ASSERT_TRUE(app->reach("/send/result"));
    EXPECT_TRUE(test::waitUntil([&] { return app->find("successSign") != nullptr; }));
    EXPECT_EQ(chain.account(friendAddress).balance, Amount(2'000'000'000));
    ASSERT_TRUE(app->activate("doneButton"));
    ASSERT_TRUE(app->reach("/home"));

    // ---- vote ------------------------------------------------------------------------------
    ASSERT_TRUE(app->activate("walletCard_" + QString::fromStdString(walletId), Qt::Key_Space));
    ASSERT_TRUE(app->reach("/wallet/" + walletId));
    ASSERT_TRUE(app->activate("forHostButton"));
    ASSERT_TRUE(app->reach("/host"));
    ASSERT_TRUE(app->activate("entry_governance", Qt::Key_Space));
    ASSERT_TRUE(app->reach("/host/governance"));
    ASSERT_TRUE(app->activate(QString("proposalCard_%1").arg(kProposalId)));
    ASSERT_TRUE(app->reach("/host/governance/" + std::to_string(kProposalId)));
    ASSERT_TRUE(app->activate("voteOption_yes", Qt::Key_Space));
    ASSERT_TRUE(app->tabTo("submitVoteButton", false));
    app->key(Qt::Key_Return);
    app->confirmWithTypedPin();
    EXPECT_EQ(app->labelOnce("resultHeading", "Vote Submitted"), "Vote Submitted");
    EXPECT_EQ(chain.proposal(kProposalId).votes.at(address), 1);
    ASSERT_TRUE(app->activate("doneButton"));
    ASSERT_TRUE(app->reach("/host/governance"));
    // Escape walks back.
    app->key(Qt::Key_Escape);
    ASSERT_TRUE(app->reach("/host"));
}

// Two installs of the wallet (two data folders) on one login share one credential store. The
// second start must not take the first install's phrase for a leftover: it lists that wallet
// too, and the first install still signs with it.
TEST_F(WalletEndToEnd, ASecondInstallKeepsTheFirstInstallsWalletWhole) {
    phrase = MnemonicService::generate();
    address = AddressService::fromMnemonic(phrase);
    walletId = "1799040519791";
    {
        // What the first install's import and PIN setting left behind.
        WalletRepository wallets(BoxStore::open(dir.file("first")));
        awaitTask(wallets.init());
        awaitTask(wallets.createWallet(WalletModel(walletId, "Savings", address)));
        auto storage = std::make_shared<SecureStorageService>();
        awaitTask(storage->saveMnemonic(walletId, phrase));
        awaitTask(AuthService(storage).createPin(kPin));
    }
    chain.addAccount(address, 10'000'000'000);

    // The second install, started once and closed.
    start("second");
    ASSERT_TRUE(app->reach("/auth/pin"));
    app->type("pinField", kPin);
    ASSERT_TRUE(app->reach("/home"));
    const auto restored = container().read(walletRepositoryProvider)->getWallets();
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].id(), walletId);
    EXPECT_EQ(restored[0].address(), address);
    EXPECT_EQ(restored[0].name(), "Recovered wallet");
    EXPECT_TRUE(app->await("walletCard_" + QString::fromStdString(walletId)));
    QLabel* notice = nullptr;
    test::waitUntil([&] { return (notice = app->findIn<QLabel>(&app->window(), "noticeLabel")); });
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->text().contains(WalletCard::shortAddress(QString::fromStdString(address))))
        << notice->text().toStdString();
    app.reset();
    entry.reset();
    EXPECT_EQ(awaitTask(SecureStorageService().getMnemonic(walletId)), phrase);

    // The first install again: its wallet signs.
    start("first");
    ASSERT_TRUE(app->reach("/auth/pin"));
    app->type("pinField", kPin);
    ASSERT_TRUE(app->reach("/home"));
    EXPECT_FALSE(app->find("missingPhraseNote"));
    EXPECT_FALSE(app->findIn<QLabel>(&app->window(), "noticeLabel")) << "nothing restored here";
    ASSERT_TRUE(test::waitUntil([&] { return activeNodeHealthy(); }, 10000));
    openWallet();
    ASSERT_TRUE(app->press("sendButton"));
    ASSERT_TRUE(app->reach("/send"));
    const std::string friendAddress = AddressService::fromMnemonic(MnemonicService::generate());
    app->fill("recipientField", QString::fromStdString(friendAddress));
    app->fill("amountField", "3");
    ASSERT_TRUE(app->press("continueButton"));
    ASSERT_TRUE(app->reach("/send/confirm"));
    ASSERT_TRUE(app->press("confirmButton"));
    app->confirmWithPin();
    ASSERT_TRUE(app->reach("/send/result"));
    EXPECT_TRUE(test::waitUntil([&] { return app->find("successSign") != nullptr; }))
        << app->label("errorText").toStdString();
    expectIncluded(1, std::string(MsgSend::kTypeUrl), app->label("hashText"));
    EXPECT_EQ(chain.account(friendAddress).balance, Amount(3'000'000'000));
}

// A chain with a real chain's clock: a block every 5 s, queries from the last block, a mempool
// between. Nothing is paid twice, back-to-back transactions all go in, balances and history
// follow the block, a run killed after its broadcast finds its transfer again, and a transfer
// the mempool forgets ends "not received" before anything offers to send it again.
TEST_F(WalletEndToEnd, OnAFiveSecondChainNothingIsPaidTwiceAndViewsFollowTheBlock) {
    constexpr auto kBlock = std::chrono::seconds(5);
    phrase = MnemonicService::generate();
    address = AddressService::fromMnemonic(phrase);
    walletId = "1799040519792";
    {
        WalletRepository wallets(BoxStore::open(dir.file("store")));
        awaitTask(wallets.init());
        awaitTask(wallets.createWallet(WalletModel(walletId, "Main", address)));
        auto storage = std::make_shared<SecureStorageService>();
        awaitTask(storage->saveMnemonic(walletId, phrase));
        awaitTask(AuthService(storage).createPin(kPin));
    }
    chain.addAccount(address, 100'000'000'000);
    const std::string friendAddress = AddressService::fromMnemonic(MnemonicService::generate());
    // A forgotten transfer ends once 10 s and two blocks have passed without it.
    timing = std::make_shared<PendingTxTiming>(
        PendingTxTiming{std::chrono::milliseconds(250), std::chrono::seconds(10), 2});
    chain.startBlocks(kBlock);
    const auto unlock = [&] {
        ASSERT_TRUE(app->reach("/auth/pin"));
        app->type("pinField", kPin);
        ASSERT_TRUE(app->reach("/home"));
        ASSERT_TRUE(test::waitUntil([&] { return activeNodeHealthy(); }, 10000));
    };
    // Runs the transfer form from home to its result screen.
    const auto sendFromHome = [&](const QString& amount) {
        ASSERT_TRUE(app->press("walletCard_" + QString::fromStdString(walletId)));
        ASSERT_TRUE(app->press("sendButton"));
        ASSERT_TRUE(app->reach("/send"));
        app->fill("recipientField", QString::fromStdString(friendAddress));
        app->fill("amountField", amount);
        ASSERT_TRUE(app->press("continueButton"));
        ASSERT_TRUE(app->reach("/send/confirm"));
        ASSERT_TRUE(app->press("confirmButton"));
        app->confirmWithPin();
        ASSERT_TRUE(app->reach("/send/result"));
    };
    // Waits for the result screen's final word, checking at every step that nothing offered to
    // send again or said "failed" before it.
    const auto awaitOutcome = [&](const QString& wanted, int timeoutMs) {
        bool early = false;
        const bool reached = test::waitUntil(
            [&] {
                const QString title = app->text("resultTitle");
                if (title == wanted) return true;
                if (app->find("retryButton") || title == "Transaction Failed") early = true;
                return false;
            },
            timeoutMs);
        EXPECT_FALSE(early) << "a failure or Retry was shown before " << wanted.toStdString();
        return reached;
    };
    // The first block after now; returns when it has committed.
    const auto nextBlock = [&] {
        const std::int64_t height = chain.height();
        return test::waitUntil([&] { return chain.height() > height; }, 12000);
    };
    start();
    unlock();

    // ---- a lost answer pays once and ends confirmed in its block ------------------------------
    chain.loseBroadcastAnswers(SimulatedChain::LostAnswer::drop, 2);
    sendFromHome("1.5");
    EXPECT_EQ(app->text("resultTitle"), "Sent — waiting for the network to confirm");
    EXPECT_FALSE(app->find("retryButton"));
    ASSERT_TRUE(awaitOutcome("Transaction Sent!", 12000));
    const test::SimTx& paid = chain.transactions().back();
    EXPECT_EQ(app->text("resultStatus"), QString("Confirmed in block %1").arg(paid.height));
    EXPECT_EQ(chain.account(friendAddress).balance, Amount(1'500'000'000));
    ASSERT_TRUE(app->press("doneButton"));
    ASSERT_TRUE(app->reach("/home"));

    // ---- after a send, the wallet detail shows it pending, then the block's figures -----------
    ASSERT_TRUE(nextBlock());  // a whole block time ahead
    openWallet();
    ASSERT_TRUE(test::waitUntil([&] { return detailBalance() == "98.50 LRM"; }))
        << detailBalance().toStdString();
    auto sender = container().read(sendProvider);
    awaitTask(sender->run(sendAction(walletId, address, friendAddress, "2500000000")));
    ASSERT_EQ(sender->state().phase, TxPhase::pending);
    ASSERT_TRUE(test::waitUntil([&] { return history() && history()->entry(0).pending; }));
    EXPECT_EQ(history()->index(0).data(TxHistoryListModel::DateRole).toString(), "Pending");
    EXPECT_EQ(app->label("pendingOutgoing"),
              "-2.50 LRM on its way, waiting for the network to confirm");
    EXPECT_EQ(detailBalance(), "98.50 LRM") << "the chain's figure until the block";
    ASSERT_TRUE(nextBlock());
    QElapsedTimer sinceBlock;
    sinceBlock.start();
    ASSERT_TRUE(test::waitUntil([&] {
        return detailBalance() == "96 LRM" && history() && !history()->entry(0).pending &&
               history()->entry(0).txhash == sender->state().result->txhash;
    })) << detailBalance().toStdString();
    EXPECT_LE(sinceBlock.elapsed(), 1000) << "balance and entry shown after the block";
    EXPECT_FALSE(app->find("pendingOutgoing"));

    // ---- two transfers and a vote within one block all go in, in order ------------------------
    ASSERT_TRUE(nextBlock());
    auto voter = container().read(voteProvider);
    awaitTask(sender->run(sendAction(walletId, address, friendAddress, "1000000000")));
    const std::string first = sender->state().result->txhash;
    awaitTask(sender->run(sendAction(walletId, address, friendAddress, "2000000000")));
    const std::string second = sender->state().result->txhash;
    awaitTask(voter->run(voteAction(walletId, address, VoteOption::yes, kProposalId)));
    const std::string vote = voter->state().result->txhash;
    EXPECT_EQ(sender->state().phase, TxPhase::pending);
    EXPECT_EQ(voter->state().phase, TxPhase::pending);
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return sender->state().phase != TxPhase::pending &&
                   voter->state().phase != TxPhase::pending;
        },
        12000));
    EXPECT_EQ(sender->state().phase, TxPhase::success) << sender->state().error.value_or("");
    EXPECT_EQ(voter->state().phase, TxPhase::success) << voter->state().error.value_or("");
    const auto& txs = chain.transactions();
    ASSERT_GE(txs.size(), 3u);
    EXPECT_EQ(txs[txs.size() - 3].hash, first);
    EXPECT_EQ(txs[txs.size() - 2].hash, second);
    EXPECT_EQ(txs[txs.size() - 1].hash, vote);
    EXPECT_EQ(txs[txs.size() - 3].height, txs[txs.size() - 1].height) << "one block";
    for (std::size_t i = txs.size() - 3; i < txs.size(); ++i) EXPECT_EQ(txs[i].code, 0);
    EXPECT_EQ(chain.account(friendAddress).balance, Amount(7'000'000'000));

    // ---- a run killed right after its broadcast finds the transfer at its next start ----------
    chain.stopBlocks();
    awaitTask(sender->run(sendAction(walletId, address, friendAddress, "700000000")));
    ASSERT_EQ(sender->state().phase, TxPhase::pending);
    const std::string killed = sender->state().result->txhash;
    sender.reset();
    voter.reset();
    app.reset();
    entry.reset();
    start();
    unlock();
    openWallet();
    ASSERT_TRUE(test::waitUntil([&] { return history() && history()->entry(0).pending; }));
    EXPECT_EQ(history()->entry(0).txhash, killed);
    chain.produceBlock();
    ASSERT_TRUE(test::waitUntil([&] {
        return history() && !history()->entry(0).pending && history()->entry(0).txhash == killed;
    }));
    EXPECT_EQ(chain.account(friendAddress).balance, Amount(7'700'000'000));
    ASSERT_TRUE(app->press("backButton"));
    ASSERT_TRUE(app->reach("/home"));

    // ---- a transfer the mempool forgets ends "not received", and only then offers Retry -------
    chain.startBlocks(kBlock);
    sendFromHome("4");
    const std::vector<std::string> waiting = chain.pendingHashes();
    ASSERT_EQ(waiting.size(), 1u);
    ASSERT_TRUE(chain.evictTransaction(waiting[0]));
    ASSERT_TRUE(awaitOutcome("Transaction Failed", 40000));
    EXPECT_EQ(app->text("errorText"), "Not received by the network");
    EXPECT_TRUE(app->find("retryButton"));
    EXPECT_EQ(chain.account(friendAddress).balance, Amount(7'700'000'000));
}

TEST(SecretScan, FindsThePhraseInEveryEncodingAndInPieces) {
    const std::string phrase = MnemonicService::generate();
    const test::SecretScan scan(
        {phrase, "730418", test::plainBytes(HDKeyService::derivePrivateKey(phrase)), {}});
    const QString words = QString::fromStdString(phrase);
    const auto pair = words.section(' ', 5, 6);
    struct Case {
        const char* what;
        QByteArray bytes;
        std::string kind;
    };
    QByteArray be(reinterpret_cast<const char*>(words.utf16()), words.size() * 2);
    for (qsizetype i = 0; i + 1 < be.size(); i += 2) std::swap(be[i], be[i + 1]);
    const Case cases[] = {
        {"UTF-8", words.toUtf8(), "seed phrase"},
        {"UTF-16BE", be, "seed phrase (UTF-16BE)"},
        {"two words", ("x" + pair + "y").toUtf8(), "two adjacent words of the phrase"},
        {"PIN", "pin=730418", "PIN"},
        {"key", QByteArray::fromStdString(toHex(HDKeyService::derivePrivateKey(phrase))),
         "private key (hex)"},
    };
    for (const Case& c : cases) {
        const auto found = scan.scanBytes("f", c.bytes.toStdString());
        EXPECT_NE(std::find(found.begin(), found.end(), "f: " + c.kind), found.end()) << c.what;
    }
    EXPECT_TRUE(scan.scanBytes("f", "lirma1 abandon 123 wallet").empty());
    EXPECT_EQ(scan.redact("a " + phrase + " b"), "a <secret> b");
}

}  // namespace
}  // namespace lirma

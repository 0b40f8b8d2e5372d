// Pictures of the host tools: the hub, governance, collateral, the permission grant and unjail,
// over a fake node on loopback that answers like a chain with a few proposals, some collateral
// and a jailed validator.
#include <QDateTime>
#include <QLineEdit>

#include "core/crypto/address_service.h"
#include "data/services/secure_storage_service.h"
#include "presentation/navigation/routes.h"
#include "support/app_harness.h"
#include "support/await_task.h"
#include "support/fake_node.h"
#include "tools/screenshots/screenshots.h"

namespace lirma::shots {
namespace {

using test::AppHarness;
using test::FakeNode;
using test::FakeResponse;
using test::RecordedRequest;
using test::ScreenHarness;
using test::txHashOf;

// Converting to UTC first makes the text end in "Z", so the reader needs no knowledge of the local
// time zone. `Qt::ISODate` leaves out the milliseconds.
std::string iso(const QDateTime& t) { return t.toUTC().toString(Qt::ISODate).toStdString(); }

// Builds one proposal as the node would return it. `endInHours` counts from now and is negative
// for a vote that is over; `status` is not derived from it, so the caller has to pass two values
// that agree.
Json proposal(const std::string& id, const std::string& title, const std::string& status,
              int endInHours, Json tally) {
    // One reading of the clock serves both times, so they stay a fixed distance apart. With
    // `endInHours` 54, voting began 18 hours ago and ends in 54 hours and 2 minutes; the extra 120
    // seconds keep the remaining time at 54 full hours while the picture is made. With -200 it
    // began 272 hours ago.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return {{"id", id},
            {"title", title},
            {"summary",
             "Raises the per-epoch inference budget so that hosts with larger models can serve "
             "more requests without being throttled."},
            {"status", status},
            {"proposer", kSampleAddress2},
            {"voting_start_time", iso(now.addSecs(qint64(endInHours - 72) * 3600))},
            {"voting_end_time", iso(now.addSecs(qint64(endInHours) * 3600 + 120))},
            {"final_tally_result", tally},
            {"messages", Json::array({{{"@type", "/cosmos.gov.v1.MsgExecLegacyContent"}}})}};
}

// The counts are passed and sent as strings, the way the chain's JSON writes large integers. The
// active proposal has 4200000 yes votes out of 6300000 cast, two thirds; the rejected one has
// 1200000 out of 7400000.
Json tally(const char* yes, const char* abstain, const char* no, const char* veto) {
    return {{"yes_count", yes},
            {"abstain_count", abstain},
            {"no_count", no},
            {"no_with_veto_count", veto}};
}

// An app harness whose fake node knows one account: its proposals, collateral, balance, signing
// data and, if asked for, its jailed validator. The constructor registers all answers before any
// page is opened, so setups only navigate and click.
class ChainHarness : public AppHarness {
public:
    // With `jailed` false no answer is registered for the validator, which is different from
    // answering that it is not jailed.
    explicit ChainHarness(bool jailed = true) {
        FakeNode& node = this->node();
        // Set before anything else, because the wallet and the account routes below are built from
        // it. Deriving it from the phrase makes the stored phrase and the address belong together,
        // as signing requires.
        address = AddressService::fromMnemonic(kSamplePhrase);
        addWallet("1700000000000", "Main Wallet", address, kSamplePhrase);
        setPin("246810");
        // The shots that submit a transaction type no PIN, so the confirmation has to come from
        // biometrics: present, succeeding, and switched on in the app's storage. The storage task
        // is awaited so that the setting is in place before a page reads it.
        biometrics().available = true;
        biometrics().succeed = true;
        test::awaitTask(storage().setBiometricEnabled(true));
        addRoute(routes::home.pattern);

        // The route strings include the query, so the page limit and the order of the parameters
        // here have to follow the request that the app makes.
        const std::string api = "/chain-api";
        const std::string list = api + "/cosmos/gov/v1/proposals?proposal_status=";
        const std::string tail = "&pagination.limit=50&pagination.reverse=true";
        const Json active =
            proposal("12", "Raise the inference budget per epoch", "PROPOSAL_STATUS_VOTING_PERIOD",
                     54, tally("4200000", "300000", "1800000", "0"));
        const Json passed =
            proposal("11", "Lower the minimum collateral of new hosts", "PROPOSAL_STATUS_PASSED",
                     -200, tally("9100000", "0", "400000", "0"));
        const Json rejected =
            proposal("9", "Shorten the unbonding period to three epochs of the network",
                     "PROPOSAL_STATUS_REJECTED", -900, tally("1200000", "0", "5300000", "900000"));
        // The number in the query selects the status: 2 for voting, 3 for passed, 4 for rejected.
        // Each proposal must sit under the number that matches its own status text. The braces
        // around `active` make it an array of one element.
        node.on("GET", list + "2" + tail, FakeResponse::json({{"proposals", {active}}}));
        node.on("GET", list + "3" + tail, FakeResponse::json({{"proposals", {passed}}}));
        node.on("GET", list + "4" + tail, FakeResponse::json({{"proposals", {rejected}}}));
        // Only proposals 12 and 11 have an answer for the detail page; a picture of proposal 9
        // would need one too.
        node.on("GET", api + "/cosmos/gov/v1/proposals/12",
                FakeResponse::json({{"proposal", active}}));
        node.on("GET", api + "/cosmos/gov/v1/proposals/11",
                FakeResponse::json({{"proposal", passed}}));

        // Amounts are strings in nlirma. This one is the collateral in place, and the next answer
        // lists 1500000000 more that is being released at epoch 418, which produces the
        // `unbondingEntry` several shots wait for.
        node.on("GET", api + "/brevicore/inference/collateral/collateral/" + address,
                FakeResponse::json({{"amount", {{"denom", "nlirma"}, {"amount", "25000000000"}}}}));
        node.on("GET", api + "/brevicore/inference/collateral/unbonding/" + address,
                FakeResponse::json({{"unbondings",
                                     {{{"amount", {{"denom", "nlirma"}, {"amount", "1500000000"}}},
                                       {"completion_epoch", "418"}}}}}));
        // The spendable balance is separate from the collateral above; the deposit page works from
        // it when `maxButton` is clicked.
        node.on(
            "GET", api + "/cosmos/bank/v1beta1/spendable_balances/" + address,
            FakeResponse::json({{"balances", {{{"denom", "nlirma"}, {"amount", "12345678900"}}}}}));
        if (jailed) {
            // Validators are looked up by operator address, which is the account address written
            // with another prefix, so it is converted here and not typed in.
            node.on("GET",
                    api + "/cosmos/staking/v1beta1/validators/" +
                        AddressService::toValoperAddress(address),
                    FakeResponse::json({{"validator", {{"jailed", true}}}}));
        }
        // The account number and sequence go into what is signed, so a transaction cannot be built
        // without this answer. The sequence stays at 3 after a broadcast, which is enough because
        // a shot submits at most one transaction and has its own harness.
        node.on("GET", api + "/cosmos/auth/v1beta1/accounts/" + address,
                FakeResponse::json({{"account",
                                     {{"@type", "/cosmos.auth.v1beta1.BaseAccount"},
                                      {"address", address},
                                      {"account_number", "7"},
                                      {"sequence", "3"}}}}));
        // Accepted under the transaction's own hash, and found when looked up.
        node.on("POST", api + "/cosmos/tx/v1beta1/txs", [this, api](const RecordedRequest& r) {
            // The hash is computed from the request, so it equals the one the app can derive from
            // the bytes it signed. A fixed hash could not match a newly signed transaction.
            const std::string hash = txHashOf(r);
            // Code 0 means success; the same object answers the broadcast and the later lookup, so
            // the two cannot disagree.
            const Json accepted = {
                {"tx_response", {{"code", 0}, {"txhash", hash}, {"raw_log", ""}}}};
            // Registered before the broadcast is answered, so the lookup already works when the
            // app learns the hash. `api` is captured by value because it is a local of the
            // constructor, which has returned by the time a request arrives.
            this->node().on("GET", api + "/cosmos/tx/v1beta1/txs/" + hash,
                            FakeResponse::json(accepted));
            return FakeResponse::json(accepted);
        });
    }

    std::string address;
};

std::unique_ptr<ScreenHarness> chain() { return std::make_unique<ChainHarness>(); }
// The same chain without the validator's answer, for the page that finds no validator.
std::unique_ptr<ScreenHarness> chainUnknownValidator() {
    return std::make_unique<ChainHarness>(false);
}

// Opens `path` above the hub, as a user reaches it.
void open(ScreenHarness& app, const std::string& path) {
    // The hub is started first and the page pushed on top, so the page has something to go back
    // to.
    app.start("/host");
    app.router().push(path);
    lirma::test::waitFor(100);
}

// `setText` replaces the whole content in one step and does not simulate keys, so it emits
// `textChanged` but not `textEdited`. A field that is not found is skipped.
void typeInto(ScreenHarness& app, const QString& name, const QString& text) {
    if (auto* field = app.find<QLineEdit>(name)) field->setText(text);
}

// Setups wait for a named widget where the page depends on an answer from the node, since a fixed
// delay could grab it half loaded. Pages that only display their arguments are pushed directly and
// need no answer.
const bool registered = [] {
    addWith("host-hub", chain, [](ScreenHarness& app) {
        app.start("/home");
        app.router().push(routes::host);
    });
    addWith("governance-list", chain, [](ScreenHarness& app) {
        open(app, "/host/governance");
        lirma::test::waitUntil([&] { return app.find("proposalCard_12") != nullptr; });
    });
    addWith("governance-detail-active", chain, [](ScreenHarness& app) {
        open(app, "/host/governance/12");
        lirma::test::waitUntil([&] { return app.find("voteOption_yes") != nullptr; });
        // Only selects the option; nothing is submitted, so the picture shows the vote before it
        // is sent.
        app.click("voteOption_yes");
    });
    addWith("governance-detail-closed", chain, [](ScreenHarness& app) {
        open(app, "/host/governance/11");
        lirma::test::waitUntil([&] { return app.find("votingEndedCard") != nullptr; });
    });
    // Runs the whole path: the vote is confirmed, signed with the account data, posted to the node
    // and reported. `resultHeading` therefore appears only after the broadcast handler of
    // `ChainHarness` has answered.
    addWith("governance-vote-submitted", chain, [](ScreenHarness& app) {
        open(app, "/host/governance/12");
        lirma::test::waitUntil([&] { return app.find("voteOption_no") != nullptr; });
        app.click("voteOption_no");
        app.click("submitVoteButton");
        lirma::test::waitUntil([&] { return app.find("resultHeading") != nullptr; });
    });
    addWith("collateral", chain, [](ScreenHarness& app) {
        open(app, "/host/collateral");
        lirma::test::waitUntil([&] { return app.find("unbondingEntry") != nullptr; });
    });
    addWith("collateral-deposit", chain, [](ScreenHarness& app) {
        open(app, "/host/collateral/deposit");
        lirma::test::waitFor(200);
        app.click("maxButton");
    });
    // The error depends on the collateral served by the constructor, 25000000000 nlirma; raising
    // that amount can turn 30 into a valid entry and lose the picture. The wait for
    // `unbondingEntry` ensures that the node's answers have arrived before the click.
    addWith("collateral-withdraw-error", chain, [](ScreenHarness& app) {
        open(app, "/host/collateral");
        lirma::test::waitUntil([&] { return app.find("unbondingEntry") != nullptr; });
        app.click("withdrawButton");
        typeInto(app, "amountField", "30");
        app.click("continueButton");
    });
    addWith("collateral-confirm", chain, [](ScreenHarness& app) {
        open(app, "/host/collateral/deposit");
        // The last flag tells the direction here and in the result pages: true above the deposit
        // page, false above the withdraw page.
        app.router().push(routes::collateralConfirm, CollateralConfirmArgs{"5000000000", true});
    });
    addWith("collateral-result-success", chain, [](ScreenHarness& app) {
        open(app, "/host/collateral/deposit");
        app.router().push(routes::collateralResult,
                          CollateralResultArgs{true,
                                               "9F3C2A7B41D0E85C6A1B2F3E4D5C6B7A8F9E0D1C2B3A4F5E6D7"
                                               "C8B9A0F1E2D3C",
                                               "", true});
    });
    // The result page gets its outcome as arguments, with an empty hash and the error text, so no
    // transaction is sent.
    addWith("collateral-result-failure", chain, [](ScreenHarness& app) {
        open(app, "/host/collateral/withdraw");
        app.router().push(
            routes::collateralResult,
            CollateralResultArgs{false, "", "insufficient collateral to withdraw", false});
    });
    addWith("grant", chain, [](ScreenHarness& app) {
        open(app, "/host/grant");
        // It has the right prefix but is no valid address: the letter "o" is not in the Bech32
        // alphabet.
        typeInto(app, "granteeField", "lirma1notanaddress");
        app.click("continueButton");
    });
    addWith("grant-confirm", chain, [](ScreenHarness& app) {
        open(app, "/host/grant");
        app.router().push(routes::grantConfirm, GrantConfirmArgs{kSampleAddress2});
    });
    addWith("grant-result-success", chain, [](ScreenHarness& app) {
        open(app, "/host/grant");
        app.router().push(routes::grantResult,
                          GrantResultArgs{true,
                                          "9F3C2A7B41D0E85C6A1B2F3E4D5C6B7A8F9E0D1C2B3A4F5E6D7C8B9A"
                                          "0F1E2D3C",
                                          ""});
    });
    addWith("grant-result-failure", chain, [](ScreenHarness& app) {
        open(app, "/host/grant");
        app.router().push(routes::grantResult,
                          GrantResultArgs{false, "", "Exception: Mnemonic not found"});
    });
    addWith("unjail-jailed", chain, [](ScreenHarness& app) {
        open(app, "/host/unjail");
        lirma::test::waitUntil([&] { return app.find("jailCard") != nullptr; });
    });
    // Waits for the same `jailCard` as the jailed case, because the card is shown for both
    // outcomes and only its content differs.
    addWith("unjail-not-found", chainUnknownValidator, [](ScreenHarness& app) {
        open(app, "/host/unjail");
        lirma::test::waitUntil([&] { return app.find("jailCard") != nullptr; });
    });
    addWith("unjail-result", chain, [](ScreenHarness& app) {
        open(app, "/host/unjail");
        lirma::test::waitUntil([&] { return app.find("jailCard") != nullptr; });
        // The page must have loaded the validator's state before this click, hence the wait for
        // `jailCard` above it.
        app.click("unjailButton");
        lirma::test::waitUntil([&] { return app.find("resultHeading") != nullptr; });
    });
    return true;
}();

}  // namespace
}  // namespace lirma::shots

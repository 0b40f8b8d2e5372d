// The local chain as `make run` serves it: transactions signed by an independent implementation
// are judged as the chain judges them, blocks include what was accepted, the state survives a
// restart, and hostile requests get error answers over real HTTP.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <functional>
#include <set>

#include "core/bytes.h"
#include "core/config/constants.h"
#include "core/crypto/tx_signer.h"
#include "core/errors.h"
#include "core/transaction/protobuf_utils.h"
#include "core/transaction/tx_builder.h"
#include "localnet/chain.h"
#include "localnet/genesis.h"
#include "localnet/http_server.h"
#include "localnet/state_file.h"
#include "support/event_wait.h"
#include "support/fixtures.h"

using namespace lirma;
using namespace lirma::localnet;

namespace {

// One path serves three uses here: a POST to it broadcasts, a GET with a hash appended looks up
// one transaction, and a GET with a `query` parameter searches.
const std::string kTxsPath = "/chain-api/cosmos/tx/v1beta1/txs";

// The committed fixture: transactions built and signed by an independent Cosmos stack.
struct SignedFixture {
    Json json = Json::parse(lirma::test::readFixture("tx/signed_txs.json"));
    // Picked by position, so the first entry of `cases` has to remain the plain 1 LRM payment
    // whose amount and sequence the tests below spell out. The reference points into `json` and
    // lives no longer than the fixture.
    const Json& sendCase() const { return json["cases"][0]; }
    std::string address() const { return json["address"]; }
};

Json broadcastBody(const std::string& txRawBase64) {
    return {{"tx_bytes", txRawBase64}, {"mode", "BROADCAST_MODE_SYNC"}};
}

// Uses `at`, which throws when a key is missing, so an answer without a `tx_response` fails the
// test instead of passing for a code.
std::int64_t codeOf(const ChainAnswer& answer) {
    return answer.body.at("tx_response").at("code").get<std::int64_t>();
}

class LocalChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Blocks come only when a test calls `produceBlock`, which lets it look at the chain
        // between the check and the block.
        chain.instantBlocks = false;
        // The signatures cover the account number and the sequence, so both are taken from the
        // fixture. With other values the chain would refuse the prepared bytes before a test
        // reached its subject.
        Account& account =
            chain.addAccount(fixture.address(), 5'000'000'000,
                             std::stoull(fixture.sendCase()["accountNumber"].get<std::string>()));
        account.sequence = std::stoull(fixture.sendCase()["sequence"].get<std::string>());
    }

    ChainAnswer post(const std::string& txRawBase64) {
        return chain.handle(0, "POST", kTxsPath, broadcastBody(txRawBase64).dump());
    }
    ChainAnswer get(const std::string& path) { return chain.handle(0, "GET", path, ""); }

    SignedFixture fixture;
    Chain chain;
};

TEST_F(LocalChainTest, JudgesIndependentlySignedTransactionsAsTheChainDoes) {
    const std::string good = fixture.sendCase()["txRawBase64"];
    Bytes flipped = fromBase64(good);
    // One bit changes and no length does, so the transaction still decodes and the refusal has to
    // come from verifying the signature, not from parsing.
    flipped[flipped.size() - 5] ^= 0x01;  // inside the signature, the last field
    struct Case {
        const char* name;
        // A function rather than a string, because the last case also changes the chain: its
        // sequence must move when that case is posted, not when the table is built.
        std::function<std::string()> tx;
        std::int64_t code;
        std::string log;
    };
    const std::vector<Case> refused = {
        {"flipped byte", [&] { return toBase64(flipped); }, 4, "signature verification failed"},
        {"other chain id",
         [&] { return fixture.json["otherChainCases"][0]["txRawBase64"].get<std::string>(); }, 4,
         "chain-id (lirma-mainnet)"},
        {"wrong sequence",
         [&] {
             // The account goes from 300 to 301 while the bytes remain signed for 300. The
             // expected code is 32, so the sequence is reported here and not the signature.
             chain.account(fixture.address()).sequence += 1;
             return good;
         },
         32, "account sequence mismatch, expected 301, got 300"},
    };
    for (const Case& c : refused) {
        const ChainAnswer answer = post(c.tx());
        // Undoes the bump of the last case, and has to come after the post. The other cases
        // already stand at 300.
        chain.account(fixture.address()).sequence = 300;
        EXPECT_EQ(codeOf(answer), c.code) << c.name;
        EXPECT_NE(answer.body["tx_response"]["raw_log"].get<std::string>().find(c.log),
                  std::string::npos)
            << c.name << ": " << answer.body.dump();
        EXPECT_EQ(chain.pendingCount(), 0u) << c.name;
    }

    // These exact bytes were just refused in the wrong sequence case. Code 0 now shows that a
    // refused transaction is not remembered as seen; otherwise the answer would be 19, as it is
    // further down.
    const ChainAnswer accepted = post(good);
    ASSERT_EQ(codeOf(accepted), 0) << accepted.body.dump();
    const std::string hash = accepted.body["tx_response"]["txhash"];
    EXPECT_EQ(chain.account(fixture.address()).sequence, 300u) << "committed only in a block";
    EXPECT_EQ(get(kTxsPath + "/" + hash).status, 404) << "not before the next block";
    EXPECT_EQ(chain.account(fixture.address()).balance, 5'000'000'000);

    ASSERT_TRUE(chain.produceBlock());
    const ChainAnswer found = get(kTxsPath + "/" + hash);
    ASSERT_EQ(found.status, 200);
    EXPECT_EQ(found.body["tx_response"]["code"], 0);
    EXPECT_EQ(found.body["tx_response"]["height"], std::to_string(chain.height()));
    // 5,000,000,000 less the 1,000,000,000 sent: the sender's balance drops by the amount alone,
    // with no fee taken off.
    EXPECT_EQ(chain.account(fixture.address()).balance, 4'000'000'000);
    // Decoded, the query reads `message.sender='<address>'`; the equals sign and the quotes are
    // percent-encoded.
    const ChainAnswer sent =
        get(kTxsPath + "?query=message.sender%3D%27" + fixture.address() + "%27");
    ASSERT_EQ(sent.body["tx_responses"].size(), 1u);
    EXPECT_EQ(sent.body["tx_responses"][0]["txhash"], hash);
    EXPECT_FALSE(chain.produceBlock()) << "an empty block";

    // The same bytes again: the node remembers them; once it has forgotten (a restart), the
    // sequence has moved on.
    EXPECT_EQ(codeOf(post(good)), 19);
    chain.forgetSeenTransactions();
    EXPECT_EQ(codeOf(post(good)), 32);
}

// The memo is part of the signed body: the chain rebuilds the sign document from the body bytes
// as sent, keeps the memo with the transaction and refuses one past its byte limit, whatever
// the signature.
TEST_F(LocalChainTest, KeepsASignedMemoAndRefusesOnePastTheLimit) {
    // Points into the fixture's own JSON, so the loop variable must stay a reference; the address
    // of a copy would dangle after the loop.
    const Json* memoCase = nullptr;
    for (const Json& c : fixture.json["cases"]) {
        if (c["name"] == "sendWithLongestMemo") memoCase = &c;
    }
    ASSERT_NE(memoCase, nullptr);
    // This case was signed with a sequence of its own, so the account is moved to it before
    // anything is posted.
    chain.account(fixture.address()).sequence =
        std::stoull((*memoCase)["sequence"].get<std::string>());

    // One byte over: the independent fixture's body with an "x" appended to its memo, signed
    // over the sign document of those bytes.
    const Bytes privateKey = fromHex(fixture.json["privateKeyHex"].get<std::string>());
    const std::string memo = (*memoCase)["memo"];
    // The cut below counts on this length: 256 is the longest memo allowed, and its length prefix
    // takes two bytes.
    ASSERT_EQ(memo.size(), 256u);
    Bytes body = fromHex((*memoCase)["bodyHex"].get<std::string>());
    // Cuts the whole memo field off the end, which works because the memo is the last field of the
    // body. The tag is field 2 with wire type 2, (2 << 3) | 2 = 0x12. The length 256 has seven
    // zero low bits, giving 0x80 with the continuation bit, then 256 >> 7 = 2. In all 3 + 256 =
    // 259 bytes go.
    body.resize(body.size() - memo.size() - 3);  // tag 0x12 and the two-byte length 0x80 0x02
    ProtobufWriter longer;
    // Writes field 2 again with 257 bytes, so the tag and the length prefix match the longer text.
    longer.writeString(2, memo + "x");
    const Bytes tail = longer.takeBytes();
    body.insert(body.end(), tail.begin(), tail.end());
    const Bytes authInfo = fromHex((*memoCase)["authInfoHex"].get<std::string>());
    const std::uint64_t accountNumber =
        std::stoull((*memoCase)["accountNumber"].get<std::string>());
    // The body changed, so the old signature no longer fits. Signing the new bytes properly leaves
    // the memo's length as the reason for refusal; a stale signature could be refused with code 4
    // instead.
    const Bytes signature = TxSigner::sign(
        TxSigner::sha256Hash(TxBuilder::buildSignDoc(accountNumber, authInfo, body)), privateKey);
    const ChainAnswer tooLong = post(toBase64(TxBuilder::buildTxRaw(body, authInfo, signature)));
    EXPECT_EQ(codeOf(tooLong), 12);
    EXPECT_NE(tooLong.body.dump().find("maximum number of characters is 256 but received 257"),
              std::string::npos)
        << tooLong.body.dump();
    EXPECT_EQ(chain.pendingCount(), 0u);

    // Signed with the same sequence as the overlong one, so its acceptance also shows that the
    // refusal used up no sequence.
    const ChainAnswer accepted = post((*memoCase)["txRawBase64"]);
    ASSERT_EQ(codeOf(accepted), 0) << accepted.body.dump();
    ASSERT_TRUE(chain.produceBlock());
    const ChainAnswer found =
        get(kTxsPath + "/" + accepted.body["tx_response"]["txhash"].get<std::string>());
    EXPECT_EQ(found.body["tx"]["body"]["memo"], memo);
}

// The check runs no message: a payment beyond the balance gets in, and its block refuses it
// while using its sequence.
TEST_F(LocalChainTest, PaymentsBeyondTheBalancePassTheCheckAndFailInTheirBlock) {
    // One nlirma short of the 1,000,000,000 the payment needs, the smallest shortfall there is.
    chain.account(fixture.address()).balance = 999'999'999;  // the fixture sends 1 LRM
    const ChainAnswer answer = post(fixture.sendCase()["txRawBase64"]);
    ASSERT_EQ(codeOf(answer), 0) << answer.body.dump();
    ASSERT_EQ(chain.pendingCount(), 1u);
    // True although the payment fails: a transaction included with an error code still counts as
    // included.
    ASSERT_TRUE(chain.produceBlock());
    const ChainAnswer found =
        get(kTxsPath + "/" + answer.body["tx_response"]["txhash"].get<std::string>());
    EXPECT_EQ(found.body["tx_response"]["code"], 5);
    EXPECT_EQ(found.body["tx_response"]["raw_log"],
              "failed to execute message; message index: 0: spendable balance 999999999nlirma is "
              "smaller than 1000000000nlirma: insufficient funds");
    // The sequence moves from 300 to 301 even though the payment failed, while the balance below
    // stays whole.
    EXPECT_EQ(chain.account(fixture.address()).sequence, 301u);
    EXPECT_EQ(chain.account(fixture.address()).balance, 999'999'999);
}

TEST(LocalChainState, SurvivesARestartAndABadFileIsRefusedUntouched) {
    QTemporaryDir dir;
    // The `chain` directory does not exist yet, so saving has to create it as well as the file.
    const QString path = dir.filePath("chain/state.json");
    Chain first;
    applyGenesis(first, {"http://127.0.0.1:8000"});
    const std::string demo = genesisAddresses().demo;
    // Moves the state away from plain genesis, so the comparison below would notice a load that
    // merely rebuilt genesis.
    first.transfer(genesisAddresses().faucet, demo, 7);
    saveState(first, path);

    Chain second;
    loadState(second, path);
    EXPECT_EQ(second.toJson(), first.toJson());
    EXPECT_EQ(second.account(demo).balance, first.account(demo).balance);
    EXPECT_TRUE(second.isJailed(genesisAddresses().demoValoper));

    // Four kinds of damage: JSON cut off midway, another chain's id, the right id with nothing
    // else, and 200,000 open brackets, which must end in an error rather than exhaust the stack.
    for (const QByteArray& bad :
         {QByteArray("{\"chain_id\": \"lirma-mainnet\", "), QByteArray("{\"chain_id\": \"other\"}"),
          QByteArray("{\"chain_id\": \"lirma-mainnet\"}"), QByteArray(200'000, '[')}) {
        // Opening with `WriteOnly` truncates, so nothing of the previous case is left, and closing
        // flushes the bytes before `loadState` reads them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bad);
        file.close();
        // A new chain for each case: the check that it has no accounts shows that a failed load
        // leaves nothing half applied.
        Chain third;
        try {
            loadState(third, path);
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const LirmaException& error) {
            // The message has to name the file, so that a user knows which one to look at.
            EXPECT_NE(error.message().find(path.toStdString()), std::string::npos)
                << error.message();
        }
        EXPECT_TRUE(third.accounts().empty());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bad) << "the file is left for the user to look at";
        file.close();
    }
}

TEST(LocalChainGenesis, HoldsEverythingAWalletCanShow) {
    Chain chain;
    applyGenesis(chain, {"http://127.0.0.1:8000"});
    const GenesisAddresses addresses = genesisAddresses();
    const Account& demo = chain.account(addresses.demo);
    EXPECT_GT(demo.balance, 0);
    EXPECT_TRUE(demo.vesting && demo.collateral && !demo.unbonding.empty());
    EXPECT_TRUE(chain.isJailed(addresses.demoValoper));
    EXPECT_GT(chain.account(addresses.faucet).balance, 0);
    std::set<int> statuses;
    for (const auto& [id, proposal] : chain.proposals()) statuses.insert(proposal.status);
    // A set ignores repeats: several proposals may share a status, but each of 1 to 4 must occur
    // and no other may.
    EXPECT_EQ(statuses, (std::set<int>{1, 2, 3, 4}));
    const Json received =
        chain
            .handle(0, "GET", kTxsPath + "?query=transfer.recipient%3D%27" + addresses.demo + "%27",
                    "")
            .body;
    EXPECT_EQ(received["tx_responses"].size(), 1u);
}

// Raw bytes to a real server on loopback and what comes back.
class LocalServerTest : public ::testing::Test {
protected:
    // Port 0 lets the system choose a free port, which `exchange` then reads from the server. This
    // keeps parallel test runs from colliding.
    void SetUp() override {
        applyGenesis(chain, {});
        ASSERT_TRUE(server.listen(QHostAddress("127.0.0.1"), 0))
            << server.errorString().toStdString();
    }

    // Sends `request` on a new connection; the status line's code, or 0 when closed unanswered.
    int exchange(const QByteArray& request, QByteArray* answer = nullptr) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress("127.0.0.1"), server.port());
        // -1 means that no connection was made, which keeps it apart from the 0 for a connection
        // closed without an answer.
        if (!socket.waitForConnected(5000)) return -1;
        socket.write(request);
        QByteArray received;
        QElapsedTimer timer;
        timer.start();
        // The server runs on this same thread, so it can only answer while events are processed
        // here. A blocking wait on the client socket would not give it that turn.
        while (!received.contains("\r\n\r\n") && timer.elapsed() < 10'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // Reads before looking at the state, so bytes that arrived just ahead of a close are
            // kept.
            received += socket.readAll();
            if (socket.state() == QAbstractSocket::UnconnectedState) break;
        }
        // The rest of the body, if any.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            received += socket.readAll();
        }
        if (answer) *answer = received;
        // `HTTP/1.1 ` is nine characters long, so the three digits from index 9 are the code:
        // `HTTP/1.1 404 ...` gives 404.
        return received.startsWith("HTTP/1.1 ") ? received.mid(9, 3).toInt() : 0;
    }

    Chain chain;
    // The handler uses `chain`, which is declared first and therefore destroyed last, so it
    // outlives the server that calls into it.
    HttpServer server{[this](const HttpRequest& r) {
        const ChainAnswer answer = chain.handle(0, r.method, r.target, r.body);
        return HttpReply{answer.status, answer.body};
    }};
};

TEST_F(LocalServerTest, HostileRequestsGetErrorAnswersAndTheServerStaysUp) {
    // About 500 KB, well below the 2,000,000 bytes refused as too large, so the answer is about
    // the content (400) and not the size (413).
    const QByteArray deep = "{\"tx_bytes\": " + QByteArray(500'000, '[') + "}";
    struct Case {
        const char* name;
        QByteArray request;
        int status;
    };
    // Two of these never send a complete request, and the server must answer without waiting for
    // the rest. The body over the cap announces 2,000,000 bytes but sends one, so the announced
    // length has to decide. The oversized header never reaches its blank line, so the limit has to
    // apply while the header is still arriving.
    const std::vector<Case> cases = {
        {"malformed request line", "HELLO\r\n\r\n", 400},
        {"body over the cap",
         "POST /cosmos/tx/v1beta1/txs HTTP/1.1\r\nContent-Length: 2000000\r\n\r\n{", 413},
        {"chunked body", "POST /status HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 411},
        {"header over the cap", "GET /status HTTP/1.1\r\nX: " + QByteArray(20'000, 'a'), 431},
        {"deep nesting",
         "POST /cosmos/tx/v1beta1/txs HTTP/1.1\r\nContent-Length: " +
             QByteArray::number(deep.size()) + "\r\n\r\n" + deep,
         400},
        {"bad JSON", "POST /cosmos/tx/v1beta1/txs HTTP/1.1\r\nContent-Length: 3\r\n\r\n{{{", 400},
        {"unknown path", "GET /nothing/here HTTP/1.1\r\n\r\n", 404},
        {"wrong method", "DELETE /chain-rpc/status HTTP/1.1\r\n\r\n", 405},
        {"limit that is not a number",
         "GET /cosmos/gov/v1/proposals?pagination.limit=x HTTP/1.1\r\n\r\n", 400},
    };
    for (const Case& c : cases) EXPECT_EQ(exchange(c.request), c.status) << c.name;

    // Two requests on one kept connection, then the status still answers.
    QByteArray answer;
    // Both requests go out in one write. The returned code is the first answer's, so the second is
    // found by counting status lines in what was received.
    EXPECT_EQ(exchange("GET /status HTTP/1.1\r\n\r\nGET /status HTTP/1.1\r\n\r\n", &answer), 200);
    EXPECT_EQ(answer.count("HTTP/1.1 200"), 2) << answer.left(300).toStdString();
}

// The program itself: a second chain on a busy address, and a state file that does not parse.
TEST(LocalnetProgram, RefusesABusyAddressAndABrokenStateWithAClearMessage) {
    QTemporaryDir dir;
    const QString program = QStringLiteral(LIRMA_LOCALNET_PROGRAM);
    const QString state = dir.filePath("state.json");
    // A port free now: other test processes (and other checkouts' suites) run at the same time.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress("127.0.0.43"), 0)) << probe.errorString().toStdString();
    // The port has to be read before `close`, since a server that no longer listens reports port
    // 0. The close in turn has to come before the program tries to bind the address.
    const QString address = QString("127.0.0.43:%1").arg(probe.serverPort());
    probe.close();
    const QStringList listen = {"--listen", address, "--state", state};

    QProcess first;
    first.start(program, listen);
    // The first output is the sign that this program is up. Starting the second earlier could let
    // it take the address and make the wrong one fail.
    ASSERT_TRUE(first.waitForReadyRead(30'000));
    QProcess second;
    second.start(program, listen);
    ASSERT_TRUE(second.waitForFinished(30'000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("cannot listen on " + address.toUtf8()));
    // The first program has to be gone before the next step, which overwrites its state file and
    // uses the same address again.
    first.terminate();
    first.waitForFinished(10'000);

    QFile file(state);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not json");
    file.close();
    QProcess broken;
    broken.start(program, listen);
    ASSERT_TRUE(broken.waitForFinished(30'000));
    EXPECT_EQ(broken.exitCode(), 1);
    const QByteArray error = broken.readAllStandardError();
    // The error must name the damaged file and mention `--reset`, the user's way forward.
    EXPECT_TRUE(error.contains(state.toUtf8()) && error.contains("--reset")) << error.toStdString();
}

// An independent client against the real program on a real chain's clock (5 s blocks): CosmJS's
// own client signed two transfers with the sequence the account query gives within one block
// (the committed one, both times). The chain includes the first and refuses the second as a
// real chain does, so a wallet tested here cannot count on a chain more forgiving than the
// network.
TEST(LocalnetProgram, RefusesTheSecondOfTwoTransfersSignedWithinOneBlockAsTheChainDoes) {
    const SignedFixture fixture;
    const Json& sends = fixture.json["sameBlockSends"];
    ASSERT_EQ(sends.size(), 2u);
    QTemporaryDir dir;
    const QString state = dir.filePath("state.json");
    {
        Chain chain;
        applyGenesis(chain, {});
        chain
            .addAccount(fixture.address(), 5'000'000'000,
                        std::stoull(sends[0]["accountNumber"].get<std::string>()))
            .sequence = std::stoull(sends[0]["sequence"].get<std::string>());
        saveState(chain, state);
    }
    const std::string node = "http://127.0.0.44:18644";
    QProcess program;
    // `--block-time` is in milliseconds. The two account queries and two broadcasts below have to
    // fit between two blocks for the second transfer to meet the first in the mempool.
    program.start(QStringLiteral(LIRMA_LOCALNET_PROGRAM),
                  {"--listen", "127.0.0.44:18644", "--state", state, "--block-time", "5000"});
    ASSERT_TRUE(program.waitForReadyRead(30'000)) << program.readAllStandardError().toStdString();

    QNetworkAccessManager network;
    // Sends a POST when given a body and a GET otherwise, then waits for the reply, so the calls
    // below run strictly one after another.
    auto exchange = [&](const std::string& path, const std::optional<Json>& body = {}) {
        QNetworkRequest request(QUrl(QString::fromStdString(node + path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // A request that times out still emits `finished`, so the loop below ends even if the
        // program never answers.
        request.setTransferTimeout(10'000);
        std::unique_ptr<QNetworkReply> reply(
            body ? network.post(request, QByteArray::fromStdString(body->dump()))
                 : network.get(request));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray data = reply->readAll();
        // Parsing without exceptions turns text that is not JSON into a discarded value, for which
        // `contains` is false. The polling loop below therefore just tries again.
        return Json::parse(data.begin(), data.end(), nullptr, false);
    };
    const std::string accountPath = "/chain-api/cosmos/auth/v1beta1/accounts/" + fixture.address();
    auto broadcast = [&](const Json& send) {
        return exchange("/chain-api/cosmos/tx/v1beta1/txs",
                        broadcastBody(send["txRawBase64"]))["tx_response"];
    };

    // What the client read before each of its two transfers.
    EXPECT_EQ(exchange(accountPath)["account"]["sequence"], "300");
    const Json first = broadcast(sends[0]);
    EXPECT_EQ(first["code"], 0) << first.dump();
    // Still 300 after an accepted broadcast, because the query shows the last block. A client that
    // signs from this value reuses the sequence, which is how the second transfer came about.
    EXPECT_EQ(exchange(accountPath)["account"]["sequence"], "300");
    const Json second = broadcast(sends[1]);
    EXPECT_EQ(second["code"], 32) << second.dump();
    EXPECT_EQ(second["codespace"], "sdk");
    EXPECT_EQ(second["raw_log"],
              "account sequence mismatch, expected 301, got 300: incorrect account sequence");

    // The block includes the first alone.
    const std::string txPath = "/chain-api/cosmos/tx/v1beta1/txs/";
    Json included;
    QElapsedTimer waited;
    waited.start();
    // Allows three block times. Until the block arrives, the lookup's answer has no `tx_response`,
    // and the loop asks again after 200 ms.
    while (waited.elapsed() < 15'000) {
        included = exchange(txPath + first["txhash"].get<std::string>());
        if (included.contains("tx_response")) break;
        test::waitFor(200);
    }
    EXPECT_EQ(included["tx_response"]["code"], 0) << included.dump();
    // Refused at the check, the second transfer never entered the mempool, so the block that took
    // the first leaves no trace of it.
    EXPECT_FALSE(exchange(txPath + second["txhash"].get<std::string>()).contains("tx_response"));
    // One step up from 300, not two: the refused transfer used no sequence.
    EXPECT_EQ(exchange(accountPath)["account"]["sequence"], "301");
    program.terminate();
    program.waitForFinished(10'000);
}

}  // namespace

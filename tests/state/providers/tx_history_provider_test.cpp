/*
 * Drives the transaction history of one address against a node that answers its nine searches, and
 * checks the merged list, its paging, its filters and its CSV export. Where a node is used, its
 * replies are set before the holder is read, because reading the provider starts the searches; the
 * test then waits for the state to leave loading. The paging test changes what the node serves
 * between pages, through state shared with the reply handler. It also needs python3 on the path to
 * read the exported file back.
 */
#include "state/providers/tx_history_provider.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <set>

#include "data/models/tx_history_csv.h"
#include "data/models/tx_history_filter.h"

#include "support/event_wait.h"
#include "support/node_fixture.h"
#include "support/search_answers.h"

namespace lirma {
namespace {

using test::FakeResponse;
using test::RecordedRequest;
using test::SearchKind;

const std::string kMe = "lirma1me";

class HistoryTest : public test::NodeFixture {
protected:
    // Serves every search from `answers` (an empty answer for kinds not given), and other
    // paths with 404.
    void serve(std::map<SearchKind, Json> answers) {
        // The handler owns its answers, since it goes on running after serve() has returned.
        // Calling serve() again replaces it, which is how a test changes what the node knows.
        node.setDefault([answers = std::move(answers)](const RecordedRequest& r) {
            auto kind = test::searchKindOf(r.path);
            if (!kind) return FakeResponse::error(404);
            auto it = answers.find(*kind);
            if (it == answers.end())
                return FakeResponse::json(
                    {{"txs", Json::array()}, {"tx_responses", Json::array()}});
            return FakeResponse::json(it->second);
        });
    }

    // After the provider is invalidated the next call returns a new holder, so a pointer taken
    // earlier no longer stands for the current history.
    std::shared_ptr<TxHistoryNotifier> history(ProviderContainer& c) {
        return c.read(txHistoryProvider(kMe));
    }
};

TEST_F(HistoryTest, MergesTheNineRequestsIntoOneListByHeight) {
    std::map<SearchKind, Json> answers;
    // Each kind starts one height lower than the kind before it (100000, 99999 and so on) and has
    // its own hash prefix, so no entry can be taken for a duplicate: 9 x 50 = 450 items.
    int top = 100000;
    for (auto kind : {SearchKind::sent, SearchKind::received, SearchKind::vesting,
                      SearchKind::deposit, SearchKind::withdraw, SearchKind::grant,
                      SearchKind::unjail, SearchKind::vote, SearchKind::contract}) {
        // Interleaved heights, so the order can only come from sorting.
        answers[kind] =
            test::searchAnswer(kind, kMe, 50, top--, "K" + std::to_string(int(kind)) + "-");
    }
    serve(answers);
    auto& c = onNode();
    std::vector<std::string> forms;
    Subscription sub = c.listen(txHistoryProvider(kMe), [&](const auto& v) {
        forms.push_back(v.isLoading() ? "loading" : v.hasValue() ? "data" : "error");
    });
    auto holder = history(c);
    ASSERT_TRUE(test::waitUntil([&] { return holder->state().hasValue(); }));
    // An exact match: the nine answers are published together, with no partly merged list in
    // between.
    EXPECT_EQ(forms, (std::vector<std::string>{"loading", "data"}));
    // One request per search, so further pages are not fetched until they are asked for.
    EXPECT_EQ(node.requests().size(), 9u);

    const auto& items = holder->state().value().items;
    ASSERT_EQ(items.size(), 450u);
    // With this comparison, entries of equal height pass in either order; only a height that rises
    // fails.
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(),
                               [](const auto& a, const auto& b) { return a.height > b.height; }));
    std::map<TxType, int> kinds;
    for (const auto& item : items) ++kinds[item.type];
    EXPECT_EQ(kinds[TxType::send], 50);
    EXPECT_EQ(kinds[TxType::receive], 50);
    EXPECT_EQ(kinds[TxType::vestingReward], 50);
    EXPECT_EQ(kinds[TxType::collateralDeposit], 50);
    EXPECT_EQ(kinds[TxType::collateralWithdraw], 50);
    // One search yields both contract types, so their sum is checked and not how the 50 divide
    // between them.
    EXPECT_EQ(kinds[TxType::contractWithdraw] + kinds[TxType::contractDeposit], 50);
    // The unjail entries show their validator although the chain names the member differently.
    for (const auto& item : items) {
        if (item.type == TxType::unjail) EXPECT_EQ(item.from.rfind("lirmavaloper1", 0), 0u);
    }
}

TEST_F(HistoryTest, SelfTransferIsOneReceiptAndFailedSearchesContributeNothing) {
    // The message is present in both `txs` and `tx_responses`, so both copies are changed to keep
    // the answer consistent. The sent and received searches then return the same hash, which must
    // become one item.
    Json self = test::searchAnswer(SearchKind::sent, kMe, 1, 500, "SELF");
    self["txs"][0]["body"]["messages"][0]["to_address"] = kMe;
    self["tx_responses"][0]["tx"]["body"]["messages"][0]["to_address"] = kMe;
    node.setDefault([self](const RecordedRequest& r) {
        auto kind = test::searchKindOf(r.path);
        if (kind == SearchKind::sent || kind == SearchKind::received)
            return FakeResponse::json(self);
        // Three ways to fail: a 200 whose body is not JSON, valid JSON with a number where a
        // transaction belongs, and for the remaining searches a plain 500.
        if (kind == SearchKind::vote) return FakeResponse::raw("not json", 200);
        if (kind == SearchKind::grant)
            return FakeResponse::json({{"tx_responses", Json::array({1})}});
        return FakeResponse::error(500);
    });
    auto& c = onNode();
    auto holder = history(c);
    // Waits for the end of loading and not for a value, so an error state fails the next check at
    // once instead of running into the timeout.
    ASSERT_TRUE(test::waitUntil([&] { return !holder->state().isLoading(); }));
    ASSERT_TRUE(holder->state().hasValue());
    const auto& items = holder->state().value().items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].type, TxType::receive);
    EXPECT_EQ(items[0].txhash, "SELF0");
}

TEST_F(HistoryTest, AllSearchesFailingIsAnEmptyList) {
    node.setDefault(FakeResponse::error(503));
    auto& c = onNode();
    auto holder = history(c);
    ASSERT_TRUE(test::waitUntil([&] { return !holder->state().isLoading(); }));
    // Even when no search succeeds, the state is a value with an empty list and not an error.
    EXPECT_TRUE(holder->state().value().items.empty());
}

TEST_F(HistoryTest, NoNodeGivesAnEmptyListWithoutLoading) {
    auto& c = container({nodeManagerProvider.overrideWithValue(emptyManager())});
    std::vector<bool> loading;
    Subscription sub =
        c.listen(txHistoryProvider(kMe), [&](const auto& v) { loading.push_back(v.isLoading()); });
    // The single entry shows that the listener is told the current state straight away, and that
    // this state was never loading.
    EXPECT_EQ(loading, (std::vector<bool>{false}));
    EXPECT_TRUE(history(c)->state().value().items.empty());
}

TEST_F(HistoryTest, InvalidatingTheMemberRefreshesAgain) {
    serve({{SearchKind::vote, test::searchAnswer(SearchKind::vote, kMe, 2, 10, "V")}});
    auto& c = onNode();
    auto first = history(c);
    ASSERT_TRUE(test::waitUntil([&] { return first->state().hasValue(); }));
    // Same prefix and start height, one entry more. Ending with 3 items shows the list was built
    // afresh and not appended to the earlier 2.
    serve({{SearchKind::vote, test::searchAnswer(SearchKind::vote, kMe, 3, 10, "V")}});
    c.invalidate(txHistoryProvider(kMe));
    auto second = history(c);
    EXPECT_NE(first.get(), second.get());
    ASSERT_TRUE(test::waitUntil([&] { return second->state().hasValue(); }));
    EXPECT_EQ(second->state().value().items.size(), 3u);
    // Nine searches for each of the two holders.
    EXPECT_EQ(node.requests().size(), 18u);
}

// 1,000 entries over four searches with interleaved heights, served a page at a time. Each
// "load more" only adds entries below those shown (so the merged order never changes), a
// transaction moved onto the next page by a new one is shown once, a page that breaks off keeps
// what is shown and says so, and the whole history filters and exports to a CSV file that a
// standard reader parses back into the same rows.
TEST_F(HistoryTest, PagesAThousandEntriesFiltersAndExportsThem) {
    const std::vector<std::pair<SearchKind, int>> spread = {{SearchKind::sent, 400},
                                                            {SearchKind::received, 300},
                                                            {SearchKind::vote, 150},
                                                            {SearchKind::deposit, 150}};
    std::map<SearchKind, Json> full;
    for (std::size_t k = 0; k < spread.size(); ++k) {
        auto [kind, count] = spread[k];
        // The index in the prefix ties a hash to its search: H0 is sent, H1 received, H2 vote and
        // H3 deposit. The filter checks below rely on this.
        Json answer = test::searchAnswer(kind, kMe, count, 0, "H" + std::to_string(k) + "-");
        // The four searches take turns: i = 0 gives 1000000, 999997, 999994 and 999991, and i = 1
        // goes on at 999988. No two entries share a height, so the merged order has only one
        // correct form.
        for (int i = 0; i < count; ++i) {
            // Heights interleave across the searches, and some memos need quoting in CSV.
            const std::int64_t height = 1'000'000 - (i * 4 + static_cast<int>(k)) * 3;
            answer["tx_responses"][i]["height"] = std::to_string(height);
            if (kind == SearchKind::sent) {
                // The quote, the comma and the line break each force CSV quoting. With i from 0 to
                // 399, every 7th gives 58 such memos.
                answer["txs"][i]["body"]["memo"] =
                    i % 7 == 0 ? "invoice \"" + std::to_string(i) + "\", net 30\r\nthanks" : "";
            }
        }
        answer["total"] = std::to_string(count);
        full[kind] = std::move(answer);
    }
    // Once the first page of sent transfers is out, a new one arrives at the top and moves
    // every later page one place down; one page breaks off in the middle once.
    Json withNew = test::searchAnswer(SearchKind::sent, kMe, 1, 2'000'000, "NEW");
    // The new transaction takes index 0, so the old index 49, last on the first page, becomes
    // index 50 and is served again as the first of the second page.
    for (std::size_t i = 0; i < 400; ++i) {
        withNew["txs"].push_back(full[SearchKind::sent]["txs"][i]);
        withNew["tx_responses"].push_back(full[SearchKind::sent]["tx_responses"][i]);
    }
    withNew["total"] = "401";
    std::atomic<bool> breakNextSentPage{false};
    std::atomic<int> sentPages{0};
    node.setDefault([&](const RecordedRequest& r) {
        auto kind = test::searchKindOf(r.path);
        if (!kind) return FakeResponse::error(404);
        const auto found = full.find(*kind);
        if (found == full.end())
            return FakeResponse::json({{"txs", Json::array()}, {"tx_responses", Json::array()}});
        std::size_t offset = 0;
        // The key is 18 characters long, and stoul stops at the first non-digit, so parameters
        // after the number do no harm. Without the key the offset stays 0.
        if (auto at = r.path.find("pagination.offset="); at != std::string::npos)
            offset = std::stoul(r.path.substr(at + 18));
        const bool sent = *kind == SearchKind::sent;
        // exchange() runs only for a later page of the sent search, so the flag stays set until
        // such a page is requested and then breaks exactly one. The body is JSON cut off in the
        // middle, sent with status 200.
        if (sent && offset > 0 && breakNextSentPage.exchange(false))
            return FakeResponse::raw(R"({"txs":[],"tx_responses":[{"height":"1)", 200,
                                     "application/json");
        // The first sent page comes from the old list and later ones from the shifted list. A
        // broken page returns before this line and is not counted.
        const Json& all = sent && sentPages++ > 0 ? withNew : found->second;
        Json page = {
            {"txs", Json::array()}, {"tx_responses", Json::array()}, {"total", all["total"]}};
        for (std::size_t i = offset; i < all["tx_responses"].size() && i < offset + 50; ++i) {
            page["txs"].push_back(all["txs"][i]);
            page["tx_responses"].push_back(all["tx_responses"][i]);
        }
        return FakeResponse::json(page);
    });

    auto& c = onNode();
    auto holder = history(c);
    ASSERT_TRUE(test::waitUntil([&] { return holder->state().hasValue(); }));
    std::vector<std::string> shown;
    const auto hashesOf = [](const TxHistory& h) {
        std::vector<std::string> hashes;
        for (const auto& item : h.items) hashes.push_back(item.txhash);
        return hashes;
    };
    int rounds = 0;
    // Each round checks that the earlier entries are still the start of the list, then loads
    // another page. The limit on rounds turns a hasMore that never clears into a failure instead
    // of an endless loop.
    while (holder->state().value().hasMore) {
        ASSERT_LT(++rounds, 40);
        const TxHistory before = holder->state().value();
        const std::vector<std::string> hashes = hashesOf(before);
        // Has to come before std::equal, which reads as many entries from `hashes` as `shown` has
        // and would run past the end of a shorter list.
        ASSERT_GE(hashes.size(), shown.size());
        ASSERT_TRUE(std::equal(shown.begin(), shown.end(), hashes.begin()))
            << "round " << rounds << ": what was shown stays first, in its order";
        shown = hashes;
        // One load is broken here and the ordinary loadMore at the end of the round follows it.
        // That only works because a broken page leaves hasMore true.
        if (rounds == 3) {
            breakNextSentPage = true;
            test::awaitTask(holder->loadMore());
            const TxHistory& broken = holder->state().value();
            EXPECT_EQ(hashesOf(broken), shown) << "nothing shown is lost";
            ASSERT_TRUE(broken.pageError);
            EXPECT_NE(broken.pageError->find("Could not load older transactions"),
                      std::string::npos);
            EXPECT_TRUE(broken.hasMore);
        }
        test::awaitTask(holder->loadMore());
    }
    const TxHistory& done = holder->state().value();
    EXPECT_FALSE(done.pageError);
    // The entry served twice is counted once. The new transaction is not among the 1000: it sits
    // at offset 0, which had already been fetched when it arrived.
    ASSERT_EQ(done.items.size(), 1000u);
    const std::vector<std::string> doneHashes = hashesOf(done);
    EXPECT_EQ(std::set<std::string>(doneHashes.begin(), doneHashes.end()).size(), 1000u);
    EXPECT_TRUE(std::is_sorted(done.items.begin(), done.items.end(),
                               [](const auto& a, const auto& b) { return a.height > b.height; }));

    TxHistoryFilter filter;
    filter.kind = TxKindFilter::vote;
    EXPECT_EQ(filter.apply(done.items, kMe).size(), 150u);
    filter.kind = TxKindFilter::sent;
    // Surrounding spaces and case are ignored, so this finds "net 30" in the memos.
    filter.text = "  NET 30 ";
    EXPECT_EQ(filter.apply(done.items, kMe).size(), 58u);  // every 7th of 400
    filter.kind = TxKindFilter::all;
    filter.text = "lirma1peer170";  // the 171st sent and the 171st received
    // Only the exact address has a name, so lirma1peer30 and the like do not match "alice". That
    // leaves one sent and one received transfer.
    filter.nameOf = [](const std::string& a) { return a == "lirma1peer3" ? "Alice" : ""; };
    EXPECT_EQ(filter.apply(done.items, kMe).size(), 2u);
    filter.text = "alice";
    EXPECT_EQ(filter.apply(done.items, kMe).size(), 2u);
    filter.text = "h2-14";  // hashes, case ignored: H2-14 and H2-140..149
    filter.kind = TxKindFilter::vote;
    EXPECT_EQ(filter.apply(done.items, kMe).size(), 11u);

    QTemporaryDir dir;
    const QString path = dir.filePath("history.csv");
    EXPECT_EQ(test::awaitTask(holder->exportCsv(path.toStdString())), 1000u);
    // A folder that does not exist: the error names the file and nothing is written.
    const std::string nowhere = dir.filePath("missing/history.csv").toStdString();
    // ADD_FAILURE is reached only if the export returns normally; an exception of another type is
    // not caught here and fails the test as well.
    try {
        test::awaitTask(holder->exportCsv(nowhere));
        ADD_FAILURE() << "no error for an unwritable path";
    } catch (const LirmaException& e) {
        EXPECT_NE(e.message().find("Could not write " + nowhere), std::string::npos) << e.message();
    }
    // A separate CSV reader does the parsing, so a quoting mistake cannot be hidden by a matching
    // mistake in a parser of our own. The empty newline argument keeps the \r\n inside the memos
    // unchanged.
    QProcess python;
    python.start("python3",
                 {"-c",
                  "import csv,json,sys\n"
                  "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\n"
                  "print(json.dumps(rows))",
                  path});
    // Also false when python3 could not be started.
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const Json rows = Json::parse(python.readAllStandardOutput().toStdString());
    // The header and 1000 entries, which is why item i is compared with row i + 1 below.
    ASSERT_EQ(rows.size(), 1001u);
    EXPECT_EQ(rows[0], Json::array({"date", "kind", "direction", "amount", "denom", "counterparty",
                                    "memo", "hash", "height", "status"}));
    for (std::size_t i = 0; i < done.items.size(); ++i) {
        const TxHistoryItem& item = done.items[i];
        const Json& row = rows[i + 1];
        // Stops the test on a short row, because the checks below index up to column 9.
        ASSERT_EQ(row.size(), 10u);
        EXPECT_EQ(row[0], "2024-05-01T10:00:00Z");
        // Votes leave the memo column empty, whatever the item itself holds.
        EXPECT_EQ(row[6], item.type == TxType::vote ? "" : item.memo);
        EXPECT_EQ(row[7], item.txhash);
        EXPECT_EQ(row[8], std::to_string(item.height));
        EXPECT_EQ(row[9], "success");
        if (item.type == TxType::send) {
            EXPECT_EQ(row[1], "sent");
            EXPECT_EQ(row[2], "out");
            EXPECT_EQ(row[5], item.to);
            // The expected text comes from the exporter's own formatting function, so this checks
            // that the column holds that item's amount, not the conversion itself.
            EXPECT_EQ(row[3], TxHistoryCsv::lrmWithAllDecimals(item.amount));
            EXPECT_EQ(row[4], "LRM");
        }
    }
}

// A node that answers every page with the first one never ends paging: the repeated page adds
// nothing and the search is taken as finished.
TEST_F(HistoryTest, ANodeThatIgnoresTheOffsetEndsPaging) {
    Json endless = test::searchAnswer(SearchKind::vote, kMe, 50, 500, "V");
    // With a total the holder could tell from the count that 50 entries are everything. Without
    // one, the full first page has to be taken as a sign of more, hence hasMore below.
    endless.erase("total");
    serve({{SearchKind::vote, endless}});
    auto& c = onNode();
    auto holder = history(c);
    ASSERT_TRUE(test::waitUntil([&] { return holder->state().hasValue(); }));
    EXPECT_TRUE(holder->state().value().hasMore);
    // serve() ignores the offset, so the second page repeats the same 50 hashes. loadAll() has to
    // stop there with 50 items, neither doubling the list nor asking on without end.
    const auto all = test::awaitTask(holder->loadAll());
    EXPECT_EQ(all.size(), 50u);
    EXPECT_FALSE(holder->state().value().hasMore);
}

}  // namespace
}  // namespace lirma

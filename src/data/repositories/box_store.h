#pragma once

// The box store: named boxes of text values under text keys, all kept in one SQLite database
// file. Every box is loaded into memory when opened, so reads (get, keys, length) are immediate
// and synchronous; writes go to the database first and return a task that completes once the
// change is durable on disk (WAL with synchronous=FULL). The writes themselves run on the
// calling thread: SQLite answers within a commit, and the wallet has no worker threads.

#include "core/task.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lirma {

// Orders keys by their UTF-16 code units (so "node_10" < "node_2" and 13-digit wallet ids sort
// before "active_wallet_id"). Keys are UTF-8 text.
struct BoxKeyLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class BoxDatabase;

class Box {
public:
    const std::string& name() const { return name_; }

    std::optional<std::string> get(const std::string& key) const;
    bool containsKey(const std::string& key) const { return entries_.count(key) != 0; }
    // Every key in key order.
    std::vector<std::string> keys() const;
    std::size_t length() const { return entries_.size(); }

    QCoro::Task<> put(std::string key, std::string value);
    QCoro::Task<> remove(std::string key);
    // How long a write must last before it returns: through a power cut (the file synced), or
    // through the end of the process (in the operating system's hands, which a kill or a crash
    // of the app leaves intact; a fraction of the cost, for writes on a time-critical path).
    enum class Durability { powerLoss, processExit };
    // The same writes for a caller that cannot wait (they never do wait); a failure throws here.
    void putNow(std::string key, std::string value, Durability durability = Durability::powerLoss);
    void removeNow(const std::string& key, Durability durability = Durability::powerLoss);
    // Readies a write that is about to come (its statement and pages), so that it costs less
    // when it does; changes nothing.
    void warm();
    QCoro::Task<> clear();
    // Empties the box and writes `entries` in one transaction: after a crash the box holds
    // either its old content or all of the new one.
    QCoro::Task<> replaceAll(std::vector<std::pair<std::string, std::string>> entries);

private:
    friend class BoxStore;
    Box(std::shared_ptr<BoxDatabase> database, std::string name,
        std::map<std::string, std::string, BoxKeyLess> entries);

    std::shared_ptr<BoxDatabase> database_;
    std::string name_;
    std::map<std::string, std::string, BoxKeyLess> entries_;
};

class BoxStore {
public:
    // Opens (and creates when needed) the database in `folder`, creating the folder too.
    // Throws LirmaException when the file cannot be opened or prepared.
    static std::shared_ptr<BoxStore> open(const std::string& folder);

    // Where the application keeps its boxes: the platform's per-user application data folder
    // (on macOS the documents folder of earlier builds while the database is still there).
    static std::string defaultFolder();
    static constexpr const char* kFileName = "lirma_boxes.sqlite3";

    const std::string& path() const;

    // Opening a box twice gives the same instance; each box is read from disk once.
    QCoro::Task<std::shared_ptr<Box>> openBox(std::string name);
    // The same for a caller that cannot wait.
    std::shared_ptr<Box> openBoxNow(const std::string& name);

private:
    explicit BoxStore(std::shared_ptr<BoxDatabase> database);

    std::shared_ptr<BoxDatabase> database_;
    std::map<std::string, std::shared_ptr<Box>> boxes_;
};

}  // namespace lirma

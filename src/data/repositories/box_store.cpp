#include "data/repositories/box_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/errors.h"

namespace lirma {

namespace {

// Decodes the code point starting at `pos`, or -1 for malformed UTF-8.
long decodeAt(const std::string& text, std::size_t pos) {
    auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) return lead;
    int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || pos + static_cast<std::size_t>(extra) >= text.size()) return -1;
    long cp = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        auto next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (next & 0x3F);
    }
    return cp;
}

// The first UTF-16 code unit of a code point; supplementary code points become surrogates.
long firstCodeUnit(long cp) { return cp >= 0x10000 ? 0xD800 + ((cp - 0x10000) >> 10) : cp; }

}  // namespace

bool BoxKeyLess::operator()(const std::string& a, const std::string& b) const {
    std::size_t common = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < common && a[i] == b[i]) ++i;
    if (i == common) return a.size() < b.size();
    // Byte order equals code point order; it differs from UTF-16 order only where a
    // supplementary character meets one of U+E000..U+FFFF. Step back to the start of the
    // character that differs and compare its code units.
    std::size_t start = i;
    while (start > 0 && (static_cast<unsigned char>(a[start]) & 0xC0) == 0x80) --start;
    long ca = decodeAt(a, start);
    long cb = decodeAt(b, start);
    if (ca < 0 || cb < 0) {
        return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    }
    long ua = firstCodeUnit(ca), ub = firstCodeUnit(cb);
    if (ua != ub) return ua < ub;
    return ca < cb;
}

// One SQLite connection shared by every box of the process.
class BoxDatabase {
public:
    explicit BoxDatabase(std::string path) : path_(std::move(path)) {
        int rc = sqlite3_open_v2(path_.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            db_ = nullptr;
            throw LirmaException(
                QCoreApplication::translate("LocalStore", "Cannot open the local store %1: %2")
                    .arg(QString::fromStdString(path_), QString::fromStdString(message))
                    .toStdString());
        }
        sqlite3_busy_timeout(db_, 5000);
        // Deleted and replaced values are overwritten in the file, not left in free pages.
        exec("PRAGMA secure_delete=ON");
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        // SQLite gives the journal files the mode of the database file; files of an older
        // install made before the modes were enforced are narrowed too.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            ::chmod((path_ + suffix).c_str(), S_IRUSR | S_IWUSR);
        }
        exec(
            "CREATE TABLE IF NOT EXISTS entries (box TEXT NOT NULL, key TEXT NOT NULL, "
            "value TEXT NOT NULL, PRIMARY KEY (box, key)) WITHOUT ROWID");
    }
    ~BoxDatabase() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    BoxDatabase(const BoxDatabase&) = delete;
    BoxDatabase& operator=(const BoxDatabase&) = delete;

    const std::string& path() const { return path_; }

    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            fail(message);
        }
    }

    [[noreturn]] void fail(const std::string& message) const {
        throw LirmaException(
            QCoreApplication::translate("LocalStore", "Local store %1: %2")
                .arg(QString::fromStdString(path_), QString::fromStdString(message))
                .toStdString());
    }

    // A prepared statement finalised when it leaves scope.
    class Statement {
    public:
        Statement(BoxDatabase& db, const char* sql) : db_(db) {
            if (sqlite3_prepare_v2(db.db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
                db.fail(sqlite3_errmsg(db.db_));
            }
        }
        ~Statement() { sqlite3_finalize(stmt_); }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        Statement& bind(int index, const std::string& text) {
            if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT) != SQLITE_OK) {
                db_.fail(sqlite3_errmsg(db_.db_));
            }
            return *this;
        }
        // True while rows come; throws on an error.
        bool step() {
            int rc = sqlite3_step(stmt_);
            if (rc == SQLITE_ROW) return true;
            if (rc == SQLITE_DONE) return false;
            db_.fail(sqlite3_errmsg(db_.db_));
        }
        void run() {
            step();
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
        std::string column(int index) const {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
            int size = sqlite3_column_bytes(stmt_, index);
            return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
        }

    private:
        BoxDatabase& db_;
        sqlite3_stmt* stmt_ = nullptr;
    };

    // The one write every box makes, prepared once: a transaction's record is written on the way
    // to its broadcast, where a fresh compilation each time would show.
    void upsert(const std::string& box, const std::string& key, const std::string& value) {
        prepareUpsert();
        const auto bind = [&](int index, const std::string& text) {
            if (sqlite3_bind_text(upsert_, index, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT) != SQLITE_OK) {
                fail(sqlite3_errmsg(db_));
            }
        };
        bind(1, box);
        bind(2, key);
        bind(3, value);
        const int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (rc != SQLITE_DONE) fail(sqlite3_errmsg(db_));
    }
    // Readies a write to `box` ahead of it.
    // A write that is rolled back: the write lock, the pages and the statement are all touched,
    // nothing changes.
    void warm(const std::string& box) {
        prepareUpsert();
        exec("BEGIN IMMEDIATE");
        try {
            upsert(box, std::string(1, '\x01'), std::string());
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        exec("ROLLBACK");
    }

    // While it lives, commits are left to the operating system (WAL, synchronous=NORMAL: they
    // survive the process, a power cut may take the last ones); FULL again afterwards.
    class Relaxed {
    public:
        Relaxed(BoxDatabase& db, bool relax) : db_(relax ? &db : nullptr) {
            if (db_) db_->exec("PRAGMA synchronous=NORMAL");
        }
        ~Relaxed() {
            if (db_) sqlite3_exec(db_->db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        }
        Relaxed(const Relaxed&) = delete;
        Relaxed& operator=(const Relaxed&) = delete;

    private:
        BoxDatabase* db_;
    };

    // Runs `work` inside one transaction; a failure rolls everything back.
    template <typename Work>
    void transaction(Work&& work) {
        exec("BEGIN IMMEDIATE");
        try {
            work();
            exec("COMMIT");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

private:
    void prepareUpsert() {
        if (upsert_) return;
        if (sqlite3_prepare_v3(db_,
                               "INSERT INTO entries (box, key, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT (box, key) DO UPDATE SET value = excluded.value",
                               -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK) {
            fail(sqlite3_errmsg(db_));
        }
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

Box::Box(std::shared_ptr<BoxDatabase> database, std::string name,
         std::map<std::string, std::string, BoxKeyLess> entries)
    : database_(std::move(database)), name_(std::move(name)), entries_(std::move(entries)) {}

std::optional<std::string> Box::get(const std::string& key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> Box::keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_) keys.push_back(entry.first);
    return keys;
}

// The database is written before the in-memory copy, so a failed write leaves reads unchanged;
// both happen before the task first returns to its caller.
QCoro::Task<> Box::put(std::string key, std::string value) {
    putNow(std::move(key), std::move(value));
    co_return;
}

void Box::putNow(std::string key, std::string value, Durability durability) {
    BoxDatabase::Relaxed relaxed(*database_, durability == Durability::processExit);
    database_->upsert(name_, key, value);
    entries_.insert_or_assign(std::move(key), std::move(value));
}

void Box::warm() { database_->warm(name_); }

QCoro::Task<> Box::remove(std::string key) {
    removeNow(key);
    co_return;
}

void Box::removeNow(const std::string& key, Durability durability) {
    BoxDatabase::Relaxed relaxed(*database_, durability == Durability::processExit);
    BoxDatabase::Statement(*database_, "DELETE FROM entries WHERE box = ?1 AND key = ?2")
        .bind(1, name_)
        .bind(2, key)
        .run();
    entries_.erase(key);
}

QCoro::Task<> Box::clear() {
    BoxDatabase::Statement(*database_, "DELETE FROM entries WHERE box = ?1").bind(1, name_).run();
    entries_.clear();
    co_return;
}

QCoro::Task<> Box::replaceAll(std::vector<std::pair<std::string, std::string>> entries) {
    std::map<std::string, std::string, BoxKeyLess> fresh;
    database_->transaction([&] {
        BoxDatabase::Statement(*database_, "DELETE FROM entries WHERE box = ?1")
            .bind(1, name_)
            .run();
        BoxDatabase::Statement insert(
            *database_,
            "INSERT INTO entries (box, key, value) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (box, key) DO UPDATE SET value = excluded.value");
        for (auto& [key, value] : entries) {
            insert.bind(1, name_).bind(2, key).bind(3, value).run();
            fresh.insert_or_assign(std::move(key), std::move(value));
        }
    });
    entries_ = std::move(fresh);
    co_return;
}

BoxStore::BoxStore(std::shared_ptr<BoxDatabase> database) : database_(std::move(database)) {}

std::shared_ptr<BoxStore> BoxStore::open(const std::string& folder) {
    if (folder.empty())
        throw LirmaException(
            QCoreApplication::translate("LocalStore", "No folder for the local store")
                .toStdString());
    if (!QDir().mkpath(QString::fromStdString(folder))) {
        throw LirmaException(
            QCoreApplication::translate("LocalStore", "Cannot create the folder %1")
                .arg(QString::fromStdString(folder))
                .toStdString());
    }
    // The folder and the database are the user's alone: wallet names, addresses and the node
    // list say who holds what.
    if (::chmod(folder.c_str(), S_IRWXU) != 0) {
        throw LirmaException(
            QCoreApplication::translate("LocalStore", "Cannot restrict the folder %1")
                .arg(QString::fromStdString(folder))
                .toStdString());
    }
    const std::string path = folder + "/" + kFileName;
    // Created here with its final mode, so the file is never readable by others, even briefly.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        throw LirmaException(
            QCoreApplication::translate("LocalStore", "Cannot create the local store %1")
                .arg(QString::fromStdString(path))
                .toStdString());
    }
    ::close(fd);
    auto database = std::make_shared<BoxDatabase>(path);
    return std::shared_ptr<BoxStore>(new BoxStore(std::move(database)));
}

std::string BoxStore::defaultFolder() {
    // Each platform's place for an application's own data: ~/.local/share/<app> on Linux,
    // ~/Library/Application Support/<app> on macOS, %APPDATA%\<app> on Windows.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
#ifdef Q_OS_MACOS
    // Earlier builds kept the database in the documents folder; an install that has it there
    // keeps using it rather than starting without its wallets.
    const QString earlier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo::exists(folder + '/' + kFileName) &&
        QFileInfo::exists(earlier + '/' + kFileName)) {
        return earlier.toStdString();
    }
#endif
    return folder.toStdString();
}

const std::string& BoxStore::path() const { return database_->path(); }

QCoro::Task<std::shared_ptr<Box>> BoxStore::openBox(std::string name) {
    // Returned as a copy: QCoro's co_return moves from a named lvalue.
    co_return std::shared_ptr<Box>(openBoxNow(name));
}

std::shared_ptr<Box> BoxStore::openBoxNow(const std::string& name) {
    if (auto it = boxes_.find(name); it != boxes_.end()) return it->second;
    std::map<std::string, std::string, BoxKeyLess> entries;
    BoxDatabase::Statement select(*database_, "SELECT key, value FROM entries WHERE box = ?1");
    select.bind(1, name);
    while (select.step()) entries.insert_or_assign(select.column(0), select.column(1));
    auto box = std::shared_ptr<Box>(new Box(database_, name, std::move(entries)));
    boxes_.emplace(name, box);
    return box;
}

}  // namespace lirma

#include "data/services/keychain_secure_store_backend.h"

#include <qt6keychain/keychain.h>
#include <QCoreApplication>
#include <QLoggingCategory>

#include <coroutine>
#include <map>

#include "core/bytes.h"
#include "data/services/async_mutex.h"

namespace lirma {

Q_LOGGING_CATEGORY(lcKeychain, "lirma.keychain")

namespace {

struct DeleteLater {
    // The job may still be inside its own signal when the coroutine that awaited it ends.
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};
template <typename JobType>
using JobPtr = std::unique_ptr<JobType, DeleteLater>;

template <typename JobType>
JobPtr<JobType> makeJob(const std::string& service, const std::string& key) {
    JobPtr<JobType> job(new JobType(QString::fromStdString(service)));
    job->setAutoDelete(false);
    // Never a plain file in place of the credential store.
    job->setInsecureFallback(false);
    job->setKey(QString::fromStdString(key));
    return job;
}

// Starts a job and resumes the awaiting coroutine when it has finished. A job that finishes
// inside start() (no store at all) does not suspend.
class JobAwaiter {
public:
    explicit JobAwaiter(QKeychain::Job* job) : job_(job) {}
    // Moved (never copied) into the coroutine machinery before it is awaited; only then is it
    // connected.
    JobAwaiter(JobAwaiter&& other) noexcept : job_(other.job_) {}
    JobAwaiter(const JobAwaiter&) = delete;
    JobAwaiter& operator=(const JobAwaiter&) = delete;
    ~JobAwaiter() { QObject::disconnect(connection_); }

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle) {
        handle_ = handle;
        connection_ = QObject::connect(job_, &QKeychain::Job::finished, job_, [this] {
            done_ = true;
            if (suspended_) handle_.resume();
        });
        job_->start();
        if (done_) return false;
        suspended_ = true;
        return true;
    }
    void await_resume() const noexcept {}

private:
    QKeychain::Job* job_;
    QMetaObject::Connection connection_;
    std::coroutine_handle<> handle_;
    bool done_ = false;
    bool suspended_ = false;
};

// A store that is not there at all, as opposed to one that refused or failed.
bool storeIsMissing(const QKeychain::Job& job) {
    if (job.error() == QKeychain::NoBackendAvailable) return true;
    const QString text = job.errorString();
    return job.error() == QKeychain::OtherError &&
           (text.contains("org.freedesktop.secrets") || text.contains("ServiceUnknown") ||
            text.contains("D-Bus", Qt::CaseInsensitive) || text.contains("Could not connect") ||
            text.contains("kwalletd", Qt::CaseInsensitive));
}

[[noreturn]] void throwJobError(const QKeychain::Job& job) {
    const std::string text = job.errorString().toStdString();
    if (storeIsMissing(job)) throw CredentialStoreUnavailable(text);
    throw LirmaException(
        text.empty()
            ? QCoreApplication::translate("SecureStore", "Credential store failure").toStdString()
            : text);
}

// Several backends of one service may live in a process (the start-up check has its own); all
// of them take turns on the index, and the old items are moved once.
AsyncMutex& mutexFor(const std::string& service) {
    static std::map<std::string, std::unique_ptr<AsyncMutex>> mutexes;
    auto& slot = mutexes[service];
    if (!slot) slot = std::make_unique<AsyncMutex>();
    return *slot;
}

std::set<std::string>& servicesMoved() {
    static std::set<std::string> services;
    return services;
}

QCoro::Task<std::optional<std::string>> readItem(std::string service, std::string key) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(service, key);
    co_await JobAwaiter(job.get());
    if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
    if (job->error() != QKeychain::NoError) throwJobError(*job);
    // Our copy is wiped; the job's own buffer goes with the job.
    QByteArray data = job->binaryData();
    std::optional<std::string> value(std::in_place, data.constData(), std::size_t(data.size()));
    data.fill('\0');
    co_return value;
}

QCoro::Task<> writeItem(std::string service, std::string key, std::string value) {
    auto job = makeJob<QKeychain::WritePasswordJob>(service, key);
    QByteArray data(value.data(), qsizetype(value.size()));
    secureWipe(value);
    job->setBinaryData(data);
    data.fill('\0');
    co_await JobAwaiter(job.get());
    if (job->error() != QKeychain::NoError) throwJobError(*job);
}

QCoro::Task<> deleteItem(std::string service, std::string key) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(service, key);
    co_await JobAwaiter(job.get());
    if (job->error() == QKeychain::EntryNotFound) co_return;
    if (job->error() != QKeychain::NoError) throwJobError(*job);
}

}  // namespace

KeychainSecureStoreBackend::KeychainSecureStoreBackend(std::string service,
                                                       std::vector<std::string> knownKeys,
                                                       std::shared_ptr<SecureStoreBackend> legacy)
    : service_(std::move(service)), knownKeys_(std::move(knownKeys)), legacy_(std::move(legacy)) {}

// Every operation runs under the service's lock, after the old items have been moved. The
// caller keeps the backend alive across the awaits (SecureStorageService holds a copy of its
// handle in each task).

QCoro::Task<std::optional<std::string>> KeychainSecureStoreBackend::read(std::string key) {
    auto guard = co_await mutexFor(service_).lock();
    co_await moveLegacyItems();
    co_return co_await readItem(service_, std::move(key));
}

QCoro::Task<> KeychainSecureStoreBackend::write(std::string key, std::string value) {
    auto guard = co_await mutexFor(service_).lock();
    co_await moveLegacyItems();
    co_await putItem(std::move(key), std::move(value));
}

QCoro::Task<> KeychainSecureStoreBackend::remove(std::string key) {
    auto guard = co_await mutexFor(service_).lock();
    co_await moveLegacyItems();
    co_await deleteItem(service_, key);
    std::set<std::string> names = co_await readIndex();
    if (names.erase(key)) co_await writeIndex(std::move(names));
}

QCoro::Task<> KeychainSecureStoreBackend::eraseAll() {
    auto guard = co_await mutexFor(service_).lock();
    co_await moveLegacyItems();
    std::set<std::string> names = co_await readIndex();
    names.insert(knownKeys_.begin(), knownKeys_.end());
    for (const std::string& name : names) co_await deleteItem(service_, name);
    co_await deleteItem(service_, kIndexKey);
}

QCoro::Task<std::vector<std::string>> KeychainSecureStoreBackend::keys() {
    auto guard = co_await mutexFor(service_).lock();
    co_await moveLegacyItems();
    const std::set<std::string> names = co_await readIndex();
    co_return std::vector<std::string>(names.begin(), names.end());
}

QCoro::Task<> KeychainSecureStoreBackend::putItem(std::string key, std::string value) {
    // Named in the index first: an item the index does not name would survive an erase.
    std::set<std::string> names = co_await readIndex();
    if (names.insert(key).second) co_await writeIndex(std::move(names));
    co_await writeItem(service_, std::move(key), std::move(value));
}

QCoro::Task<std::set<std::string>> KeychainSecureStoreBackend::readIndex() {
    std::set<std::string> names;
    const auto text = co_await readItem(service_, kIndexKey);
    if (!text) co_return names;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        if (end > start) names.insert(text->substr(start, end - start));
        start = end + 1;
    }
    co_return names;
}

QCoro::Task<> KeychainSecureStoreBackend::writeIndex(std::set<std::string> names) {
    std::string text;
    for (const std::string& name : names) text += name + '\n';
    co_await writeItem(service_, kIndexKey, std::move(text));
}

QCoro::Task<> KeychainSecureStoreBackend::moveLegacyItems() {
    if (!legacy_ || servicesMoved().count(service_)) co_return;
    std::vector<std::string> names;
    try {
        names = co_await legacy_->keys();
    } catch (const std::exception& error) {
        // Tried again by the next operation; this one goes on and meets the store's own answer.
        qCWarning(lcKeychain) << "The items of the earlier secret store could not be listed:"
                              << error.what();
        co_return;
    }
    for (const std::string& name : names) {
        auto value = co_await legacy_->read(name);
        if (value) co_await putItem(name, std::move(*value));
        co_await legacy_->remove(name);
    }
    if (!names.empty()) qCInfo(lcKeychain) << "Moved" << names.size() << "items to the keychain";
    servicesMoved().insert(service_);
}

}  // namespace lirma

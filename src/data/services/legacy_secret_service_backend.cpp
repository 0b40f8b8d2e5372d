// The secret store of earlier builds on Linux: the freedesktop Secret Service straight through
// libsecret. Items are only moved out of it now (see KeychainSecureStoreBackend); the whole
// backend stays so that a test can write items exactly as those builds did.
#include "data/services/secure_store_backend.h"

#ifndef LIRMA_HAVE_LIBSECRET

namespace lirma {

std::shared_ptr<SecureStoreBackend> makeLegacySecretServiceBackend(std::string) { return nullptr; }

}  // namespace lirma

#else

// GLib uses the identifier `signals`, which Qt defines as a macro (the precompiled header has
// already brought Qt in), so the macro is lifted around the libsecret headers.
#ifdef signals
#undef signals
#define LIRMA_RESTORE_QT_SIGNALS
#endif
#include <libsecret/secret.h>
#ifdef LIRMA_RESTORE_QT_SIGNALS
#define signals Q_SIGNALS
#undef LIRMA_RESTORE_QT_SIGNALS
#endif

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <coroutine>

#include "core/bytes.h"
#include "core/errors.h"

namespace lirma {

namespace {

// Items are found by the application's service name and the key; the schema name keeps them
// apart from other programs that use the same attribute names.
const SecretSchema* schema() {
    static const SecretSchema value = {"org.lirma.Wallet",
                                       SECRET_SCHEMA_NONE,
                                       {
                                           {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                           {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                           {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       },
                                       0,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr};
    return &value;
}

// Attribute table whose strings stay owned by the caller.
class Attributes {
public:
    Attributes(const std::string& service, const std::string* key)
        : table_(g_hash_table_new(g_str_hash, g_str_equal)) {
        g_hash_table_insert(table_, const_cast<char*>("service"),
                            const_cast<char*>(service.c_str()));
        if (key)
            g_hash_table_insert(table_, const_cast<char*>("key"), const_cast<char*>(key->c_str()));
    }
    ~Attributes() { g_hash_table_unref(table_); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    GHashTable* get() const { return table_; }

private:
    GHashTable* table_;
};

[[noreturn]] void throwError(GError* error) {
    std::string message = error && error->message ? error->message : "Secret Service failure";
    g_clear_error(&error);
    throw LirmaException(message);
}

// Resumes the awaiting coroutine from the GLib callback. Qt's event loop on Linux runs on the
// GLib main context, so the callback arrives on the UI thread like any other event.
class GAsyncAwaiter {
public:
    using Start = std::function<void(GAsyncReadyCallback, gpointer)>;
    explicit GAsyncAwaiter(Start start) : start_(std::move(start)) {}
    ~GAsyncAwaiter() {
        if (result_) g_object_unref(result_);
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        handle_ = handle;
        start_(&GAsyncAwaiter::done, this);
    }
    GAsyncResult* await_resume() const noexcept { return result_; }

private:
    static void done(GObject*, GAsyncResult* result, gpointer self) {
        auto* awaiter = static_cast<GAsyncAwaiter*>(self);
        awaiter->result_ = G_ASYNC_RESULT(g_object_ref(result));
        awaiter->handle_.resume();
    }

    Start start_;
    GAsyncResult* result_ = nullptr;
    std::coroutine_handle<> handle_;
};

// Without a GLib-driven event loop (QT_NO_GLIB, or no application object) the asynchronous
// callbacks would never run; the blocking calls are used then.
bool glibLoopRuns() {
    auto* dispatcher = QAbstractEventDispatcher::instance();
    return QCoreApplication::instance() && dispatcher &&
           dispatcher->inherits("QEventDispatcherGlib");
}

class LegacySecretServiceBackend : public SecureStoreBackend {
public:
    explicit LegacySecretServiceBackend(std::string service) : service_(std::move(service)) {}

    QCoro::Task<std::optional<std::string> > read(std::string key) override {
        std::string service = service_;
        Attributes attributes(service, &key);
        GError* error = nullptr;
        gchar* secret = nullptr;
        if (glibLoopRuns()) {
            GAsyncResult* result =
                co_await GAsyncAwaiter([&](GAsyncReadyCallback cb, gpointer data) {
                    secret_password_lookupv(schema(), attributes.get(), nullptr, cb, data);
                });
            secret = secret_password_lookup_finish(result, &error);
        } else {
            secret = secret_password_lookupv_sync(schema(), attributes.get(), nullptr, &error);
        }
        if (error) throwError(error);
        if (!secret) co_return std::nullopt;
        std::string value(secret);
        secret_password_free(secret);
        co_return value;
    }

    QCoro::Task<> write(std::string key, std::string value) override {
        std::string service = service_;
        Attributes attributes(service, &key);
        std::string label = "Lirma Wallet: " + key;
        GError* error = nullptr;
        if (glibLoopRuns()) {
            GAsyncResult* result =
                co_await GAsyncAwaiter([&](GAsyncReadyCallback cb, gpointer data) {
                    secret_password_storev(schema(), attributes.get(), SECRET_COLLECTION_DEFAULT,
                                           label.c_str(), value.c_str(), nullptr, cb, data);
                });
            secret_password_store_finish(result, &error);
        } else {
            secret_password_storev_sync(schema(), attributes.get(), SECRET_COLLECTION_DEFAULT,
                                        label.c_str(), value.c_str(), nullptr, &error);
        }
        secureWipe(value);
        if (error) throwError(error);
    }

    QCoro::Task<> remove(std::string key) override {
        std::string service = service_;
        Attributes attributes(service, &key);
        co_await clear(attributes.get());
    }

    QCoro::Task<> eraseAll() override {
        std::string service = service_;
        Attributes attributes(service, nullptr);
        co_await clear(attributes.get());
    }

    QCoro::Task<std::vector<std::string> > keys() override {
        std::string service = service_;
        Attributes attributes(service, nullptr);
        GError* error = nullptr;
        GList* items = nullptr;
        // Only the attributes are read: no secret value is transferred or unlocked.
        const auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL);
        if (glibLoopRuns()) {
            GAsyncResult* result =
                co_await GAsyncAwaiter([&](GAsyncReadyCallback cb, gpointer data) {
                    secret_password_searchv(schema(), attributes.get(), flags, nullptr, cb, data);
                });
            items = secret_password_search_finish(result, &error);
        } else {
            items =
                secret_password_searchv_sync(schema(), attributes.get(), flags, nullptr, &error);
        }
        if (error) throwError(error);
        std::vector<std::string> names;
        for (GList* item = items; item; item = item->next) {
            GHashTable* found = secret_retrievable_get_attributes(SECRET_RETRIEVABLE(item->data));
            if (!found) continue;
            if (auto* key = static_cast<const char*>(g_hash_table_lookup(found, "key"))) {
                names.emplace_back(key);
            }
            g_hash_table_unref(found);
        }
        g_list_free_full(items, g_object_unref);
        co_return names;
    }

private:
    // Removes every item matching the attributes; finding none is not an error.
    static QCoro::Task<> clear(GHashTable* attributes) {
        GError* error = nullptr;
        if (glibLoopRuns()) {
            GAsyncResult* result =
                co_await GAsyncAwaiter([&](GAsyncReadyCallback cb, gpointer data) {
                    secret_password_clearv(schema(), attributes, nullptr, cb, data);
                });
            secret_password_clear_finish(result, &error);
        } else {
            secret_password_clearv_sync(schema(), attributes, nullptr, &error);
        }
        if (error) throwError(error);
    }

    std::string service_;
};

}  // namespace

std::shared_ptr<SecureStoreBackend> makeLegacySecretServiceBackend(std::string service) {
    return std::make_shared<LegacySecretServiceBackend>(std::move(service));
}

}  // namespace lirma

#endif

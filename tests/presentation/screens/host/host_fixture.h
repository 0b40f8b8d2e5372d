// The host screens over the app harness wired to one fake node, with one wallet whose phrase is
// stored and whose signatures are approved by a scripted biometric check (or, when it says no,
// by the PIN screen, which the test answers or leaves).
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/bytes.h"
#include "core/crypto/address_service.h"
#include "core/crypto/mnemonic_service.h"
#include "core/network/node_manager.h"
#include "core/transaction/broadcast_service.h"
#include "data/services/secure_storage_service.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/providers/node_provider.h"
#include "state/providers/tx_action_provider.h"
#include "support/app_harness.h"
#include "support/await_task.h"
#include "support/fake_node.h"

namespace lirma::test {

class HostFixture : public ::testing::Test {
public:
    static constexpr const char* kPin = "246810";

    void SetUp() override {
        phrase = MnemonicService::generate();
        address = AddressService::fromMnemonic(phrase);
        app.addWallet(walletId, "Main", address, phrase);
        app.setPin(kPin);
        awaitTask(app.storage().setBiometricEnabled(true));
        biometrics->available = true;
        biometrics->succeed = true;
    }

    void start(const std::string& path) {
        app.start(path);
        router = &app.router();
    }

    PageScaffold* page() const { return app.page(); }
    std::string path() const { return app.path(); }

    // A visible widget of that name on the current page (or nothing).
    template <typename T = QWidget>
    T* find(const char* name) const {
        return app.find<T>(name);
    }
    // A widget of that name on the current page, shown or not (a tab page in the background).
    template <typename T = QWidget>
    T* findAny(const char* name) const {
        return page() ? page()->findChild<T*>(name) : nullptr;
    }
    // A visible widget of that name, waiting for it to appear.
    template <typename T = QWidget>
    T* await(const char* name, int timeoutMs = 5000) {
        T* found = nullptr;
        test::waitUntil([&] { return (found = app.find<T>(name)) != nullptr; }, timeoutMs);
        return found;
    }
    QString text(const char* name) {
        if (auto* label = await<QLabel>(name)) return label->text();
        return QStringLiteral("<no %1>").arg(name);
    }
    void click(const char* name) {
        auto* button = await<QAbstractButton>(name);
        ASSERT_TRUE(button) << name;
        // A control disabled while a load runs becomes usable when it ends.
        ASSERT_TRUE(test::waitUntil([&] { return button->isEnabled(); })) << name;
        button->click();
        test::waitFor();
    }
    // Replaces the field's text.
    void type(const char* name, const QString& value) {
        auto* field = await<QLineEdit>(name);
        ASSERT_TRUE(field) << name;
        field->setText(value);
    }
    // Clicks a widget that reacts to a mouse release (cards, hub entries).
    void tap(QWidget* widget) {
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 10));
        test::waitFor();
    }

    // The chain knows the wallet's account with `nlirma` to spend; it checks, includes and
    // finds every transaction the screens send.
    void fundAccount(std::uint64_t nlirma = 1'000'000'000'000) {
        app.chain().accountOf(address).balance = nlirma;
    }
    // The hash of the last transaction the chain included (empty before any).
    std::string lastIncludedHash() {
        const auto& txs = app.chain().transactions();
        return txs.empty() ? std::string() : txs.back().hash;
    }
    // Every broadcast is refused at the check with `code` and `log`; the chain keeps nothing.
    void refuseBroadcasts(int code, const std::string& log) {
        app.chain().refuseBroadcasts(code, log);
    }

    AppHarness app;
    FakeNode& node = app.node();
    Router* router = nullptr;
    ScriptedBiometrics* biometrics = &app.biometrics();
    std::vector<QUrl>& opened = app.openedUrls;
    std::string phrase;
    std::string address;
    std::string walletId = "1700000000000";
};

// A button's text as shown ("&&" shows one "&").
inline QString shownText(const QAbstractButton* button) {
    return button ? QString(button->text()).replace(QStringLiteral("&&"), QStringLiteral("&"))
                  : QStringLiteral("<no button>");
}

// The transactions the node was asked to broadcast, decoded from base64.
inline std::vector<std::string> broadcastTransactions(const FakeNode& node) {
    std::vector<std::string> out;
    for (const auto& post : node.requestsTo("POST", "/chain-api/cosmos/tx/v1beta1/txs")) {
        const Bytes raw = fromBase64(post.json()["tx_bytes"].get<std::string>());
        out.emplace_back(raw.begin(), raw.end());
    }
    return out;
}

// Whether a raw transaction ends in one 64-byte signature (field 3 of the raw envelope).
inline bool endsInOneSignature(const std::string& raw) {
    return raw.size() > 66 && static_cast<unsigned char>(raw[raw.size() - 66]) == 0x1a &&
           static_cast<unsigned char>(raw[raw.size() - 65]) == 0x40;
}

inline std::size_t occurrences(const std::string& haystack, std::string_view needle) {
    std::size_t count = 0;
    for (auto pos = haystack.find(needle); pos != std::string::npos;
         pos = haystack.find(needle, pos + 1)) {
        ++count;
    }
    return count;
}

}  // namespace lirma::test

// The main window opens at a size that fits a small laptop screen, and at its size and place
// of last time once it has been closed.

#include <gtest/gtest.h>

#include "app/app_entry.h"
#include "app/lirma_wallet_app.h"
#include "data/services/in_memory_secure_store_backend.h"
#include "support/temp_dir.h"

namespace lirma {
namespace {

TEST(WindowPlacement, TheDefaultSizeFitsTheScreen) {
    const struct {
        QSize available;
        QSize expected;
    } cases[] = {
        {{1366, 720}, {480, 656}},   // 1366x768 less a panel: the window and its frame fit
        {{1920, 1040}, {480, 720}},  // larger screens get the full default
        {{800, 560}, {480, 560}},    // never below the window's minimum
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LirmaWalletApp::defaultSize(c.available), c.expected)
            << c.available.width() << "x" << c.available.height();
    }
}

TEST(WindowPlacement, SizeAndPlaceAreKeptFromOneRunToTheNext) {
    test::TempDir dir;
    auto secrets = std::make_shared<InMemorySecureStoreBackend>();
    const QRect kept(40, 50, 700, 600);
    {
        AppEntry entry;
        ASSERT_TRUE(entry.start({dir.path(), secrets}));
        LirmaWalletApp* window = entry.window();
        EXPECT_LE(window->height(), 720);
        window->setGeometry(kept);
        window->close();
    }
    AppEntry entry;
    ASSERT_TRUE(entry.start({dir.path(), secrets}));
    EXPECT_EQ(entry.window()->geometry(), kept);
}

}  // namespace
}  // namespace lirma

#include <gtest/gtest.h>

#include "data/repositories/box_store.h"
#include "data/repositories/preferences_repository.h"
#include "support/await_task.h"
#include "support/temp_dir.h"

namespace lirma {
namespace {

// Preferences survive a restart; stored text that is not one of the choices (damaged, or from
// a later version) reads as the default instead of stopping the start.
TEST(PreferencesRepository, KeepsChoicesAndReadsUnknownTextAsDefaults) {
    test::TempDir dir;
    {
        PreferencesRepository preferences(BoxStore::open(dir.path()));
        test::awaitTask(preferences.init());
        EXPECT_EQ(preferences.load(), Preferences{});
        test::awaitTask(preferences.save({15, ThemeChoice::Dark, false}));
        test::awaitTask(preferences.saveWindowGeometry("AdnQywADAAA="));
        EXPECT_THROW(test::awaitTask(preferences.save({7, ThemeChoice::Dark, false})), std::exception);
    }
    auto store = BoxStore::open(dir.path());
    PreferencesRepository reopened(store);
    test::awaitTask(reopened.init());
    EXPECT_EQ(reopened.load(), (Preferences{15, ThemeChoice::Dark, false}));
    EXPECT_EQ(reopened.windowGeometry(), "AdnQywADAAA=");

    auto box = test::awaitTask(store->openBox(PreferencesRepository::kBoxName));
    for (const char* damaged : {"7", "", "5 ", "-1", "sixty"}) {
        test::awaitTask(box->put(PreferencesRepository::kLockAfterKey, damaged));
        EXPECT_EQ(reopened.load().lockAfterMinutes, 5) << damaged;
    }
    test::awaitTask(box->put(PreferencesRepository::kThemeKey, "sepia"));
    EXPECT_EQ(reopened.load().theme, ThemeChoice::System);
}

}  // namespace
}  // namespace lirma

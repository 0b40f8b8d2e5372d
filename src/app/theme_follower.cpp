/*
 * Works out whether the app should be dark and restyles it when that differs from the theme in
 * force. Changes of the preferences and of the desktop's scheme both lead to update(), which asks
 * wantsDark() afresh.
 */
#include "app/theme_follower.h"

#include <QApplication>

#include "app/desktop_color_scheme.h"
#include "presentation/theme.h"
#include "state/providers/preferences_provider.h"

namespace lirma {

ThemeFollower::ThemeFollower(QApplication& app, ProviderContainer& container,
                             DesktopColorScheme* desktop, QObject* parent)
    : QObject(parent), app_(app), container_(container), desktop_(desktop) {
    if (desktop_) connect(desktop_, &DesktopColorScheme::changed, this, &ThemeFollower::update);
    preferences_ = container_.listen(preferencesProvider, [this](const Preferences&) { update(); });
    update();
}

bool ThemeFollower::wantsDark() const {
    switch (container_.read(preferencesProvider)->state().theme) {
        case ThemeChoice::Light:
            return false;
        case ThemeChoice::Dark:
            return true;
        case ThemeChoice::System:
            break;
    }
    if (desktop_) {
        // The test is whether the desktop states a preference at all, so a stated false settles on
        // light and does not fall through to the palette.
        if (auto dark = desktop_->prefersDark()) return *dark;
    }
    return Theme::systemPrefersDark();
}

void ThemeFollower::update() {
    const bool dark = wantsDark();
    // Restyling the whole app is not free: only a change does it.
    if (dark != Theme::isDark()) Theme::apply(app_, dark);
}

}  // namespace lirma

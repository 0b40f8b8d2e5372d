#pragma once

#include <QObject>
#include <QPointer>

#include "state/state_notifier.h"

class QApplication;

namespace lirma {

class DesktopColorScheme;
class ProviderContainer;

// Keeps the app's theme on the user's choice in Settings: Light or Dark, or System, which
// follows the desktop's light/dark preference while the app runs (and the palette the app
// started with where the desktop states none).
class ThemeFollower : public QObject {
    Q_OBJECT
public:
    ThemeFollower(QApplication& app, ProviderContainer& container, DesktopColorScheme* desktop,
                  QObject* parent = nullptr);

    // The theme the choice and the desktop ask for now.
    bool wantsDark() const;

private:
    void update();

    QApplication& app_;
    ProviderContainer& container_;
    QPointer<DesktopColorScheme> desktop_;
    Subscription preferences_;
};

}  // namespace lirma

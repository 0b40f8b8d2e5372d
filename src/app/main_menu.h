#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;

namespace lirma {

class AppDialog;
class LifecycleLock;
class LirmaWalletApp;

// The main window's menu bar: Wallet (Lock Now Ctrl+L, Refresh F5, Settings Ctrl+,, Quit
// Ctrl+Q) and Help (About). Each command follows the page shown: none works before a wallet
// exists or while the PIN screen is up, and Refresh asks the page itself (its F5).
class MainMenu : public QObject {
    Q_OBJECT
public:
    MainMenu(LirmaWalletApp* window, LifecycleLock* lock);

    // The folder the About window names (the data folder of this run).
    void setDataFolder(const QString& folder) { dataFolder_ = folder; }

    QAction* lockAction() const { return lock_; }
    QAction* refreshAction() const { return refresh_; }
    QAction* settingsAction() const { return settings_; }
    QAction* quitAction() const { return quit_; }
    QAction* aboutAction() const { return about_; }

    AppDialog* showAbout();

private:
    void updateEnabled();

    QPointer<LirmaWalletApp> window_;
    QPointer<LifecycleLock> lifecycleLock_;
    QString dataFolder_;
    QAction* lock_;
    QAction* refresh_;
    QAction* settings_;
    QAction* quit_;
    QAction* about_;
};

}  // namespace lirma

#include "app/main_menu.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "app/lifecycle_lock.h"
#include "app/lirma_wallet_app.h"
#include "core/config/app_info.h"
#include "data/repositories/box_store.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/theme.h"
#include "presentation/widgets/dialogs.h"
#include "presentation/widgets/page_scaffold.h"
#include "presentation/widgets/wrap_anywhere_label.h"

namespace lirma {

MainMenu::MainMenu(LirmaWalletApp* window, LifecycleLock* lock)
    : QObject(window),
      window_(window),
      lifecycleLock_(lock),
      dataFolder_(QString::fromStdString(BoxStore::defaultFolder())) {
    QMenuBar* bar = window->menuBar();
    bar->setObjectName("mainMenuBar");

    QMenu* wallet = bar->addMenu(tr("&Wallet"));
    wallet->setObjectName("walletMenu");
    lock_ = wallet->addAction(tr("&Lock Now"));
    lock_->setObjectName("actionLockNow");
    lock_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(lock_, &QAction::triggered, this, [this] {
        if (lifecycleLock_) lifecycleLock_->lockNow();
    });

    refresh_ = wallet->addAction(tr("&Refresh"));
    refresh_->setObjectName("actionRefresh");
    refresh_->setShortcut(QKeySequence(Qt::Key_F5));
    // The pages answer F5 (and Ctrl+R) themselves, also where no menu bar exists; a window-wide
    // F5 here would make the key ambiguous and do nothing. The menu shows the key and asks the
    // page when clicked.
    refresh_->setShortcutContext(Qt::WidgetShortcut);
    connect(refresh_, &QAction::triggered, this, [this] {
        if (!window_) return;
        if (PageScaffold* page = window_->router()->currentPage()) page->refresh();
    });

    wallet->addSeparator();
    settings_ = wallet->addAction(tr("&Settings…"));
    settings_->setObjectName("actionSettings");
    settings_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings_->setMenuRole(QAction::PreferencesRole);
    connect(settings_, &QAction::triggered, this, [this] {
        if (!window_) return;
        Router* router = window_->router();
        if (router->currentPath() != routes::settings.pattern) router->push(routes::settings);
    });

    wallet->addSeparator();
    quit_ = wallet->addAction(tr("&Quit"));
    quit_->setObjectName("actionQuit");
    quit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit_->setMenuRole(QAction::QuitRole);
    // Closing the one window ends the program the ordinary way (its size is kept on close).
    connect(quit_, &QAction::triggered, this, [this] {
        if (window_) window_->close();
    });

    QMenu* help = bar->addMenu(tr("&Help"));
    help->setObjectName("helpMenu");
    about_ = help->addAction(tr("&About Lirma Wallet"));
    about_->setObjectName("actionAbout");
    about_->setMenuRole(QAction::AboutRole);
    connect(about_, &QAction::triggered, this, [this] { showAbout(); });

    connect(window->router(), &Router::locationChanged, this, [this] { updateEnabled(); });
    updateEnabled();
}

void MainMenu::updateEnabled() {
    if (!window_) return;
    // Before the first wallet has its PIN and behind the PIN screen there is nothing to lock,
    // refresh or set.
    const bool open = lifecycleLock_ && lifecycleLock_->canLock();
    lock_->setEnabled(open);
    refresh_->setEnabled(open);
    settings_->setEnabled(open);
}

AppDialog* MainMenu::showAbout() {
    if (!window_) return nullptr;
    auto* dialog = new AppDialog(window_, tr("About Lirma Wallet"),
                                 tr("A desktop wallet for the Lirma blockchain."));
    dialog->setObjectName("aboutDialog");
    dialog->setTitleIcon(QIcon(":/assets/logo.svg").pixmap(40, 40));
    struct Row {
        const char* name;
        QString label;
        QString value;
    };
    const Row rows[] = {
        {"aboutVersion", tr("Version"), QString::fromUtf8(appinfo::kVersion)},
        {"aboutLicence", tr("Licence"), tr("MIT, © 2026 Lirma Wallet developers")},
        {"aboutQt", tr("Qt version"), QString::fromUtf8(qVersion())},
        {"aboutDataFolder", tr("Data folder"), dataFolder_},
    };
    for (const Row& row : rows) {
        auto* label = new QLabel(row.label, dialog);
        setTextStyle(label, TextStyle::LabelLarge, "muted");
        // Paths have no blanks to wrap at; all of them is shown and can be selected and copied.
        auto* value = new WrapAnywhereLabel(row.value, dialog);
        value->setObjectName(row.name);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        value->setAccessibleName(row.label);
        auto* pair = new QVBoxLayout;
        pair->setSpacing(2);
        pair->addWidget(label);
        pair->addWidget(value);
        dialog->contentLayout()->addLayout(pair);
    }
    dialog->addButton("close", tr("Close"), AppDialog::Kind::Filled);
    dialog->open();
    return dialog;
}

}  // namespace lirma

/*
 * Builds the hub page as a column of clickable cards from a table local to the constructor. An
 * entry's route decides what its card does: a non-empty route is pushed on the router, while an
 * empty one makes the card external, with a link icon, a tooltip and a browser call. The only
 * state the class adds is the environment reference, which the card handlers reach through the
 * screen.
 */
#include "presentation/screens/host/host_screen.h"

#include <QUrl>
#include <QVBoxLayout>

#include "core/config/deployment_settings.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/screens/host/entry_card.h"

namespace lirma {

HostScreen::HostScreen(ScreenEnv& env) : env_(env) {
    setObjectName("HostScreen");
    setTitle(tr("For Host"));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::home.pattern)); });

    QVBoxLayout* column = setScrollingColumn(24);
    column->setSpacing(12);

    struct Entry {
        const char* name;
        Icon icon;
        QString title;
        QString subtitle;
        std::string_view route;  // empty: the tracker dashboard
    };
    const Entry entries[] = {
        {"entry_collateral", Icon::Shield, tr("Collateral"), tr("Manage your mining collateral"),
         routes::collateral.pattern},
        {"entry_grant", Icon::Key, tr("Grant Permissions"),
         tr("Grant permissions to ML operational key"), routes::grant.pattern},
        {"entry_unjail", Icon::LockOpen, tr("Unjail"), tr("Unjail your validator"),
         routes::unjail.pattern},
        {"entry_governance", Icon::Ballot, tr("Governance"), tr("Vote on proposals"),
         routes::governance.pattern},
        {"entry_tracker", Icon::Grid, tr("Tracker"), tr("Professional Dashboard"), {}},
    };
    for (const Entry& e : entries) {
        const bool external = e.route.empty();
        auto* card = new EntryCard(e.icon, e.title, e.subtitle,
                                   external ? Icon::Link : Icon::ChevronRight, this);
        card->setObjectName(e.name);
        if (external) card->setToolTip(tr("Opens in your browser"));
        // The handler owns this copy; it must not refer to the entry, since the entries array ends
        // with the constructor and clicks come later.
        const std::string route(e.route);
        connect(card, &EntryCard::activated, this, [this, route] {
            if (route.empty()) {
                // The length is passed along with the data, so the conversion does not look for a
                // terminating null.
                env_.openInBrowser(QUrl(QString::fromUtf8(
                    deployment::kTrackerUrl.data(), qsizetype(deployment::kTrackerUrl.size()))));
            } else {
                env_.router->push(route);
            }
        });
        column->addWidget(card);
    }
    column->addStretch(1);
}

}  // namespace lirma

#include "presentation/screens/settings/settings_screen.h"

#include <QFrame>
#include <QVBoxLayout>

#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/screens/settings/settings_tile.h"
#include "state/providers/node_provider.h"

namespace lirma {

QString nodeStatusPart(const NodeModel& node) {
    if (node.isHealthy()) return QString::number(node.latencyMs()) + "ms";
    if (node.isOnline()) return QStringLiteral("not synced");
    return QStringLiteral("offline");
}

QString nodeStatusLine(const NodeModel& node) {
    if (node.isChecking()) return QStringLiteral("Checking...");
    if (node.isHealthy()) return QString::number(node.latencyMs()) + "ms";
    if (node.isOnline())
        return node.isSyncing() ? QStringLiteral("Syncing...") : QStringLiteral("Not synced");
    return QStringLiteral("Offline");
}

SettingsScreen::SettingsScreen(ScreenEnv& env) : env_(env) {
    setObjectName("SettingsScreen");
    setTitle(tr("Settings"));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::home.pattern)); });
    QVBoxLayout* column = setScrollingColumn(16);
    column->setSpacing(4);

    nodes_ = new SettingsTile(Icon::Server, tr("Node Settings"));
    nodes_->setObjectName("nodeSettingsTile");
    nodes_->setTrailingIcon(Icon::ChevronRight);
    nodes_->setAction([this] { env_.router->push(routes::settingsNodes); });
    column->addWidget(nodes_);

    auto* security = new SettingsTile(Icon::Shield, tr("Security"), tr("PIN & biometrics"));
    security->setObjectName("securityTile");
    security->setTrailingIcon(Icon::ChevronRight);
    security->setAction([this] { env_.router->push(routes::settingsSecurity); });
    column->addWidget(security);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setProperty("divider", "true");
    column->addWidget(line);

    auto* terms = new SettingsTile(Icon::Link, tr("Terms of Use"));
    terms->setObjectName("termsTile");
    terms->setAction([this] { env_.openWebPage("/terms/"); });
    column->addWidget(terms);
    auto* privacy = new SettingsTile(Icon::Link, tr("Privacy Policy"));
    privacy->setObjectName("privacyTile");
    privacy->setAction([this] { env_.openWebPage("/privacy/"); });
    column->addWidget(privacy);
    column->addStretch(1);

    nodesSub_ = env_.container->listen(nodesProvider, [this](const NodeState& state) {
        if (!state.activeNode) {
            nodes_->setSubtitle({});
            return;
        }
        nodes_->setSubtitle(QString::fromStdString(state.activeNode->label()) + " (" +
                            nodeStatusPart(*state.activeNode) + ")");
    });
}

}  // namespace lirma

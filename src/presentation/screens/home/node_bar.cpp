/*
 * Maps a node's two status flags to one of three health levels and builds the clickable row from
 * it. The constructor works out the level once and takes the "health" property, the dot's colour
 * and the latency label from it, so these agree. Nothing is updated afterwards: the row shows the
 * node as it was when built, and a changed node needs a new NodeBar.
 */
#include "presentation/screens/home/node_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "presentation/theme.h"
#include "presentation/widgets/icons.h"

namespace lirma {

// isHealthy() is asked first, so a node that is both healthy and online counts as Healthy; with
// the tests swapped it would turn orange.
NodeBar::Health NodeBar::healthOf(const NodeModel& node) {
    if (node.isHealthy()) return Health::Healthy;
    if (node.isOnline()) return Health::Online;
    return Health::Offline;
}

QColor NodeBar::colorOf(Health health) {
    // Fixed traffic-light colours: they must read the same in both themes.
    switch (health) {
        case Health::Healthy:
            return QColor(0x4C, 0xAF, 0x50);
        case Health::Online:
            return QColor(0xFF, 0x98, 0x00);
        case Health::Offline:
            break;
    }
    return QColor(0xF4, 0x43, 0x36);
}

NodeBar::NodeBar(const NodeModel& node, QWidget* parent) : ClickableFrame(parent) {
    setObjectName("nodeBar");
    setProperty("card", "true");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(tr("Nodes"));
    setAccessibleName(tr("Nodes"));
    const Health health = healthOf(node);
    // Indexed by the enum's value, so the order must follow Health: Offline is 2 and gives
    // "offline".
    static const char* const names[] = {"healthy", "online", "offline"};
    setProperty("health", QString(names[int(health)]));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(12);
    const QColor color = colorOf(health);
    auto* dot = new QLabel(this);
    dot->setObjectName("nodeDot");
    dot->setFixedSize(10, 10);
    dot->setProperty("dotColor", color.name());
    dot->setPixmap(dotPixmap(color, 10));
    row->addWidget(dot);

    auto* label = new QLabel(QString::fromStdString(node.label()), this);
    label->setObjectName("nodeLabel");
    // Markup in a node's label is shown as it is spelled, not rendered.
    label->setTextFormat(Qt::PlainText);
    setTextStyle(label, TextStyle::BodyLarge);
    row->addWidget(label, 1);

    if (health == Health::Healthy) {
        auto* latency = new QLabel(tr("%1ms").arg(node.latencyMs()), this);
        latency->setObjectName("nodeLatency");
        setTextStyle(latency, TextStyle::BodyMedium, "muted");
        row->addWidget(latency);
    }
    auto* chevron = new QLabel(this);
    chevron->setPixmap(iconPixmap(Icon::ChevronRight, 20, Theme::scheme().onSurfaceVariant));
    chevron->setFixedSize(20, 20);
    row->addWidget(chevron);
}

}  // namespace lirma

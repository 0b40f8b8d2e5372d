#pragma once

#include <QColor>

#include "presentation/widgets/clickable_frame.h"

#include "core/network/node_model.h"

namespace lirma {

// The active node's health at the top of the wallet list: a coloured dot, the node's label, its
// latency while it is healthy, and a chevron. Activating it (click, Enter, Space) opens the node
// settings.
class NodeBar : public ClickableFrame {
    Q_OBJECT
public:
    enum class Health { Healthy, Online, Offline };

    explicit NodeBar(const NodeModel& node, QWidget* parent = nullptr);

    static Health healthOf(const NodeModel& node);
    // Green, orange, red.
    static QColor colorOf(Health health);
};

}  // namespace lirma

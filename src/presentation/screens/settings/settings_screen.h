#pragma once

#include <QString>

#include "core/network/node_model.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/state_notifier.h"

namespace lirma {

class SettingsTile;

// How a node's condition reads: the lower-case part of the settings entry's subtitle and the
// capitalised status line of the node list.
QString nodeStatusPart(const NodeModel& node);
QString nodeStatusLine(const NodeModel& node);

// Node settings, security, and the two web pages.
class SettingsScreen : public PageScaffold {
    Q_OBJECT
public:
    explicit SettingsScreen(ScreenEnv& env);

private:
    ScreenEnv& env_;
    SettingsTile* nodes_;
    Subscription nodesSub_;
};

}  // namespace lirma

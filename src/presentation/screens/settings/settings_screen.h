#pragma once

#include <QString>

#include "core/task.h"

#include "core/network/node_model.h"
#include "data/repositories/preferences_repository.h"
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
    void showPreferences(const Preferences& preferences);
    QCoro::Task<> storePreferences(Preferences next);

    ScreenEnv& env_;
    SettingsTile* nodes_;
    class QComboBox* theme_;
    class ToggleSwitch* notify_;
    Subscription nodesSub_;
    Subscription preferencesSub_;
};

}  // namespace lirma

#pragma once

#include <qcoro/qcorotask.h>

#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/state_notifier.h"

class QToolButton;
class QVBoxLayout;

namespace lirma {

class Spinner;
struct NodeState;

// The node list: status markers, the active chip, make-active and delete controls, a refresh
// that rescans everything, and a dialog to add a node by hand.
class NodeSettingsScreen : public PageScaffold {
    Q_OBJECT
public:
    explicit NodeSettingsScreen(ScreenEnv& env);

    QCoro::Task<> addNode();

private:
    void show(const NodeState& state);

    ScreenEnv& env_;
    QToolButton* refresh_;
    Spinner* busy_;
    QVBoxLayout* list_;
    Subscription nodesSub_;
};

}  // namespace lirma

#pragma once

#include "core/task.h"

#include "core/network/node_model.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"
#include "presentation/widgets/record_list_model.h"
#include "state/state_notifier.h"

class QToolButton;

namespace lirma {

class Spinner;
struct NodeState;

// What one row of the node list shows.
struct NodeRow {
    NodeModel node;
    bool active = false;
    bool unencrypted = false;  // the "unencrypted" note
    bool removable = false;    // the last node cannot be deleted
    bool operator==(const NodeRow&) const = default;
};

// The node list: status markers, the active chip, make-active and delete controls, a refresh
// that rescans everything, and a dialog to add a node by hand.
class NodeSettingsScreen : public PageScaffold {
    Q_OBJECT
public:
    explicit NodeSettingsScreen(ScreenEnv& env);

    QCoro::Task<> addNode();

private:
    void show(const NodeState& state);
    // The row of the node list; a probe of one node rebuilds that row only.
    QWidget* nodeRow(int index);

    ScreenEnv& env_;
    QToolButton* refresh_;
    Spinner* busy_;
    RecordListModel<NodeRow>* nodes_;
    Subscription nodesSub_;
};

}  // namespace lirma

#pragma once

// Reads are immediate and synchronous (the box is held in memory); writes return tasks that
// complete once the change is on disk.

#include "core/task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/network/node_model.h"

namespace lirma {

class Box;
class BoxStore;

// The node list and the active node's URL, in the box "nodes". Node i is stored under
// "node_" + i; keys starting with "_" are settings, never nodes.
class NodeRepository {
public:
    static constexpr const char* kBoxName = "nodes";
    static constexpr const char* kActiveUrlKey = "_activeUrl";
    static constexpr const char* kNodeKeyPrefix = "node_";

    explicit NodeRepository(std::shared_ptr<BoxStore> store);

    // Opens the box; every other operation throws LirmaException until it has completed.
    QCoro::Task<> init();
    bool isOpen() const { return box_ != nullptr; }

    // In key order, so positions compare as text (node 10 comes before node 2). Records that do
    // not decode are skipped.
    std::vector<NodeModel> loadNodes() const;
    // Replaces the stored list in one transaction, keeping the active URL: a crash leaves the
    // old list or the new one, never a part of either.
    QCoro::Task<> saveNodes(std::vector<NodeModel> nodes);
    std::optional<std::string> loadActiveUrl() const;
    QCoro::Task<> saveActiveUrl(std::string url);

private:
    std::shared_ptr<Box> openBox() const;

    std::shared_ptr<BoxStore> store_;
    std::shared_ptr<Box> box_;
};

}  // namespace lirma

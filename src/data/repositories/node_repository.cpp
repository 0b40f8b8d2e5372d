/*
 * Keeps the node list and the active URL as text entries of one box. The init task must complete
 * first, since the other operations fetch the box through openBox(), which throws while it is
 * unset. Loading walks the keys and decodes the nodes, and saving rebuilds the whole box.
 */
#include "data/repositories/node_repository.h"

#include "core/errors.h"
#include "data/repositories/box_store.h"

namespace lirma {

NodeRepository::NodeRepository(std::shared_ptr<BoxStore> store) : store_(std::move(store)) {}

QCoro::Task<> NodeRepository::init() {
    if (!store_) throw LirmaException("No local store for the nodes");
    auto store = store_;
    // The result lands in a member after the wait, so this object must outlive the task.
    box_ = co_await store->openBox(kBoxName);
}

std::shared_ptr<Box> NodeRepository::openBox() const {
    if (!box_) throw LirmaException("The node store is not open");
    return box_;
}

std::vector<NodeModel> NodeRepository::loadNodes() const {
    auto box = openBox();
    std::vector<NodeModel> nodes;
    for (const auto& key : box->keys()) {
        if (key.starts_with('_')) continue;
        auto value = box->get(key);
        if (!value) continue;
        try {
            nodes.push_back(NodeModel::fromJsonText(*value));
        } catch (const std::exception&) {
            // A damaged record costs only that node; the rest of the list still loads.
        }
    }
    return nodes;
}

QCoro::Task<> NodeRepository::saveNodes(std::vector<NodeModel> nodes) {
    auto box = openBox();
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(nodes.size() + 1);
    // The replacement empties the box, so the active URL has to be carried over among the new
    // entries.
    if (auto activeUrl = box->get(kActiveUrlKey)) entries.emplace_back(kActiveUrlKey, *activeUrl);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Numbering restarts at 0 on each save: going from five nodes to three writes node_0 to
        // node_2, and node_3 and node_4 vanish with the old content.
        entries.emplace_back(kNodeKeyPrefix + std::to_string(i), nodes[i].toJsonText());
    }
    co_await box->replaceAll(std::move(entries));
}

std::optional<std::string> NodeRepository::loadActiveUrl() const {
    return openBox()->get(kActiveUrlKey);
}

QCoro::Task<> NodeRepository::saveActiveUrl(std::string url) {
    auto box = openBox();
    co_await box->put(kActiveUrlKey, std::move(url));
}

}  // namespace lirma

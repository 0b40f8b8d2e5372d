#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json.h"

namespace lirma {

// The probe results a node copy may change; everything left empty is kept.
struct NodeChanges {
    std::optional<std::int64_t> latencyMs;
    std::optional<bool> isOnline;
    std::optional<bool> isSyncing;
    std::optional<std::string> chainId;
    std::optional<bool> isHealthy;
    std::optional<std::optional<std::int64_t>> latestHeight;
    std::optional<std::int64_t> blocksBehind;
    std::optional<bool> isLagging;
};

// One chain node of the node list. The url is its identity; `isChecking` marks a pending probe
// and is never stored. A lagging node answers from a block well behind the other nodes (see
// NodeManager); it is never healthy, and `blocksBehind` says by how much.
class NodeModel {
public:
    NodeModel(std::string url, std::string label, bool proxyMode = true, std::int64_t latencyMs = 0,
              bool isSyncing = false, std::string chainId = "", bool isOnline = false,
              bool isHealthy = false, bool isChecking = false,
              std::optional<std::int64_t> latestHeight = std::nullopt,
              std::int64_t blocksBehind = 0, bool isLagging = false);

    const std::string& url() const { return url_; }
    const std::string& label() const { return label_; }
    bool proxyMode() const { return proxyMode_; }
    std::int64_t latencyMs() const { return latencyMs_; }
    bool isSyncing() const { return isSyncing_; }
    const std::string& chainId() const { return chainId_; }
    bool isOnline() const { return isOnline_; }
    bool isHealthy() const { return isHealthy_; }
    bool isChecking() const { return isChecking_; }
    // The node's latest block height at its last probe, when it said.
    std::optional<std::int64_t> latestHeight() const { return latestHeight_; }
    std::int64_t blocksBehind() const { return blocksBehind_; }
    bool isLagging() const { return isLagging_; }

    // url, label and proxyMode always stay.
    NodeModel copyWith(bool isChecking, NodeChanges changes = {}) const;

    // The stored members: url, label, proxyMode, latencyMs, isSyncing, chainId, isOnline,
    // isHealthy, latestHeight (null when unknown), blocksBehind, isLagging, in this order. The
    // last three came later: a record without them reads as a node of unknown height that is
    // not lagging.
    Json toJson() const;
    std::string toJsonText() const;
    // "url" and "label" must be strings; the other members default when absent (or null) and
    // fail the decoding when present with another JSON type. Throws LirmaException.
    static NodeModel fromJson(const Json& json);
    static NodeModel fromJsonText(const std::string& text);

    bool operator==(const NodeModel&) const = default;

private:
    std::string url_;
    std::string label_;
    bool proxyMode_;
    std::int64_t latencyMs_;
    bool isSyncing_;
    std::string chainId_;
    bool isOnline_;
    bool isHealthy_;
    bool isChecking_;
    std::optional<std::int64_t> latestHeight_;
    std::int64_t blocksBehind_;
    bool isLagging_;
};

}  // namespace lirma

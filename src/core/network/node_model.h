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
};

// One chain node of the node list. The url is its identity; `isChecking` marks a pending probe
// and is never stored.
class NodeModel {
public:
    NodeModel(std::string url, std::string label, bool proxyMode = true, std::int64_t latencyMs = 0,
              bool isSyncing = false, std::string chainId = "", bool isOnline = false,
              bool isHealthy = false, bool isChecking = false);

    const std::string& url() const { return url_; }
    const std::string& label() const { return label_; }
    bool proxyMode() const { return proxyMode_; }
    std::int64_t latencyMs() const { return latencyMs_; }
    bool isSyncing() const { return isSyncing_; }
    const std::string& chainId() const { return chainId_; }
    bool isOnline() const { return isOnline_; }
    bool isHealthy() const { return isHealthy_; }
    bool isChecking() const { return isChecking_; }

    // url, label and proxyMode always stay.
    NodeModel copyWith(bool isChecking, NodeChanges changes = {}) const;

    // The eight stored members: url, label, proxyMode, latencyMs, isSyncing, chainId, isOnline,
    // isHealthy, in this order.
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
};

}  // namespace lirma

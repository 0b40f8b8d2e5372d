#pragma once

// The wallet's signed transactions that have not settled, in the box "pending_transactions", one
// record per transaction under its hash. Reads are immediate; writes are on disk (WAL, fsync on
// commit) when they return, so a record written before a broadcast survives a kill during it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/models/pending_tx_model.h"

namespace lirma {

class Box;
class BoxStore;

class PendingTxRepository {
public:
    static constexpr const char* kBoxName = "pending_transactions";

    // Opens the box at once. Without a store (tests of the holders alone) the records live in
    // memory only.
    explicit PendingTxRepository(std::shared_ptr<BoxStore> store);

    // Every record, oldest signature first (by signer, then sequence, within one moment). A
    // record that does not decode is skipped and logged: it cannot be followed, and refusing to
    // start over it would hide every other one.
    std::vector<PendingTxModel> all() const;
    std::optional<PendingTxModel> find(const std::string& hash) const;

    // Both throw LirmaException when the store refuses the write.
    void put(const PendingTxModel& record);
    void remove(const std::string& hash);

private:
    std::shared_ptr<Box> box_;
    std::vector<PendingTxModel> memory_;
};

}  // namespace lirma

#pragma once

// The wallet's signed transactions that have not settled, in the box "pending_transactions", one
// record per transaction under its hash. Reads are immediate; a write is committed to the
// database's log when it returns (WAL, synchronous=NORMAL), so a record written before a
// broadcast survives a kill or a crash of the app during it; a power cut may take the newest.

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

    // Readies the next put (a transaction is about to be signed); never fails.
    void warm();
    // Both throw LirmaException when the store refuses the write.
    void put(const PendingTxModel& record);
    void remove(const std::string& hash);

private:
    std::shared_ptr<Box> box_;
    std::vector<PendingTxModel> memory_;
};

}  // namespace lirma

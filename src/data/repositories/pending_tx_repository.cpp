/*
 * Keeps transaction records as JSON text under their hash in a box, or as plain objects in a
 * vector when there is no box; a null `box_` selects the vector. With a box, nothing decoded is
 * kept between calls: `all()` reads and decodes the records anew, and `find()` searches that
 * result. Calling `warm()` before `put()` is optional, since its store failures are only logged.
 */
#include "data/repositories/pending_tx_repository.h"

#include <algorithm>

#include "core/errors.h"
#include "core/log_categories.h"
#include "data/repositories/box_store.h"

namespace lirma {

namespace {
// At equal times, address B with sequence 1, A with 7 and A with 6 come out as A6, A7, B1.
void sortRecords(std::vector<PendingTxModel>& records) {
    std::stable_sort(records.begin(), records.end(),
                     [](const PendingTxModel& a, const PendingTxModel& b) {
                         if (a.createdAtMs != b.createdAtMs) return a.createdAtMs < b.createdAtMs;
                         if (a.address != b.address) return a.address < b.address;
                         return a.sequence < b.sequence;
                     });
}
}  // namespace

PendingTxRepository::PendingTxRepository(std::shared_ptr<BoxStore> store) {
    if (store) box_ = store->openBoxNow(kBoxName);
}

std::vector<PendingTxModel> PendingTxRepository::all() const {
    std::vector<PendingTxModel> records;
    if (!box_) {
        records = memory_;
    } else {
        for (const std::string& key : box_->keys()) {
            const std::optional<std::string> value = box_->get(key);
            if (!value) continue;
            try {
                // Only LirmaException skips a record; another exception type ends the whole read.
                records.push_back(PendingTxModel::fromJsonText(*value));
            } catch (const LirmaException& error) {
                qCWarning(lcState)
                    << "A pending transaction record does not decode:" << error.what();
            }
        }
    }
    sortRecords(records);
    return records;
}

// Compares the hash inside the decoded record, not the box key, so an undecodable record looks the
// same as an absent one.
std::optional<PendingTxModel> PendingTxRepository::find(const std::string& hash) const {
    for (const PendingTxModel& record : all()) {
        if (record.hash == hash) return record;
    }
    return std::nullopt;
}

void PendingTxRepository::warm() {
    if (!box_) return;
    try {
        box_->warm();
    } catch (const LirmaException& error) {
        // The put itself will say what is wrong.
        qCWarning(lcState) << "The pending transactions' store could not be readied:"
                           << error.what();
    }
}

void PendingTxRepository::put(const PendingTxModel& record) {
    if (!box_) {
        // The vector has no keys, so dropping the earlier record first keeps one per hash.
        std::erase_if(memory_, [&](const PendingTxModel& r) { return r.hash == record.hash; });
        memory_.push_back(record);
        return;
    }
    // Written on the way to the broadcast: kept through a kill or a crash of the app, without
    // the file sync a power cut would need (which would add most of the write's cost).
    box_->putNow(record.hash, record.toJsonText(), Box::Durability::processExit);
}

void PendingTxRepository::remove(const std::string& hash) {
    if (!box_) {
        // An unknown hash leaves the vector unchanged, without an error.
        std::erase_if(memory_, [&](const PendingTxModel& r) { return r.hash == hash; });
        return;
    }
    // A power cut may undo the newest removal, so the record can reappear at the next start.
    box_->removeNow(hash, Box::Durability::processExit);
}

}  // namespace lirma

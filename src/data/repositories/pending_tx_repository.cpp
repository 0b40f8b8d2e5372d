#include "data/repositories/pending_tx_repository.h"

#include <algorithm>

#include "core/errors.h"
#include "core/log_categories.h"
#include "data/repositories/box_store.h"

namespace lirma {

namespace {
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

std::optional<PendingTxModel> PendingTxRepository::find(const std::string& hash) const {
    for (const PendingTxModel& record : all()) {
        if (record.hash == hash) return record;
    }
    return std::nullopt;
}

void PendingTxRepository::put(const PendingTxModel& record) {
    if (!box_) {
        std::erase_if(memory_, [&](const PendingTxModel& r) { return r.hash == record.hash; });
        memory_.push_back(record);
        return;
    }
    box_->putNow(record.hash, record.toJsonText());
}

void PendingTxRepository::remove(const std::string& hash) {
    if (!box_) {
        std::erase_if(memory_, [&](const PendingTxModel& r) { return r.hash == hash; });
        return;
    }
    box_->removeNow(hash);
}

}  // namespace lirma

/*
 * Builds proposal records from node answers that hold either a list or a single proposal. Both
 * readers hand each JSON object to `ProposalItem::fromJson`, where an absent text becomes empty
 * and an unreadable date stays unset. Only the outer shape of a list can cause an exception; the
 * single reader answers with nothing instead.
 */
#include "data/models/proposal_model.h"

#include <QCoreApplication>

#include "core/errors.h"
#include "data/models/json_read.h"

namespace lirma {

using jsonread::member;
using jsonread::text;

TallyResult TallyResult::fromJson(const Json& json) {
    // A missing, negative or otherwise unreadable count becomes 0, so it looks the same as no
    // votes.
    auto count = [&](std::string_view key) {
        return jsonread::parseAmount(text(json, key)).value_or(0);
    };
    TallyResult tally;
    tally.yesCount = count("yes_count");
    tally.abstainCount = count("abstain_count");
    tally.noCount = count("no_count");
    tally.noWithVetoCount = count("no_with_veto_count");
    return tally;
}

ProposalItem ProposalItem::fromJson(const Json& json) {
    ProposalItem item;
    // Only the first message's type is kept. The `empty` test must come before `front`, which is
    // undefined on an empty array.
    if (const Json* messages = member(json, "messages");
        messages && messages->is_array() && !messages->empty()) {
        item.messageType = text(messages->front(), "@type");
    }
    if (const Json* tally = member(json, "final_tally_result"); tally && tally->is_object()) {
        item.finalTallyResult = TallyResult::fromJson(*tally);
    }
    item.id = text(json, "id");
    item.title = text(json, "title");
    item.summary = text(json, "summary");
    item.status = text(json, "status");
    item.proposer = text(json, "proposer");
    item.votingStartTime = jsonread::parseDateTime(text(json, "voting_start_time"));
    item.votingEndTime = jsonread::parseDateTime(text(json, "voting_end_time"));
    return item;
}

std::vector<ProposalItem> proposalsFromResponse(const Json& answer) {
    const Json* list = member(answer, "proposals");
    // A missing or null list means no proposals; another type is an error.
    if (!list || list->is_null()) return {};
    if (!list->is_array())
        throw LirmaException(
            QCoreApplication::translate("NodeAnswers", "Unexpected proposal answer from the node")
                .toStdString());
    std::vector<ProposalItem> items;
    items.reserve(list->size());
    for (const Json& element : *list) {
        // One element that is not an object discards the whole answer, including the items already
        // read.
        if (!element.is_object())
            throw LirmaException(QCoreApplication::translate(
                                     "NodeAnswers", "Unexpected proposal answer from the node")
                                     .toStdString());
        items.push_back(ProposalItem::fromJson(element));
    }
    return items;
}

std::optional<ProposalItem> proposalFromResponse(const Json& answer) {
    const Json* proposal = member(answer, "proposal");
    if (!proposal || !proposal->is_object()) return std::nullopt;
    return ProposalItem::fromJson(*proposal);
}

}  // namespace lirma

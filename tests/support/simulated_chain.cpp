#include "support/simulated_chain.h"

namespace lirma::test {

SimulatedChain::SimulatedChain(int nodeCount) : nodes_(nodeCount) {
    std::vector<std::string> urls;
    for (const std::string& host : nodes_.hosts()) {
        urls.push_back("http://" + host + ":" + std::to_string(nodes_.port()));
    }
    setParticipantUrls(std::move(urls));
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        nodes_[i].setDefault([this, i](const RecordedRequest& request) {
            const localnet::ChainAnswer answer =
                handle(i, request.method, request.path, request.body);
            if (afterRequest) afterRequest(i, request);
            return FakeResponse::json(answer.body, answer.status);
        });
    }
}

SimulatedChain::~SimulatedChain() = default;

}  // namespace lirma::test

#include <string>

#include "core/errors.h"
#include "core/network/node_model.h"
#include "data/models/wallet_model.h"

using namespace lirma;

// Records read back from the box store: whatever text a damaged file holds decodes to a record
// that writes itself back identically, or fails with the wallet's own error.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        WalletModel wallet = WalletModel::fromJsonText(text);
        if (!(WalletModel::fromJsonText(wallet.toJsonText()) == wallet)) __builtin_trap();
    } catch (const LirmaException&) {
    }
    try {
        NodeModel node = NodeModel::fromJsonText(text);
        if (!(NodeModel::fromJsonText(node.toJsonText()) == node)) __builtin_trap();
    } catch (const LirmaException&) {
    }
    return 0;
}

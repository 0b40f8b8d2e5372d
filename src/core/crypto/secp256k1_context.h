#pragma once

struct secp256k1_context_struct;

namespace lirma {

// The process-wide libsecp256k1 context: created once, randomised against side channels, and
// shared by derivation and signing (creating a context costs far more than a signature).
const secp256k1_context_struct* secp256k1Context();

}  // namespace lirma

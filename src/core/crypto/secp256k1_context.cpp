#include "core/crypto/secp256k1_context.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <secp256k1.h>

#include <array>

namespace lirma {

const secp256k1_context* secp256k1Context() {
    static const secp256k1_context* context = [] {
        secp256k1_context* ctx = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
        std::array<unsigned char, 32> seed{};
        // Randomisation only hardens against side channels: without a random source the context
        // still computes the same keys and signatures, so its outcome is not needed.
        [[maybe_unused]] const bool randomised =
            RAND_bytes(seed.data(), static_cast<int>(seed.size())) == 1 &&
            secp256k1_context_randomize(ctx, seed.data()) == 1;
        OPENSSL_cleanse(seed.data(), seed.size());
        return ctx;
    }();
    return context;
}

}  // namespace lirma

#pragma once

// The local chain's state on disk: one JSON file, replaced atomically (write to a temporary
// file, flush, rename), so a crash leaves either the old state or the new one, never half.

#include <QString>

namespace lirma::localnet {

class Chain;

// Throws LirmaException with the reason when the file cannot be written.
void saveState(const Chain& chain, const QString& path);
// Replaces the chain's state with the file's. Throws LirmaException naming the path and the
// reason when the file cannot be read or does not hold a chain state; the chain is then
// unchanged and the file is left as it is.
void loadState(Chain& chain, const QString& path);

}  // namespace lirma::localnet

#include "support/pseudo_translation.h"

namespace lirma::test {

// The build folder's path is compiled into this one file only (see fixtures.cpp).
QString pseudoTranslationFile() { return QStringLiteral(LIRMA_PSEUDO_QM); }

}  // namespace lirma::test

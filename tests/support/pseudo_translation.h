#pragma once

#include <QString>

namespace lirma::test {

// The pseudo translation the build makes of the committed .ts (tools/pseudo_translate.py): every
// text in brackets with accented letters, "[Šéñð %1]".
QString pseudoTranslationFile();

}  // namespace lirma::test

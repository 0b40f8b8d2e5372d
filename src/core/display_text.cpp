/*
 * Decodes a bounded prefix of the bytes to UTF-16, then walks it by code point, dropping,
 * replacing or copying each one and counting those that reach the output.
 */
#include "core/display_text.h"

#include <QChar>
#include <QString>

namespace lirma {

std::string displayText(std::string_view text, std::size_t maxLength) {
    // A UTF-8 character takes at most 4 bytes, so this bounds the decoding work however long the
    // input is: a limit of 300 reads at most 301 * 4 + 64 = 1268 bytes.
    const QString decoded = QString::fromUtf8(
        text.data(),
        static_cast<qsizetype>(std::min<std::size_t>(text.size(), (maxLength + 1) * 4 + 64)));
    QString out;
    out.reserve(std::min<qsizetype>(decoded.size(), static_cast<qsizetype>(maxLength) + 3));
    std::size_t characters = 0;
    bool cut = false;
    const bool inputCut = text.size() > (maxLength + 1) * 4 + 64;
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        char32_t code = decoded[i].unicode();
        qsizetype width = 1;
        if (decoded[i].isHighSurrogate() && i + 1 < decoded.size() &&
            decoded[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(decoded[i], decoded[i + 1]);
            width = 2;
        }
        const QChar::Category category = QChar::category(code);
        // Skipped before the length check, so format characters neither use up the limit nor cause
        // a "..." when they trail a text of exactly maxLength characters.
        if (category == QChar::Other_Format) {
            i += width - 1;
            continue;
        }
        if (characters == maxLength) {
            cut = true;
            break;
        }
        if (category == QChar::Other_Control && code != '\n' && code != '\t') {
            out += QLatin1Char(' ');
        } else if (QChar::isSurrogate(code) || category == QChar::Other_Surrogate) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += QStringView(decoded).mid(i, width);
        }
        i += width - 1;
        ++characters;
    }
    if (cut || inputCut) out += QLatin1String("...");
    return out.toStdString();
}

}  // namespace lirma

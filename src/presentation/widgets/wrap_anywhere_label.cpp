#include "presentation/widgets/wrap_anywhere_label.h"

namespace lirma {

namespace {

// A label breaks lines only where the text allows it: a zero-width space every few characters
// of a long word gives it the chance.
QString breakable(const QString& value) {
    QString out;
    out.reserve(value.size() + value.size() / 4);
    int run = 0;
    for (QChar ch : value) {
        out += ch;
        run = ch.isSpace() ? 0 : run + 1;
        if (run >= 4) {
            out += QChar(0x200B);
            run = 0;
        }
    }
    return out;
}

}  // namespace

WrapAnywhereLabel::WrapAnywhereLabel(const QString& value, QWidget* parent)
    : QLabel(breakable(value), parent), value_(value) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAccessibleName(value);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

}  // namespace lirma

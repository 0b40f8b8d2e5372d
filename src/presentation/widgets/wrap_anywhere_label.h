#pragma once

#include <QLabel>

namespace lirma {

// A plain-text label for hashes and addresses: long runs without blanks wrap at any character
// instead of overflowing. `value()` is the text exactly as given (the wrapping hints are only
// in what is drawn).
class WrapAnywhereLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString value READ value)
public:
    explicit WrapAnywhereLabel(const QString& value, QWidget* parent = nullptr);
    QString value() const { return value_; }

private:
    QString value_;
};

}  // namespace lirma

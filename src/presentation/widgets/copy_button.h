#pragma once

#include <QTimer>
#include <QToolButton>

namespace lirma {

// A small copy icon: a click puts its text on the clipboard and shows a green check for two
// seconds.
class CopyButton : public QToolButton {
    Q_OBJECT
public:
    explicit CopyButton(const QString& text, QWidget* parent = nullptr);
    bool copied() const { return copied_; }

private:
    void setCopied(bool copied);
    QString text_;
    bool copied_ = false;
    QTimer revert_;
};

}  // namespace lirma

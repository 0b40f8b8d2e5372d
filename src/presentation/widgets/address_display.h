#pragma once

#include <QString>

#include "presentation/widgets/clickable_frame.h"

class QLabel;

namespace lirma {

// An address on one line in a monospace font with a small copy sign. A click copies the whole
// address, shows "Address copied", and empties the clipboard 60 seconds later.
class AddressDisplay : public ClickableFrame {
    Q_OBJECT
public:
    AddressDisplay(const QString& address, bool shorten, QWidget* parent = nullptr);

    static QString displayText(const QString& address, bool shorten);
    QString address() const { return address_; }
    void copy();

    // How long a copied address stays on the clipboard; tests shorten it.
    static int clipboardClearMs;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();
    QString address_;
    QString text_;
    QLabel* label_;
};

}  // namespace lirma

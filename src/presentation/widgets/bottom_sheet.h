#pragma once

#include <QWidget>

class QFrame;
class QVBoxLayout;

namespace lirma {

// A modal sheet rising from the bottom of the window over a dimmed scrim (objectName
// "bottomSheet"). Its content scrolls; a click on the scrim or Escape closes it.
//   auto* sheet = BottomSheet::open(this, tr("Title"));
//   sheet->contentLayout()->addWidget(...);
class BottomSheet : public QWidget {
    Q_OBJECT
public:
    static BottomSheet* open(QWidget* anchor, const QString& title = {});

    QVBoxLayout* contentLayout() const { return content_; }
    void close();

signals:
    void closed();

protected:
    explicit BottomSheet(QWidget* window, const QString& title);
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    QFrame* panel_;
    QVBoxLayout* content_;
    QWidget* inner_ = nullptr;
};

}  // namespace lirma

#pragma once

#include <QWidget>

namespace lirma {

// Centres one child horizontally at most `maxWidth` wide, with an optional margin around the
// centred area; the height follows the child.
class ResponsiveCenter : public QWidget {
    Q_OBJECT
public:
    ResponsiveCenter(QWidget* child, int maxWidth = 600, int margin = 0, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    int maxWidth() const { return maxWidth_; }
    void setMaxWidth(int maxWidth);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int childWidth(int width) const;
    QWidget* child_;
    int maxWidth_;
    int margin_;
};

}  // namespace lirma

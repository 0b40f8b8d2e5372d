#pragma once

#include <QFrame>
#include <functional>

#include "presentation/widgets/clickable_frame.h"
#include "presentation/widgets/icons.h"

class QLabel;
class QHBoxLayout;

namespace lirma {

// One entry of a settings list: a leading icon, a title, an optional subtitle, and a trailing
// part (a chevron, an icon, or any widget). A click or Enter runs its action when it has one.
class SettingsTile : public ClickableFrame {
    Q_OBJECT
public:
    SettingsTile(Icon icon, const QString& title, const QString& subtitle = {},
                 QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    QString subtitle() const;
    void setTrailingIcon(Icon icon);
    void addTrailing(QWidget* widget);
    void setAction(std::function<void()> action);

private:
    QLabel* subtitle_;
    QHBoxLayout* trailing_;
    std::function<void()> action_;
};

}  // namespace lirma

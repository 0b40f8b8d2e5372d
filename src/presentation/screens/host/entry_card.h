#pragma once

#include <QString>

#include "presentation/widgets/clickable_frame.h"
#include "presentation/widgets/icons.h"

namespace lirma {

// A card of the hub: sign, title, subtitle and a trailing mark; a click (or Enter/Space when
// focused) runs the action.
class EntryCard : public ClickableFrame {
    Q_OBJECT
public:
    EntryCard(Icon icon, const QString& title, const QString& subtitle, Icon trailing,
              QWidget* parent = nullptr);
};

}  // namespace lirma

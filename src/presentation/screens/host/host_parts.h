// Pieces the host screens build their pages from: status chips, confirmation rows, dividers and
// notice cards.
#pragma once

#include <QFrame>
#include <QString>
#include <QWidget>

#include "presentation/screens/host/proposal_presentation.h"
#include "presentation/widgets/icons.h"

class QLabel;

namespace lirma {

// A rounded label in the tone's colour on a 10% tint of it.
QLabel* makeStatusChip(const StatusChip& chip, QWidget* parent);

// A small caption above a value; the value may be null (the caption stands alone).
QWidget* makeCaptionRow(const QString& caption, QWidget* value, QWidget* parent);
QWidget* makeCaptionRow(const QString& caption, const QString& value, QWidget* parent,
                        const QString& valueObjectName = {});
QFrame* makeDivider(QWidget* parent);
// A tinted card with a sign and a wrapped message.
QFrame* makeNoticeCard(Icon icon, const QColor& color, const QString& text, QWidget* parent);

}  // namespace lirma

#pragma once

// Colour picking: the shared colour dialog and the colour text it writes into a field.

#include <QColor>
#include <QIcon>
#include <QString>
#include <optional>

class QColorDialog;
class QWidget;

namespace larkspan::ui {

// "#" and six upper-case hexadecimal digits, red, green and blue, each zero-padded.
QString ColourText(const QColor& colour);

// The small image the fourteen colour buttons show (17 x 17).
QIcon ColourButtonIcon();

// The shared colour dialog: Qt's own dialog (its custom colours last for the run), opening on
// black the first time.
QColorDialog* CreateColorDialog(QWidget* parent);

// Opens the dialog modally on the colour chosen in it last. Returns the colour text of the
// chosen colour on OK, the given text unchanged on Cancel; after Cancel the dialog opens on the
// last chosen colour again.
QString PickColor(QColorDialog* dialog, const QString& text);

// Test seam: the next PickColor takes this answer instead of showing the dialog, as if the user
// had picked the colour and pressed OK; std::nullopt or an invalid colour stands for Cancel.
// The answer is used once.
void setNextColor(std::optional<QColor> answer);

} // namespace larkspan::ui

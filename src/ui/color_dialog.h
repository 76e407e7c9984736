#pragma once

#include <QColor>
#include <QColorDialog>
#include <QString>
#include <functional>
#include <optional>

namespace larkspan::ui {

// "#" and six upper-case hexadecimal digits, red, green and blue, each zero-padded.
QString ColourText(const QColor& colour);

// The colour dialog every colour field shares: Qt's own dialog (its custom colours last for the
// run). It opens on the colour the field names, or, when the field names none, on the colour
// chosen in it last (black the first time), titled after the field.
class ColorDialog : public QColorDialog {
public:
    explicit ColorDialog(QWidget* parent);

    // Opens modally for the field called fieldName that holds text. Returns the colour text of
    // the chosen colour on OK, text unchanged on Cancel.
    QString pick(const QString& text, const QString& fieldName = QString());

    // Test seam: the next pick() takes this answer instead of showing the dialog, as if the
    // user had picked the colour and pressed OK; std::nullopt or an invalid colour stands for
    // Cancel. The answer is used once.
    static void setNextColor(std::optional<QColor> answer);
};

// Gives the shared dialog, made when it is first needed: Qt's colour dialog is slow to build
// and most sessions never open it.
using ColorDialogSource = std::function<ColorDialog*()>;

} // namespace larkspan::ui

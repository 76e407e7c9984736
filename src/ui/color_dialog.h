#pragma once

#include <QColor>
#include <QColorDialog>
#include <QString>
#include <optional>

namespace larkspan::ui {

// "#" and six upper-case hexadecimal digits, red, green and blue, each zero-padded.
QString ColourText(const QColor& colour);

// The colour dialog every colour field shares: Qt's own dialog (its custom colours last for the
// run), opening on black the first time and afterwards on the colour chosen in it last.
class ColorDialog : public QColorDialog {
public:
    explicit ColorDialog(QWidget* parent);

    // Opens modally. Returns the colour text of the chosen colour on OK, text unchanged on
    // Cancel; after Cancel the dialog opens on the last chosen colour again.
    QString pick(const QString& text);

    // Test seam: the next pick() takes this answer instead of showing the dialog, as if the
    // user had picked the colour and pressed OK; std::nullopt or an invalid colour stands for
    // Cancel. The answer is used once.
    static void setNextColor(std::optional<QColor> answer);
};

} // namespace larkspan::ui

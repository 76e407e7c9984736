/*
 * Asks for one colour on behalf of a text field and hands back the text to put there. pick() moves
 * the dialog to the colour the field names, takes an answer from the test seam or from the user,
 * and then keeps the new colour or puts the earlier one back. The dialog's current colour thus
 * carries the last choice from call to call.
 */
#include "ui/color_dialog.h"

#include "ui/css_qcolor.h"
#include "ui/next_answer.h"

namespace larkspan::ui {

namespace {

NextAnswer<QColor>& nextColor() {
    static NextAnswer<QColor> instance;
    return instance;
}

} // namespace

// Alpha is dropped: red at half opacity gives #FF0000.
QString ColourText(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    const auto hex = [](int component) {
        return QStringLiteral("%1").arg(component, 2, 16, QLatin1Char('0')).toUpper();
    };
    return QLatin1Char('#') + hex(rgb.red()) + hex(rgb.green()) + hex(rgb.blue());
}

ColorDialog::ColorDialog(QWidget* parent) : QColorDialog(parent) {
    setObjectName(QStringLiteral("ColorDialog1"));
    // Qt's own dialog always shows its custom colours, which it keeps for the whole run.
    setOption(QColorDialog::DontUseNativeDialog);
    setCurrentColor(Qt::black);
}

QString ColorDialog::pick(const QString& text, const QString& fieldName) {
    const QColor last = currentColor();
    if (const std::optional<QColor> named = CssColour(text)) {
        setCurrentColor(*named);
    }
    setWindowTitle(fieldName.isEmpty() ? QStringLiteral("Select Color")
                                       : QStringLiteral("Select Color: %1").arg(fieldName));
    std::optional<QColor> chosen;
    // The outer optional tells whether an answer was armed, the inner one whether it is a colour
    // or Cancel.
    if (std::optional<std::optional<QColor>> answer = nextColor().take()) {
        if (*answer && (*answer)->isValid()) {
            setCurrentColor(**answer);
            chosen = currentColor();
        }
    } else if (exec() == QDialog::Accepted) {
        chosen = selectedColor();
    }
    if (!chosen || !chosen->isValid()) {
        // The dialog may stand on the field's colour by now, which nobody chose in it.
        setCurrentColor(last);
        return text;
    }
    setCurrentColor(*chosen);
    return ColourText(*chosen);
}

void ColorDialog::setNextColor(std::optional<QColor> answer) {
    nextColor().arm(std::move(answer));
}

} // namespace larkspan::ui

#pragma once

#include "ui/color_dialog.h"

#include <QColor>
#include <QLineEdit>
#include <optional>

class QPushButton;

namespace larkspan::ui {

// The colour text names as CSS reads it: #RGB, #RRGGBB or a colour keyword, blanks around it
// ignored; nullopt for any other text.
std::optional<QColor> CssColour(const QString& text);

// A text field holding a CSS colour, with the small image button that picks the colour in the
// shared colour dialog. The button shows the colour the field names, or four coloured squares
// while the text names none. The button is made in the field's parent, so that the two can be
// placed and put in keyboard order apart.
class ColorField : public QLineEdit {
    Q_OBJECT

public:
    ColorField(const QString& text, ColorDialogSource dialog, QWidget* parent);

    QPushButton* button() const { return button_; }
    // What the field is called on its page; the colour dialog's title names it.
    void setFieldName(const QString& name) { fieldName_ = name; }

signals:
    // The button was pressed and the dialog closed: the field holds the chosen colour, or its
    // earlier text after Cancel. Writing the text is no typing: no key event is raised.
    void picked();

private:
    void pick();
    void showSwatch();

    ColorDialogSource dialog_;
    QPushButton* button_;
    QString fieldName_;
};

} // namespace larkspan::ui

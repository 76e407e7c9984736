#pragma once

#include "ui/color_dialog.h"

#include <QLineEdit>

class QPushButton;

namespace larkspan::ui {

// A text field holding a CSS colour, with the small image button that picks the colour in the
// shared colour dialog. The button shows the colour the field names (a translucent one over a
// checkerboard), or four coloured squares while the text names none: every text the checks
// take for a colour shows as one. The button is made in the field's parent, so that the two can be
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

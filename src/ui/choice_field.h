#pragma once

#include <QComboBox>

class QFocusEvent;
class QKeyEvent;

namespace larkspan::ui {

// An editable drop-down whose text is the value: free text offered with a list of choices.
// Nothing typed is completed or added to the list. Only choosing an entry from its list (or
// stepping through the entries with the arrow keys or the wheel) is a choice: QComboBox also
// reports an activation when Return is pressed in its field or the field loses the focus while
// its text equals an entry, and those are typing (see raisesNoChoice()).
class ChoiceField : public QComboBox {
public:
    // Offers choices, shows entry itemIndex (-1 for none), then holds text.
    ChoiceField(const QStringList& choices, int itemIndex, const QString& text, QWidget* parent);

    // True while a key press is being handled by the drop-down itself.
    bool handlingKey() const { return handlingKey_; }
    // True while Return or Enter or a change of focus is being handled: an activation raised
    // now is no choice.
    bool raisesNoChoice() const { return typing_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool handlingKey_ = false;
    bool typing_ = false;
};

} // namespace larkspan::ui

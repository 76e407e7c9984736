#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TForm1;

// The modal item dialog "Item Info": one item's caption and link. Created once, hidden, by the
// main window; New opens it in add mode, Edit in edit mode.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(TForm1* owner);

    QLineEdit* LabeledEdit1 = nullptr; // "Item (Caption):"
    QLineEdit* LabeledEdit2 = nullptr; // "Link:"
    QLabel* LabeledEdit1Label = nullptr;
    QLabel* LabeledEdit2Label = nullptr;
    QPushButton* BitBtn2 = nullptr; // "Cancel", Esc
    QPushButton* BitBtn5 = nullptr; // "OK", default button

    // True while the dialog was opened by New, false while opened by Edit; set by the main
    // window right before it opens the dialog.
    bool addMode = false;

    // A field's text as one line of an item: every CR LF, CR or LF becomes one blank, and NUL
    // characters are dropped, so that each generated line stays one line.
    static QString AsItemText(const QString& text);

public slots:
    void BitBtn5Click(); // OK

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    TForm1* owner_;
};

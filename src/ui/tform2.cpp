/*
 * Builds the item dialog, fills its two fields on each opening and writes them back to the owner's
 * item list on OK. The same dialog object serves adding and editing, so addMode must be set before
 * it is shown: FormShow uses it to choose the starting texts, and BitBtn5Click to choose between
 * appending and replacing. Cancel goes straight to reject and leaves the list untouched. The
 * edited item is the list's current one, looked up again on OK.
 */
#include "ui/tform2.h"

#include "ui/layout_support.h"
#include "ui/tform1.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace {

template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TForm2::TForm2(TForm1* owner)
    : QDialog(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      owner_(owner) {
    setObjectName(QStringLiteral("ItemDialog"));
    setWindowTitle(QStringLiteral("Item Info"));
    setFont(larkspan::ui::windowFont());
    setModal(true);
    setFixedSize(396, 169);

    // A labelled edit: its caption stands directly above the field.
    auto labelledEdit = [this](const char* name, const char* labelName, const QString& caption,
                               int top, QLabel*& label) {
        auto* edit = named(new QLineEdit(this), name);
        edit->setGeometry(8, top, 373, 21);
        label = named(new QLabel(caption, this), labelName);
        label->adjustSize();
        // The label's height is known only after adjustSize. With top 31 and a height of 15, the
        // label lands at y = 13 and leaves a gap of 3 above the field.
        label->move(8, top - label->height() - 3);
        label->setBuddy(edit);
        return edit;
    };
    LabeledEdit1 = labelledEdit("LabeledEdit1", "LabeledEdit1Label",
                                QStringLiteral("Item (Caption):"), 31, LabeledEdit1Label);
    LabeledEdit2 = labelledEdit("LabeledEdit2", "LabeledEdit2Label", QStringLiteral("Link:"), 83,
                                LabeledEdit2Label);

    BitBtn2 = named(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                    QStringLiteral("Cancel"), this),
                    "BitBtn2");
    BitBtn2->setGeometry(8, 124, 86, 25);
    // Keeps Cancel from taking over as the default button when it gets the focus.
    BitBtn2->setAutoDefault(false);
    BitBtn5 = named(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                                    QStringLiteral("OK"), this),
                    "BitBtn5");
    BitBtn5->setGeometry(295, 124, 86, 25);
    BitBtn5->setDefault(true);

    setTabOrder(LabeledEdit1, LabeledEdit2);
    setTabOrder(LabeledEdit2, BitBtn2);
    setTabOrder(BitBtn2, BitBtn5);

    // Esc runs QDialog::reject, which closes the dialog like Cancel does.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm2::BitBtn5Click);
}

QString TForm2::AsItemText(const QString& text) {
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            // The length check covers a CR as the last character. Skipping the LF makes the pair
            // one blank, so "a", CR, LF, LF, "b" gives two blanks: one for the pair and one for
            // the single LF.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
            line.append(QLatin1Char(' '));
        } else if (c == QLatin1Char('\n')) {
            line.append(QLatin1Char(' '));
        } else if (!c.isNull()) {
            line.append(c);
        }
    }
    return line;
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored. Filling the fields then would overwrite what the user has typed.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TForm2::FormShow() {
    if (addMode) {
        // The fields still hold the texts of the last opening, so both are set anew.
        LabeledEdit2->clear();
        LabeledEdit1->setText(QStringLiteral("[new item]"));
    } else {
        const larkspan::MenuItemList& items = owner_->items_;
        const int current = items.currentIndex();
        if (current >= 0) {
            const larkspan::MenuItem& item = items.ItemAt(current);
            LabeledEdit1->setText(QString::fromStdString(item.caption));
            LabeledEdit2->setText(QString::fromStdString(item.link));
        }
    }
    LabeledEdit1->selectAll();
    LabeledEdit1->setFocus(Qt::OtherFocusReason);
}

void TForm2::BitBtn5Click() {
    larkspan::MenuItem item{AsItemText(LabeledEdit1->text()).toStdString(),
                            AsItemText(LabeledEdit2->text()).toStdString()};
    larkspan::MenuItemList& items = owner_->items_;
    if (addMode) {
        items.Append(std::move(item));
        // The new item is the last one: after a fourth is appended, index 3 becomes current. This
        // comes before refreshListBox, which ends by selecting the current item's row.
        items.setCurrentIndex(items.Count() - 1);
        owner_->refreshListBox();
        // The refresh selects the row with the list's handler muted, so the buttons have to be
        // brought up by this call.
        owner_->ListBox1Click();
    } else {
        const int current = items.currentIndex();
        if (current >= 0) {
            items.ReplaceAt(current, std::move(item));
            owner_->refreshListBox();
        }
    }
    accept();
}

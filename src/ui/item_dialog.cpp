/*
 * Asks for an item's caption and link in a fixed-size modal form. newItem() and editItem() both go
 * through ask(), which first looks for an answer armed by setNextItem() and otherwise fills the
 * fields and runs the dialog. Accepted texts pass through asItemText() on either path, and the
 * rest of the item, such as its level, comes back as it was given.
 */
#include "ui/item_dialog.h"

#include "ui/layout_support.h"
#include "ui/next_answer.h"
#include "ui/object_names.h"
#include "ui/standard_icon.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <utility>

namespace larkspan::ui {

namespace {

// One slot for all dialogs, created on first use, so an answer can be armed before a dialog
// exists.
NextAnswer<MenuItem>& nextItem() {
    static NextAnswer<MenuItem> instance;
    return instance;
}

} // namespace

ItemDialog::ItemDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ItemDialog"));
    setWindowTitle(QStringLiteral("Item Info"));
    setFont(windowFont());
    setModal(true);
    setFixedSize(396, 169);

    // A field with its caption directly above it.
    const auto labelledEdit = [this](const char* name, const QString& caption, int top) {
        auto* edit = named(new QLineEdit(this), name);
        edit->setGeometry(8, top, 373, 21);
        auto* label =
            named(new QLabel(caption, this), QLatin1String(name) + QStringLiteral("Label"));
        // The label needs its final size first, because its height decides where it goes: 15 high
        // above a field at 31, it lands at 13.
        label->adjustSize();
        label->move(8, top - label->height() - 3);
        label->setBuddy(edit);
        return edit;
    };
    caption_ = labelledEdit("LabeledEdit1", QStringLiteral("Item (Caption):"), 31);
    link_ = labelledEdit("LabeledEdit2", QStringLiteral("Link:"), 83);
    caption_->setAccessibleName(QStringLiteral("Item caption"));
    link_->setAccessibleName(QStringLiteral("Link"));

    auto* cancel = named(new QPushButton(StandardIcon(QStyle::SP_DialogCancelButton),
                                         QStringLiteral("Cancel"), this),
                         "BitBtn2");
    cancel->setGeometry(8, 124, 86, 25);
    // Keeps Cancel from becoming the default button when it gets the focus, so Enter still means
    // OK.
    cancel->setAutoDefault(false);
    auto* ok =
        named(new QPushButton(StandardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this),
              "BitBtn5");
    ok->setGeometry(295, 124, 86, 25);
    ok->setDefault(true);

    setTabOrder(caption_, link_);
    setTabOrder(link_, cancel);
    setTabOrder(cancel, ok);

    // Esc runs QDialog::reject, which closes the dialog like Cancel does.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

std::optional<MenuItem> ItemDialog::newItem() {
    return ask(MenuItem{"[new item]", ""});
}

std::optional<MenuItem> ItemDialog::editItem(const MenuItem& item) {
    return ask(item);
}

void ItemDialog::setNextItem(std::optional<MenuItem> item) {
    nextItem().arm(std::move(item));
}

std::optional<MenuItem> ItemDialog::ask(MenuItem item) {
    // The outer optional tells whether an answer was armed, the inner one whether it is an item or
    // stands for Cancel.
    if (std::optional<std::optional<MenuItem>> answer = nextItem().take()) {
        if (*answer) {
            item.caption = asItemText(QString::fromStdString((*answer)->caption)).toStdString();
            item.link = asItemText(QString::fromStdString((*answer)->link)).toStdString();
        }
        return *answer ? std::optional<MenuItem>(std::move(item)) : std::nullopt;
    }
    // The fields keep their text between runs, so both are filled anew each time.
    caption_->setText(QString::fromStdString(item.caption));
    link_->setText(QString::fromStdString(item.link));
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    item.caption = asItemText(caption_->text()).toStdString();
    item.link = asItemText(link_->text()).toStdString();
    return item;
}

// For example, "a", CR, LF, "b", LF, "c" becomes "a b c". An empty text stays empty.
QString ItemDialog::asItemText(const QString& text) {
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            // Steps over the LF of a CR LF pair, which would otherwise add a second blank.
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

void ItemDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as after restoring a minimised window;
    // the user's selection and focus are then left alone.
    if (!event->spontaneous()) {
        caption_->selectAll();
        caption_->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace larkspan::ui

#include "ui/code_pages.h"

#include "generator/page_file.h"
#include "ui/message_boxes.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <exception>

namespace larkspan::ui {

namespace {

template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The text a rebuild put into a view, kept as bytes so that an unedited view saves exactly it.
constexpr const char* kShownText = "larkspanShownText";

// The name last chosen in the save dialog.
constexpr const char* kChosenName = "larkspanChosenName";

// The document revision right after SetViewText; any later change of the document, by the
// user or by code, moves the revision on.
constexpr const char* kShownRevision = "larkspanShownRevision";

// True while the view holds exactly the text SetViewText put there (false before the first).
bool showsSetText(const QPlainTextEdit* view) {
    const QVariant revision = view->property(kShownRevision);
    return revision.isValid() && revision.toInt() == view->document()->revision();
}

struct NextFileName {
    bool armed = false;
    std::optional<QString> name;
};

NextFileName& nextFileName() {
    static NextFileName instance;
    return instance;
}

// Two overlapping pages, 16 x 16.
QIcon copyIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x50, 0x50, 0x50));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 1, 9, 11);
    painter.drawRect(5, 4, 9, 11);
    painter.setPen(QColor(0x90, 0x90, 0xB0));
    for (int y = 7; y <= 12; y += 2) {
        painter.drawLine(7, y, 12, y);
    }
    painter.end();
    return QIcon(pixmap);
}

QPlainTextEdit* codeView(QGroupBox* group, const char* name) {
    auto* view = named(new QPlainTextEdit(group), name);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setTabChangesFocus(true);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* fill = new QVBoxLayout(group);
    fill->setContentsMargins(4, 2, 4, 4);
    fill->addWidget(view);
    return view;
}

QGroupBox* codeGroup(QWidget* page, const char* name, const char* caption) {
    return named(new QGroupBox(QLatin1String(caption), page), name);
}

// A button bar holding Copy and Save at its right-hand side, Copy to the left of Save.
QFrame* buttonBar(QWidget* page, const char* name, int height, const char* copyName,
                  const char* saveName, QPushButton*& copy, QPushButton*& save) {
    auto* bar = named(new QFrame(page), name);
    bar->setFixedHeight(height);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 8, 0);
    row->addStretch(1);
    copy = named(new QPushButton(copyIcon(), QStringLiteral("Copy to Clipboard"), bar), copyName);
    save = named(new QPushButton(page->style()->standardIcon(QStyle::SP_DialogSaveButton),
                                 QStringLiteral("Save to File"), bar),
                 saveName);
    for (QPushButton* button : {copy, save}) {
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(135, 25);
        row->addWidget(button);
    }
    return bar;
}

} // namespace

CodePages BuildCodePages(QWidget* menuCodePage, QWidget* filePage) {
    CodePages p;

    auto* column = new QVBoxLayout(menuCodePage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    p.GroupBox3 = codeGroup(menuCodePage, "GroupBox3",
                            " CSS/JS Code (to be plased between <HEAD> and </HEAD> tags): ");
    p.GroupBox3->setFixedHeight(95);
    p.Memo1 = codeView(p.GroupBox3, "Memo1");
    p.Panel5 =
        buttonBar(menuCodePage, "Panel5", 41, "BitBtn13", "BitBtn14", p.BitBtn13, p.BitBtn14);
    p.GroupBox4 = codeGroup(menuCodePage, "GroupBox4",
                            " Menu Code (to be placed between <BODY> and </BODY>):");
    p.GroupBox4->setFixedHeight(90);
    p.Memo2 = codeView(p.GroupBox4, "Memo2");
    p.Panel4 =
        buttonBar(menuCodePage, "Panel4", 37, "BitBtn16", "BitBtn15", p.BitBtn16, p.BitBtn15);
    column->addWidget(p.GroupBox3);
    column->addWidget(p.Panel5);
    column->addWidget(p.GroupBox4);
    column->addWidget(p.Panel4);
    column->addStretch(1);

    auto* fileColumn = new QVBoxLayout(filePage);
    fileColumn->setContentsMargins(0, 0, 0, 0);
    fileColumn->setSpacing(0);
    p.GroupBox5 = codeGroup(filePage, "GroupBox5", " New XHTML File: ");
    p.Memo3 = codeView(p.GroupBox5, "Memo3");
    p.Panel6 = buttonBar(filePage, "Panel6", 37, "BitBtn17", "BitBtn18", p.BitBtn17, p.BitBtn18);
    fileColumn->addWidget(p.GroupBox5, 1);
    fileColumn->addWidget(p.Panel6);

    // Keyboard order: each view, then its bar; Copy first in Panel5 and Panel6, Save first in
    // Panel4.
    QWidget::setTabOrder(p.Memo1, p.BitBtn13);
    QWidget::setTabOrder(p.BitBtn13, p.BitBtn14);
    QWidget::setTabOrder(p.BitBtn14, p.Memo2);
    QWidget::setTabOrder(p.Memo2, p.BitBtn15);
    QWidget::setTabOrder(p.BitBtn15, p.BitBtn16);
    QWidget::setTabOrder(p.Memo3, p.BitBtn17);
    QWidget::setTabOrder(p.BitBtn17, p.BitBtn18);
    return p;
}

void SetViewText(QPlainTextEdit* view, const std::string& text) {
    // A view that still shows exactly this text is left as it is: refilling a long document is
    // the dearest part of a rebuild, and often only the head code changes.
    if (showsSetText(view) && view->property(kShownText).toByteArray() == QByteArrayView(text)) {
        return;
    }
    QString plain = QString::fromStdString(text);
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Nothing is painted while the document is refilled; setPlainText keeps no undo history.
    const bool updates = view->updatesEnabled();
    view->setUpdatesEnabled(false);
    view->setPlainText(plain);
    view->document()->setModified(false);
    view->setUpdatesEnabled(updates);
    view->setProperty(kShownText, QByteArray::fromStdString(text));
    view->setProperty(kShownRevision, view->document()->revision());
}

std::string ViewBytes(const QPlainTextEdit* view) {
    if (showsSetText(view)) {
        return view->property(kShownText).toByteArray().toStdString();
    }
    const QTextDocument* document = view->document();
    std::string bytes;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin()) {
            bytes += "\r\n";
        }
        bytes += block.text().toStdString();
    }
    return bytes;
}

void CopyView(QPlainTextEdit* view) {
    view->selectAll();
    // The clipboard gets the same bytes a Save writes: CR LF after every line, as generated.
    QGuiApplication::clipboard()->setText(QString::fromStdString(ViewBytes(view)));
}

QStringList SaveFilters() {
    return {QStringLiteral("HTML Files (*.html *.htm)"), QStringLiteral("CSS Files (*.css)"),
            QStringLiteral("All Files (*.*)")};
}

QFileDialog* CreateSaveDialog(QWidget* parent) {
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("SaveDialog1"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(SaveFilters());
    dialog->setDefaultSuffix(QStringLiteral("html"));
    // Asking before a file is replaced is the dialog's default; it is stated here on purpose.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog->setOption(QFileDialog::ReadOnly, false);
    dialog->setSizeGripEnabled(true);
    return dialog;
}

std::optional<QString> ChooseSaveFile(QFileDialog* dialog, int filterIndex,
                                      const QString& defaultSuffix) {
    const QStringList filters = SaveFilters();
    dialog->selectNameFilter(filters.value(filterIndex - 1, filters.first()));
    dialog->setDefaultSuffix(defaultSuffix);
    // Qt's dialog gives the proposed name the new filter's ending; the name last chosen is
    // proposed exactly as it was instead.
    const QString remembered = dialog->property(kChosenName).toString();
    if (!remembered.isEmpty()) {
        dialog->selectFile(remembered);
    }

    std::optional<QString> chosen;
    if (nextFileName().armed) {
        chosen = std::move(nextFileName().name);
        nextFileName() = {};
        if (chosen && QFileInfo(*chosen).suffix().isEmpty() && !defaultSuffix.isEmpty()) {
            *chosen += QLatin1Char('.') + defaultSuffix;
        }
    } else if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        chosen = dialog->selectedFiles().constFirst();
    }
    if (chosen) {
        // The next Save proposes this name again, whichever view it saves.
        dialog->setProperty(kChosenName, *chosen);
        dialog->selectFile(*chosen);
    }
    return chosen;
}

void SaveView(QWidget* parent, const QPlainTextEdit* view, const QString& path) {
    try {
        WriteFileAtomically(QFile::encodeName(path).toStdString(), ViewBytes(view));
    } catch (const std::exception& error) {
        ShowErrorReport(parent, QString::fromLocal8Bit(error.what()));
    }
}

void setNextFileName(std::optional<QString> name) {
    nextFileName() = {true, std::move(name)};
}

} // namespace larkspan::ui

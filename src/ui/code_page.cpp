/*
 * Lays out generated code in three editable views on two tabbed sheets and lets the user copy or
 * save what they hold. The constructor builds views and button bars with shared helpers, then sets
 * the keyboard order, the accessible texts and the button connections. Code comes in through
 * showCode, offerCode or showNoCode, which pass text to the views and then refresh the captions.
 * It goes out through the copy slots, or through save, which asks for a path and writes the view's
 * bytes. The views hold the text and its edits; the page itself keeps no copy.
 */
#include "ui/code_page.h"

#include "files/whole_file_writer.h"
#include "ui/code_view.h"
#include "ui/message_boxes.h"
#include "ui/object_names.h"
#include "ui/standard_icon.h"

#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

namespace larkspan::ui {

namespace {

// Two overlapping pages, 16 x 16.
QIcon copyIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x50, 0x50, 0x50));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 1, 9, 11);
    // Drawn second, so its white fill hides the corner of the first page. With a one-pixel pen the
    // outline reaches x = 5 + 9 = 14 and y = 4 + 11 = 15, the last row of the pixmap.
    painter.drawRect(5, 4, 9, 11);
    painter.setPen(QColor(0x90, 0x90, 0xB0));
    // Gives three text lines, at y = 7, 9 and 11, inside the front page.
    for (int y = 7; y <= 12; y += 2) {
        painter.drawLine(7, y, 12, y);
    }
    // The painter has to let go of the pixmap before the icon takes its copy.
    painter.end();
    return QIcon(pixmap);
}

// Names a code view and says what its buttons copy and save; the buttons keep their captions
// as names.
void describeView(CodeView* view, QPushButton* copy, QPushButton* save, const QString& name) {
    // The name serves twice: "Head code" names the view, and in lower case it completes "Copies
    // the head code to the clipboard".
    view->setAccessibleName(name);
    const QString what = name.toLower();
    copy->setAccessibleDescription(QStringLiteral("Copies the %1 to the clipboard").arg(what));
    save->setAccessibleDescription(QStringLiteral("Saves the %1 to a file").arg(what));
}

QVBoxLayout* column(QWidget* sheet) {
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// A column inside a scroll area that fills sheet: where the sheet is shorter than its controls
// need, it scrolls instead of laying them over one another.
QVBoxLayout* scrollingColumn(QWidget* sheet) {
    // The names derive from the sheet's, so the sheet must be named first: "TabSheet6" gives
    // "TabSheet6Scroll" and "TabSheet6Content".
    auto* scroll = named(new QScrollArea(sheet), sheet->objectName() + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content grow with the viewport, so stretches in the returned layout have spare
    // height to share; scrolling starts when the viewport is smaller than the content's minimum
    // size.
    scroll->setWidgetResizable(true);
    // Keeps the scroll area itself from being a stop in the keyboard order.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = named(new QWidget, sheet->objectName() + QStringLiteral("Content"));
    // The content gets its layout before setWidget, as QScrollArea requires for widgets added to
    // that layout later to show up.
    QVBoxLayout* layout = column(content);
    scroll->setWidget(content);
    column(sheet)->addWidget(scroll);
    return layout;
}

} // namespace

// The steps depend on one another: a view is named before its bar is built, and the bars exist
// before the keyboard order looks up their Restore buttons.
CodePage::CodePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet5"));
    sheets_ = named(new QTabWidget(this), "PageControl3");
    sheets_->setAccessibleName(QStringLiteral("Code"));
    column(this)->addWidget(sheets_);
    menuCodeSheet_ = named(new QWidget, "TabSheet6");
    auto* fileSheet = named(new QWidget, "TabSheet7");
    sheets_->addTab(menuCodeSheet_, QStringLiteral("Menu Code:"));
    sheets_->addTab(fileSheet, QStringLiteral("XHTML File:"));
    // Beside the sheets' tabs, where it moves none of the page's controls.
    templateName_ = named(new QLabel(sheets_), "CodeTemplateName");
    templateName_->setContentsMargins(0, 0, 6, 0);
    sheets_->setCornerWidget(templateName_, Qt::TopRightCorner);
    // Runs before the views exist, so it sets the label alone; nameTemplate skips views that are
    // still null.
    nameTemplate(QString());

    // Filled in through the reference parameters of addView and addButtonBar; they are needed just
    // for the layout and connections below, apart from pageGroup, which is also kept in a member.
    QGroupBox* headGroup = nullptr;
    QGroupBox* bodyGroup = nullptr;
    QGroupBox* pageGroup = nullptr;
    QPushButton* copyHead = nullptr;
    QPushButton* saveHead = nullptr;
    QPushButton* copyBody = nullptr;
    QPushButton* saveBody = nullptr;
    QPushButton* copyPageButton = nullptr;
    QPushButton* savePageButton = nullptr;

    headCode_ = addView(menuCodeSheet_, "GroupBox3",
                        " CSS/JS Code (to be plased between <HEAD> and </HEAD> tags): ", "Memo1",
                        headGroup);
    headGroup->setFixedHeight(95);
    QFrame* headBar = addButtonBar(menuCodeSheet_, headCode_, "Panel5", 41, "BitBtn13", "BitBtn14",
                                   copyHead, saveHead);
    bodyCode_ =
        addView(menuCodeSheet_, "GroupBox4",
                " Menu Code (to be placed between <BODY> and </BODY>):", "Memo2", bodyGroup);
    bodyGroup->setFixedHeight(90);
    // The Copy button's name comes before the Save button's, so here BitBtn16 is Copy and BitBtn15
    // is Save.
    QFrame* bodyBar = addButtonBar(menuCodeSheet_, bodyCode_, "Panel4", 37, "BitBtn16", "BitBtn15",
                                   copyBody, saveBody);
    // The groups and bars were created as children of the sheet; adding them to this layout moves
    // them into the scroll area's content widget.
    QVBoxLayout* menuCodeColumn = scrollingColumn(menuCodeSheet_);
    menuCodeColumn->addWidget(headGroup);
    menuCodeColumn->addWidget(headBar);
    menuCodeColumn->addWidget(bodyGroup);
    menuCodeColumn->addWidget(bodyBar);
    // Takes the height left over, since both groups and both bars have fixed heights.
    menuCodeColumn->addStretch(1);

    page_ = addView(fileSheet, "GroupBox5", " New XHTML File: ", "Memo3", pageGroup);
    // Kept because namePageKind changes this group's title whenever the kind of page changes.
    pageGroup_ = pageGroup;
    QFrame* pageBar = addButtonBar(fileSheet, page_, "Panel6", 37, "BitBtn17", "BitBtn18",
                                   copyPageButton, savePageButton);
    QVBoxLayout* fileColumn = scrollingColumn(fileSheet);
    // The stretch factor hands the sheet's spare height to the view, while the bar keeps its 37
    // pixels.
    fileColumn->addWidget(pageGroup, 1);
    fileColumn->addWidget(pageBar);

    // Keyboard order: each view, then its bar's Restore, Copy and Save, as they read.
    const auto restoreOf = [this](const CodeView* view) {
        // Finds the button by the name addButtonBar gave it, such as "Memo1Restore"; a change to
        // that suffix has to be made in both places.
        return findChild<QPushButton*>(view->objectName() + QStringLiteral("Restore"));
    };
    // Each call places its second widget right after its first, so the pairs must run in reading
    // order. A hidden Restore button keeps its place in the chain and is passed over until it
    // shows.
    setTabOrder(headCode_, restoreOf(headCode_));
    setTabOrder(restoreOf(headCode_), copyHead);
    setTabOrder(copyHead, saveHead);
    setTabOrder(saveHead, bodyCode_);
    setTabOrder(bodyCode_, restoreOf(bodyCode_));
    setTabOrder(restoreOf(bodyCode_), copyBody);
    setTabOrder(copyBody, saveBody);
    setTabOrder(page_, restoreOf(page_));
    setTabOrder(restoreOf(page_), copyPageButton);
    setTabOrder(copyPageButton, savePageButton);

    describeView(headCode_, copyHead, saveHead, QStringLiteral("Head code"));
    describeView(bodyCode_, copyBody, saveBody, QStringLiteral("Body code"));
    describeView(page_, copyPageButton, savePageButton, QStringLiteral("Whole page"));

    connect(copyHead, &QPushButton::clicked, this, &CodePage::copyHeadCode);
    connect(saveHead, &QPushButton::clicked, this, &CodePage::saveHeadCode);
    connect(copyBody, &QPushButton::clicked, this, &CodePage::copyBodyCode);
    connect(saveBody, &QPushButton::clicked, this, &CodePage::saveBodyCode);
    connect(copyPageButton, &QPushButton::clicked, this, &CodePage::copyPage);
    connect(savePageButton, &QPushButton::clicked, this, &CodePage::savePage);
}

// Returns the view and hands back its group through the reference, because the caller still has to
// size the group and place it in a layout.
CodeView* CodePage::addView(QWidget* sheet, const char* groupName, const char* title,
                            const char* viewName, QGroupBox*& group) {
    group = named(new QGroupBox(QLatin1String(title), sheet), groupName);
    auto* view = named(new CodeView(group), viewName);
    auto* fill = new QVBoxLayout(group);
    fill->setContentsMargins(4, 2, 4, 4);
    fill->addWidget(view);
    return view;
}

QFrame* CodePage::addButtonBar(QWidget* sheet, CodeView* view, const char* barName, int height,
                               const char* copyName, const char* saveName, QPushButton*& copy,
                               QPushButton*& save) {
    auto* bar = named(new QFrame(sheet), barName);
    bar->setFixedHeight(height);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 8, 0);

    // The notice and the Restore button are named after the view, so the view must already have
    // its object name.
    const QString viewName = view->objectName();
    auto* notice = named(new QLabel(QStringLiteral("Edited by hand"), bar),
                         viewName + QStringLiteral("EditedNotice"));
    auto* restore = named(new QPushButton(QStringLiteral("Restore Generated Code"), bar),
                          viewName + QStringLiteral("Restore"));
    restore->setFixedHeight(25);
    row->addWidget(notice);
    row->addWidget(restore);
    row->addStretch(1);
    // Both start hidden, matching a view without edits; from then on editedByHandChanged alone
    // shows or hides them.
    notice->hide();
    restore->hide();
    // With bar as the context object the connection ends when the bar is destroyed, so the lambda
    // cannot run on its deleted children.
    connect(view, &CodeView::editedByHandChanged, bar, [notice, restore](bool edited) {
        notice->setVisible(edited);
        restore->setVisible(edited);
    });
    connect(restore, &QPushButton::clicked, view, [view] {
        view->restoreGeneratedCode();
        // The clicked button hides once the view reports that it is no longer edited, so the focus
        // is moved to the view rather than left to chance.
        view->setFocus();
    });
    copy = named(new QPushButton(copyIcon(), QStringLiteral("Copy to Clipboard"), bar), copyName);
    save = named(new QPushButton(StandardIcon(QStyle::SP_DialogSaveButton),
                                 QStringLiteral("Save to File"), bar),
                 saveName);
    for (QPushButton* button : {copy, save}) {
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(135, 25);
        row->addWidget(button);
    }
    return bar;
}

void CodePage::showCode(const GeneratedCode& code, const QString& templateTitle) {
    headCode_->showCode(LinesToText(code.headCode));
    bodyCode_->showCode(LinesToText(code.bodyCode));
    page_->showCode(LinesToText(code.page));
    nameTemplate(templateTitle);
    // The captions follow the code's own first line, not the template's title.
    namePageKind(IsHtml5Page(code));
}

void CodePage::offerCode(const GeneratedCode& code, const QString& templateTitle) {
    headCode_->offerCode(LinesToText(code.headCode));
    bodyCode_->offerCode(LinesToText(code.bodyCode));
    page_->offerCode(LinesToText(code.page));
    // The template name and the captions describe the code offered, even where a view keeps its
    // edits.
    nameTemplate(templateTitle);
    namePageKind(IsHtml5Page(code));
}

// Empty text goes through showCode rather than offerCode, so hand edits are replaced too, and the
// captions return to their XHTML wording.
void CodePage::showNoCode() {
    for (CodeView* view : {headCode_, bodyCode_, page_}) {
        view->showCode(std::string());
    }
    nameTemplate(QString());
    namePageKind(false);
}

bool CodePage::IsHtml5Page(const GeneratedCode& code) {
    // An XHTML page declares "<!DOCTYPE html PUBLIC ..."; an HTML5 one the bare declaration.
    if (code.page.empty()) {
        // Without a first line there is nothing to test, and front() on an empty list would be
        // undefined.
        return false;
    }
    // The whole first line has to match, ignoring case: "<!doctype html>" counts as HTML5, while a
    // line that goes on with PUBLIC, or has a leading space, does not.
    const std::string_view first = code.page.front();
    return QString::fromUtf8(first.data(), static_cast<qsizetype>(first.size()))
               .compare(QStringLiteral("<!DOCTYPE html>"), Qt::CaseInsensitive) == 0;
}

// Tab 1 is the whole-page sheet because the constructor adds it second; inserting or reordering
// tabs means changing that index.
void CodePage::namePageKind(bool html5) {
    // The XHTML templates keep their own captions; an HTML5 page is no XHTML file.
    sheets_->setTabText(1, html5 ? QStringLiteral("HTML Page:") : QStringLiteral("XHTML File:"));
    pageGroup_->setTitle(html5 ? QStringLiteral(" New HTML Page: ")
                               : QStringLiteral(" New XHTML File: "));
}

// A title such as "Blue" becomes "Blue code". The same text describes all three views, so a screen
// reader can tell which template the focused view belongs to.
void CodePage::nameTemplate(const QString& templateTitle) {
    const QString text = templateTitle.isEmpty() ? QStringLiteral("No template chosen yet")
                                                 : templateTitle + QStringLiteral(" code");
    templateName_->setText(text);
    templateName_->setAccessibleName(text);
    for (CodeView* view : {headCode_, bodyCode_, page_}) {
        if (view != nullptr) {
            view->setAccessibleDescription(text);
        }
    }
}

// Reads the label back, so with no template it returns "No template chosen yet" rather than an
// empty string.
QString CodePage::shownTemplate() const {
    return templateName_->text();
}

void CodePage::showMenuCode() {
    sheets_->setCurrentWidget(menuCodeSheet_);
}

void CodePage::copyHeadCode() {
    headCode_->copyToClipboard();
}

// Head code is offered as a .css file, whereas the body code and the whole page are offered as
// .html.
void CodePage::saveHeadCode() {
    save(headCode_, SaveDialog::Filter::kCss, QStringLiteral("css"));
}

void CodePage::copyBodyCode() {
    bodyCode_->copyToClipboard();
}

void CodePage::saveBodyCode() {
    save(bodyCode_, SaveDialog::Filter::kHtml, QStringLiteral("html"));
}

void CodePage::copyPage() {
    page_->copyToClipboard();
}

void CodePage::savePage() {
    save(page_, SaveDialog::Filter::kHtml, QStringLiteral("html"));
}

void CodePage::save(const CodeView* view, SaveDialog::Filter filter, const QString& defaultSuffix) {
    // Made at the first save: a file dialog costs a good part of the window's start.
    if (saveDialog_ == nullptr) {
        // One dialog serves all three views and stays for later saves; as a child of the page it
        // is deleted with it.
        saveDialog_ = new SaveDialog(this);
    }
    const std::optional<QString> path = saveDialog_->choose(filter, defaultSuffix);
    if (!path) {
        // No path was chosen, so nothing is written and no message appears.
        return;
    }
    try {
        WriteFileAtomically(QFile::encodeName(*path).toStdString(), view->bytes());
    } catch (const std::exception& error) {
        // Failures stop here because save runs from button slots, and an exception must not travel
        // back through Qt's signal delivery.
        ShowErrorReport(this, QString::fromLocal8Bit(error.what()));
    }
}

} // namespace larkspan::ui

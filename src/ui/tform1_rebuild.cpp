// The rebuild operations and what triggers them: the selected-item sequence, the refresh
// notice, the tab-change rule, the File menu's navigation entries, copy and save, colours.

#include "generator/menu_generators.h"
#include "generator/page_file.h"
#include "preview/preview.h"
#include "ui/color_picking.h"
#include "ui/message_boxes.h"
#include "ui/tform1.h"
#include "ui/tform1_pages.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <exception>

namespace {

const QByteArray kRefreshNotice =
    QByteArrayLiteral("<html><body>Click \"Refresh\" to reload...</body></html>");
const QByteArray kBlankPage = QByteArrayLiteral("<html><body></body></html>");

// Refills a selected-item selector with SelectedItemChoices and shows entry k, or no entry when
// k names none of them. Raises no choice. Entries that are already right are left alone, which
// spares rebuilding a long list when only the settings changed.
void refillSelector(QComboBox* selector, const larkspan::MenuItemList& items, int k) {
    const QSignalBlocker quiet(selector);
    const std::vector<std::string> choices = larkspan::SelectedItemChoices(items);
    bool same = selector->count() == static_cast<int>(choices.size());
    for (int i = 0; same && i < selector->count(); ++i) {
        same =
            selector->itemText(i) == QString::fromStdString(choices[static_cast<std::size_t>(i)]);
    }
    if (!same) {
        QStringList entries;
        entries.reserve(static_cast<qsizetype>(choices.size()));
        for (const std::string& choice : choices) {
            entries.push_back(QString::fromStdString(choice));
        }
        selector->clear();
        selector->addItems(entries);
    }
    selector->setCurrentIndex(k >= 0 && k < selector->count() ? k : -1);
}

// Sets the tabs from the program, then runs the tab-change rule exactly once.
void openTabs(TForm1& form, int mainTab, QTabWidget* nested = nullptr, int nestedTab = 0) {
    {
        const QScopedValueRollback quiet(form.Pages->settingTabs, true);
        form.PageControl1->setCurrentIndex(mainTab);
        if (nested != nullptr) {
            nested->setCurrentIndex(nestedTab);
        }
    }
    form.PageControl1Change();
}

// Writes the page file and points the preview at it. A file that cannot be written goes to
// the standard error report; the preview then keeps what it showed.
void writeAndPreview(TForm1& form, const larkspan::Lines& page) {
    try {
        const std::string path = larkspan::WritePreviewFile(page);
        larkspan::preview::ShowPreviewFile(form.WebBrowser1, QFile::decodeName(path.c_str()));
    } catch (const std::exception& error) {
        larkspan::ui::ShowErrorReport(&form, QString::fromLocal8Bit(error.what()));
    }
}

} // namespace

void TForm1::RebuildSimpleMenu() {
    ++Pages->rebuildCount;
    refillSelector(ComboBox1, items_, Pages->horizontal.storedIndex());
    const larkspan::GeneratedCode generated =
        larkspan::GenerateHorizontalMenu(items_, Pages->ReadHorizontalMenuSettings());
    Pages->ShowGeneratedCode(generated);
    writeAndPreview(*this, generated.page);
}

void TForm1::RebuildSimpleVerticalMenu() {
    ++Pages->rebuildCount;
    const larkspan::GeneratedCode generated =
        larkspan::GenerateVerticalMenu(items_, Pages->ReadVerticalMenuSettings());
    Pages->ShowGeneratedCode(generated);
    writeAndPreview(*this, generated.page);
}

void TForm1::RebuildComboBoxMenu() {
    ++Pages->rebuildCount;
    refillSelector(ComboBox22, items_, Pages->comboBox.storedIndex());
    const larkspan::GeneratedCode generated =
        larkspan::GenerateComboBoxMenu(items_, Pages->ReadComboBoxMenuSettings());
    Pages->ShowGeneratedCode(generated);
    writeAndPreview(*this, generated.page);
}

QString TForm1::PickColor(const QString& text) {
    return larkspan::ui::PickColor(ColorDialog1, text);
}

void TForm1::ComboBox1Select(int index) {
    // Writing the text the store already holds changes nothing, so nothing is rebuilt.
    leSelected->setText(QString::number(index));
}

void TForm1::ComboBox22Select(int index) {
    le2Selected->setText(QString::number(index));
}

void TForm1::leSelectedChange() {
    const int k = larkspan::ui::StoredIndex(leSelected);
    if (k >= 0 && k <= items_.Count()) {
        RebuildSimpleMenu();
    }
}

void TForm1::le2SelectedChange() {
    const int k = larkspan::ui::StoredIndex(le2Selected);
    if (k >= 0 && k <= items_.Count()) {
        RebuildComboBoxMenu();
    }
}

void TForm1::LabeledEdit1KeyDown() {
    larkspan::preview::WBLoadHTML(WebBrowser1, kRefreshNotice);
}

void TForm1::PageControl1Change() {
    switch (PageControl1->currentIndex()) {
    case 1:
        if (PageControl2->currentIndex() == 0) {
            RebuildSimpleMenu();
            return;
        }
        break;
    case 2:
        if (PageControl4->currentIndex() == 0) {
            RebuildSimpleVerticalMenu();
            return;
        }
        break;
    case 3:
        RebuildComboBoxMenu();
        return;
    default:
        break;
    }
    larkspan::preview::WBLoadHTML(WebBrowser1, kBlankPage);
}

void TForm1::MenuItems1Click() {
    openTabs(*this, 0);
}

void TForm1::MenuSettings1Click() {
    openTabs(*this, 1, PageControl2, 0);
}

void TForm1::VerticalMenu1Click() {
    openTabs(*this, 2, PageControl4, 0);
}

void TForm1::ComboBoxMenu1Click() {
    openTabs(*this, 3);
}

void TForm1::MenuCode1Click() {
    openTabs(*this, 4, PageControl3, 0);
}

namespace {

void saveView(TForm1& form, QPlainTextEdit* view, int filterIndex, const char* suffix) {
    const std::optional<QString> path =
        larkspan::ui::ChooseSaveFile(form.SaveDialog1, filterIndex, QLatin1String(suffix));
    if (path) {
        larkspan::ui::SaveView(&form, view, *path);
    }
}

} // namespace

void TForm1::BitBtn13Click() {
    larkspan::ui::CopyView(Memo1);
}

void TForm1::BitBtn14Click() {
    saveView(*this, Memo1, 2, "css");
}

void TForm1::BitBtn16Click() {
    larkspan::ui::CopyView(Memo2);
}

void TForm1::BitBtn15Click() {
    saveView(*this, Memo2, 1, "html");
}

void TForm1::BitBtn17Click() {
    larkspan::ui::CopyView(Memo3);
}

void TForm1::BitBtn18Click() {
    saveView(*this, Memo3, 1, "html");
}

#pragma once

// Helpers for the settings-page, code-page, rebuild and colour tests: a shown main window that
// records message boxes instead of showing them, user-like choices in drop-downs, and the bytes
// the rebuilds are expected to write.

#include "files/whole_file_writer.h"
#include "generator/template_registry.h"
#include "ui/code_view.h"
#include "ui/items_page.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/template_page.h"
#include "ui_test_support.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QVector>
#include <initializer_list>
#include <memory>
#include <string>

namespace larkspan::test {

// The main window, shown, with every message box recorded in messages.
struct ShownWindow {
    std::unique_ptr<ui::MainWindow> form = std::make_unique<ui::MainWindow>();
    QVector<ui::ShownMessage> messages;
    // The code views: head code, body code and the whole page. Their texts are read through
    // CodeView::text(), which a hidden view needs to put in a pending text.
    ui::CodeView* headView = find<ui::CodeView>("Memo1");
    ui::CodeView* bodyView = find<ui::CodeView>("Memo2");
    ui::CodeView* pageView = find<ui::CodeView>("Memo3");

    ShownWindow() {
        ui::setMessageHook([this](const ui::ShownMessage& m) { messages.push_back(m); });
        // A settings page makes its controls when first shown or asked for one; these tests
        // reach every page's controls by name from the start.
        for (ui::TemplatePage* page : form->findChildren<ui::TemplatePage*>()) {
            page->fieldControl(page->menuTemplate().fields().front().name);
        }
        form->show();
        (void)QTest::qWaitForWindowExposed(form.get());
    }
    ~ShownWindow() { ui::setMessageHook({}); }
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;

    ui::MainWindow* operator->() const { return form.get(); }

    template <typename W = QWidget> W* find(const QString& name) const {
        return form->findChild<W*>(name);
    }
    template <typename W = QWidget> W* find(const char* name) const {
        return find<W>(QLatin1String(name));
    }
    QTabWidget* tabs() const { return find<QTabWidget>("PageControl1"); }
    // Runs the File menu entry with this objectName.
    void trigger(const char* entry) const { find<QAction>(entry)->trigger(); }
    int rebuilds() const { return form->rebuildCount(); }

    // Appends the items to the window's list, as if New had added them.
    void appendItems(std::initializer_list<MenuItem> items) const {
        MenuItemList list = form->itemsPage()->items();
        for (const MenuItem& item : items) {
            list.Append(item);
        }
        form->itemsPage()->setItems(std::move(list));
    }
};

// Brings page to the front, switching every tab row above it as the user would.
inline void showTabPage(QWidget* page) {
    for (QWidget* w = page; w != nullptr; w = w->parentWidget()) {
        QWidget* stack = w->parentWidget();
        auto* tabs = stack != nullptr ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs != nullptr && tabs->indexOf(w) >= 0) {
            tabs->setCurrentWidget(w);
        }
    }
}

// Chooses entry index of box as the user does: opens the list, moves to the entry and presses
// Return in the list.
inline void chooseEntry(QComboBox* box, int index) {
    box->showPopup();
    QAbstractItemView* view = box->view();
    view->setCurrentIndex(view->model()->index(index, box->modelColumn()));
    QTest::keyClick(view, Qt::Key_Return);
}

inline std::string fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return "<unreadable>";
    }
    return file.readAll().toStdString();
}

// The preview page file of the one window open (each window has its own).
inline QString previewFile() {
    const QList<ui::MainWindow*> windows = [] {
        QList<ui::MainWindow*> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<ui::MainWindow*>(widget)) {
                found << window;
            }
        }
        return found;
    }();
    return windows.size() == 1 ? windows.front()->previewFilePath() : QString();
}

inline std::string viewBytes(ui::CodeView* view) {
    QString text = view->text();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text.toStdString();
}

// The text a settings control holds: a line edit's text or an editable drop-down's field.
inline QString controlText(const QWidget* control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit->text();
    }
    if (const auto* box = qobject_cast<const QComboBox*>(control)) {
        return box->currentText();
    }
    return {};
}

// Which page a test row is about; Blank stands for the rows that rebuild nothing.
enum Template { Horizontal, Vertical, ComboBox, Blank };

inline const MenuTemplate& templateOf(int which) {
    static const char* const ids[] = {"horizontal", "vertical", "combobox"};
    return *FindTemplate(ids[which]);
}

// The settings page which names.
inline ui::TemplatePage* pageOf(const ui::MainWindow& form, int which) {
    return form.templatePage(templateOf(which).id());
}

// The generator's output for the page's current texts and the window's item list.
inline GeneratedCode expected(const ui::MainWindow& form, const MenuTemplate& menuTemplate) {
    return menuTemplate.generate(form.itemsPage()->items(),
                                 form.templatePage(menuTemplate.id())->values());
}
inline GeneratedCode expected(const ui::MainWindow& form, int which) {
    return expected(form, templateOf(which));
}

// The three views hold exactly LinesToText of the generated lists, and the page file the page.
inline bool showsGenerated(const ShownWindow& window, const GeneratedCode& code) {
    return viewBytes(window.headView) == LinesToText(code.headCode) &&
           viewBytes(window.bodyView) == LinesToText(code.bodyCode) &&
           viewBytes(window.pageView) == LinesToText(code.page) &&
           fileBytes(previewFile()) == LinesToText(code.page);
}

} // namespace larkspan::test

// Field values in failure messages.
template <> inline char* QTest::toString(const larkspan::FieldValues& values) {
    QStringList texts;
    for (const std::string& value : values) {
        texts << QLatin1Char('"') + QString::fromStdString(value) + QLatin1Char('"');
    }
    return qstrdup(
        qPrintable(QLatin1Char('{') + texts.join(QStringLiteral(", ")) + QLatin1Char('}')));
}

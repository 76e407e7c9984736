#pragma once

// Helpers for the settings-page, code-page, rebuild and colour tests: a shown main window that
// records message boxes instead of showing them, user-like choices in drop-downs, and the bytes
// the rebuilds are expected to write.

#include "generator/menu_generators.h"
#include "generator/page_file.h"
#include "ui/message_boxes.h"
#include "ui/tform1.h"
#include "ui/tform1_pages.h"
#include "ui_test_support.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QVector>
#include <memory>
#include <string>

namespace larkspan::test {

// The main window, shown, with every message box recorded in messages.
struct ShownWindow {
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();
    QVector<larkspan::ui::ShownMessage> messages;

    ShownWindow() {
        larkspan::ui::setMessageHook(
            [this](const larkspan::ui::ShownMessage& m) { messages.push_back(m); });
        form->show();
        (void)QTest::qWaitForWindowExposed(form.get());
    }
    ~ShownWindow() { larkspan::ui::setMessageHook({}); }
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;

    TForm1* operator->() const { return form.get(); }

    template <typename W = QWidget> W* find(const QString& name) const {
        return form->findChild<W*>(name);
    }
    template <typename W = QWidget> W* find(const char* name) const {
        return find<W>(QLatin1String(name));
    }
    int rebuilds() const { return form->Pages->rebuildCount; }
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

inline QString previewFile() {
    return QFile::decodeName(larkspan::PreviewFilePath().c_str());
}

inline std::string viewBytes(const QPlainTextEdit* view) {
    QString text = view->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text.toStdString();
}

// The generator's output for the page's current texts and the window's item list.
inline GeneratedCode expectedHorizontal(const TForm1& form) {
    return GenerateHorizontalMenu(form.menuItems(), form.Pages->ReadHorizontalMenuSettings());
}
inline GeneratedCode expectedVertical(const TForm1& form) {
    return GenerateVerticalMenu(form.menuItems(), form.Pages->ReadVerticalMenuSettings());
}
inline GeneratedCode expectedComboBox(const TForm1& form) {
    return GenerateComboBoxMenu(form.menuItems(), form.Pages->ReadComboBoxMenuSettings());
}

// Which page a test row is about; Blank stands for the rows that rebuild nothing.
enum Template { Horizontal, Vertical, ComboBox, Blank };

// The generator's output for the page which names.
inline GeneratedCode expected(const TForm1& form, int which) {
    switch (which) {
    case Horizontal:
        return expectedHorizontal(form);
    case Vertical:
        return expectedVertical(form);
    default:
        return expectedComboBox(form);
    }
}

// The three views hold exactly LinesToText of the generated lists, and the page file the page.
inline bool showsGenerated(const TForm1& form, const GeneratedCode& code) {
    return viewBytes(form.Memo1) == LinesToText(code.headCode) &&
           viewBytes(form.Memo2) == LinesToText(code.bodyCode) &&
           viewBytes(form.Memo3) == LinesToText(code.page) &&
           fileBytes(previewFile()) == LinesToText(code.page);
}

} // namespace larkspan::test

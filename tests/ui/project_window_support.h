#pragma once

// Helpers for the project-file, guard and undo tests: a shown window with its questions answered
// by a test-set answer, item-dialog steps, and project values unlike every default.

#include "pages_test_support.h"
#include "project/project_file.h"
#include "ui/color_dialog.h"
#include "ui/color_field.h"
#include "ui/item_dialog.h"
#include "ui/project_file_dialog.h"
#include "ui/project_session.h"
#include "ui/save_question.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>

namespace larkspan::test {

// A shown window whose save questions are answered with answer and counted.
struct GuardedWindow : ShownWindow {
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    QStringList questions;

    GuardedWindow() {
        ui::setSaveQuestionHook([this](const QString& text) {
            questions << text;
            return answer;
        });
    }
    ~GuardedWindow() { ui::setSaveQuestionHook({}); }

    ui::ProjectSession* session() const { return form->session(); }
    QUndoStack* undo() const { return form->undoStack(); }
    std::vector<MenuItem> items() const { return form->itemsPage()->items().items(); }
};

// Answers the item dialog that action opens with caption and link, pressing OK.
inline void answerItemDialog(const std::function<void()>& action, const QString& caption,
                             const QString& link) {
    QPointer<QTimer> watch = onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<ui::ItemDialog*>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("LabeledEdit1"))->setText(caption);
        dialog->findChild<QLineEdit*>(QStringLiteral("LabeledEdit2"))->setText(link);
        dialog->findChild<QPushButton*>(QStringLiteral("BitBtn5"))->click();
    });
    action();
    delete watch;
}

// A value for field unlike its default, holding markup characters where text is free.
inline std::string unusualValue(const Field& field) {
    switch (field.kind) {
    case FieldKind::kColour:
        return "#1A2B3C";
    case FieldKind::kLength:
        return "17px";
    case FieldKind::kChoice:
        for (auto it = field.choices.rbegin(); it != field.choices.rend(); ++it) {
            if (*it != field.defaultValue) {
                return std::string(*it);
            }
        }
        return field.defaultValue + "x";
    case FieldKind::kText:
        return "nav-\xC3\xBC&<>\"'";
    case FieldKind::kSelectedItem:
        return "2";
    }
    return field.defaultValue;
}

inline FieldValues unusualValues(const MenuTemplate& menuTemplate) {
    FieldValues values;
    for (const Field& field : menuTemplate.fields()) {
        values.push_back(unusualValue(field));
    }
    return values;
}

inline std::string nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace larkspan::test

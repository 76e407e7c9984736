#include "ui/menu_mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QSet>

namespace larkspan::ui {

namespace {

// The letter after a single '&', or a null QChar.
QChar mnemonicOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (caption[i + 1] != QLatin1Char('&')) {
                return caption[i + 1].toLower();
            }
            ++i;
        }
    }
    return {};
}

// Where the mnemonic of caption goes: a free letter starting a word, else any free letter;
// -1 when there is none.
qsizetype freeLetter(const QString& caption, const QSet<QChar>& taken) {
    qsizetype anywhere = -1;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        if (!c.isLetterOrNumber() || taken.contains(c.toLower())) {
            continue;
        }
        if (i == 0 || caption[i - 1].isSpace()) {
            return i;
        }
        if (anywhere < 0) {
            anywhere = i;
        }
    }
    return anywhere;
}

} // namespace

void AssignMnemonics(QMenu* menu) {
    QSet<QChar> taken;
    for (const QAction* action : menu->actions()) {
        if (const QChar c = mnemonicOf(action->text()); !c.isNull()) {
            taken.insert(c);
        }
    }
    for (QAction* action : menu->actions()) {
        const QString caption = action->text();
        if (action->isSeparator() || !mnemonicOf(caption).isNull()) {
            continue;
        }
        if (const qsizetype at = freeLetter(caption, taken); at >= 0) {
            taken.insert(caption[at].toLower());
            action->setText(caption.left(at) + QLatin1Char('&') + caption.mid(at));
        }
    }
}

} // namespace larkspan::ui

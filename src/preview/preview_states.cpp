#include "preview/preview_states.h"

#include "preview/preview_emulation.h"

#include <QPointer>
#include <QVariantList>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace larkspan::preview {

namespace {

// Sets every aria-expanded of the page to %1 and answers how many there are. The templates'
// style sheets show a disclosure's content by its button's aria-expanded.
const char* const kSubmenusScript =
    "(() => {"
    "  const all = document.querySelectorAll('[aria-expanded]');"
    "  for (const control of all) { control.setAttribute('aria-expanded', '%1'); }"
    "  return all.length;"
    "})()";

// The page's focusable, shown controls in document order, and what describes a control
// ("Products button"), as the scripts below use them.
const char* const kFocusable =
    "  const focusable = [...document.querySelectorAll("
    "      'a[href], button, select, input, textarea, [tabindex]')]"
    "    .filter(e => !e.disabled && e.tabIndex >= 0 && e.getClientRects().length > 0 &&"
    "                 getComputedStyle(e).visibility !== 'hidden');"
    "  const describe = (e) => {"
    "    const kinds = {A: 'link', BUTTON: 'button', SELECT: 'list box', INPUT: 'field'};"
    "    const name = (e.getAttribute('aria-label') || e.textContent || e.value || '')"
    "      .trim().replace(/\\s+/g, ' ');"
    "    return (name + ' ' + (kinds[e.tagName] || e.tagName.toLowerCase())).trim();"
    "  };";

// Answers the position (1 for the first) of the control the next Tab press reaches: the page's
// focusable controls from the last one back to the first. Going round, the focus is first put
// before the first control, where the press then starts from; the press itself stays a real
// key press for the ring to be the real one.
const char* const kNextFocus = "  if (focusable.length === 0) { return 0; }"
                               "  let next = focusable.indexOf(document.activeElement) + 1;"
                               "  if (next === 0 || next === focusable.length) {"
                               "    const start = document.createElement('span');"
                               "    start.tabIndex = -1;"
                               "    document.body.prepend(start);"
                               "    start.focus();"
                               "    start.remove();"
                               "    next = 0;"
                               "  }"
                               "  return next + 1;";

// Answers where the focus is: the focused control's position (0 when it is none of them) and
// what describes it ("" when nothing but the page is focused).
const char* const kFocused =
    "  const e = document.activeElement;"
    "  const focused = e && e !== document.body && e !== document.documentElement;"
    "  return [focusable.indexOf(e) + 1, focused ? describe(e) : ''];";

QString focusScript(const char* body) {
    return QStringLiteral("(() => {") + QLatin1String(kFocusable) + QLatin1String(body) +
           QStringLiteral("})()");
}

// How often the focus is looked for after a press before what it then is counts: the press
// reaches the page on a way of its own, after the script that asked for it.
constexpr int kFocusChecks = 200;

} // namespace

PreviewStates::PreviewStates(QWebEngineView* view, PreviewEmulation* emulation)
    : QObject(view), view_(view), emulation_(emulation) {
    connect(view_, &QWebEngineView::loadFinished, this, &PreviewStates::reapply);
}

void PreviewStates::reapply() {
    ++loadCount_;
    if (submenusOpen_) {
        applySubmenus();
    }
    if (const int steps = std::exchange(focusPosition_, 0); steps > 0) {
        replayFocus(steps);
    }
}

QString PreviewStates::disclosureCountScript() {
    return QStringLiteral("document.querySelectorAll('[aria-expanded]').length");
}

void PreviewStates::setSubmenusOpen(bool open) {
    if (open == submenusOpen_) {
        return;
    }
    submenusOpen_ = open;
    applySubmenus();
}

void PreviewStates::applySubmenus() {
    const QString script = QString::fromLatin1(kSubmenusScript)
                               .arg(submenusOpen_ ? QLatin1String("true") : QLatin1String("false"));
    // A page going away answers its scripts at once, maybe after these states have gone.
    view_->page()->runJavaScript(script, [self = QPointer(this)](const QVariant& count) {
        if (self != nullptr) {
            emit self->submenusApplied(count.toInt());
        }
    });
}

void PreviewStates::stepFocus() {
    pressTab([](int) {});
}

void PreviewStates::clearFocus() {
    focusPosition_ = 0;
    ++loadCount_;
}

void PreviewStates::replayFocus(int stepsLeft) {
    if (stepsLeft <= 0) {
        return;
    }
    const int load = loadCount_;
    pressTab([this, load, stepsLeft](int position) {
        if (load == loadCount_ && position > 0) {
            replayFocus(stepsLeft - 1);
        }
    });
}

void PreviewStates::pressTab(const std::function<void(int)>& done) {
    const int load = loadCount_;
    view_->page()->runJavaScript(focusScript(kNextFocus),
                                 [this, self = QPointer(this), done, load](const QVariant& next) {
                                     if (self == nullptr || load != loadCount_) {
                                         return;
                                     }
                                     const int position = next.toInt();
                                     if (position == 0) {
                                         focusPosition_ = 0;
                                         emit focusMoved(QString());
                                         done(0);
                                         return;
                                     }
                                     emulation_->pressTab();
                                     awaitFocus(position, kFocusChecks, done);
                                 });
}

void PreviewStates::awaitFocus(int expected, int checksLeft, const std::function<void(int)>& done) {
    // The note names where the focus really is, and the next press starts from there.
    const int load = loadCount_;
    view_->page()->runJavaScript(
        focusScript(kFocused),
        [this, self = QPointer(this), expected, checksLeft, done, load](const QVariant& answer) {
            if (self == nullptr || load != loadCount_) {
                return;
            }
            const QVariantList focused = answer.toList();
            const int position = focused.value(0).toInt();
            if (position != expected && checksLeft > 1) {
                awaitFocus(expected, checksLeft - 1, done);
                return;
            }
            focusPosition_ = position;
            emit focusMoved(focused.value(1).toString());
            done(position);
        });
}

} // namespace larkspan::preview

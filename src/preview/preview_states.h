#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWebEngineView;

namespace larkspan::preview {

class PreviewEmulation;

// States of the previewed menu the author asks for, kept for every page the view shows:
// every disclosure open, and the keyboard focus some steps into the page.
class PreviewStates : public QObject {
    Q_OBJECT

public:
    // Serves view, whose emulation makes focus show while the view has no keyboard focus; the
    // states belong to view.
    PreviewStates(QWebEngineView* view, PreviewEmulation* emulation);

    // Opens every disclosure (every aria-expanded becomes true) of each page shown, or closes
    // them again.
    void setSubmenusOpen(bool open);
    bool submenusOpen() const { return submenusOpen_; }

    // Moves the focus one step on by a real Tab key press, as the reader's keyboard does, from
    // the last focusable control back to the first. Each later page gets the same number of
    // steps.
    void stepFocus();
    // Forgets the focus steps; the next page is shown unfocused.
    void clearFocus();
    // The focused control's position among the page's focusable controls, 1 for the first;
    // 0 when none has been focused.
    int focusPosition() const { return focusPosition_; }

    // Applies the states again to a page the view now shows (after each load, or after the
    // shown document was replaced in place).
    void reapply();

    // The script that answers how many disclosures a page has, for tests and notes.
    static QString disclosureCountScript();

signals:
    // The disclosures of the shown page were opened (or closed); count is how many it has.
    void submenusApplied(int count);
    // The focus moved to a control; what describes it ("Products button"), empty when the page
    // has no focusable control.
    void focusMoved(const QString& what);

private:
    void applySubmenus();
    void pressTab(const std::function<void(int)>& done);
    // Waits for a press to move the focus to the control at position expected, then says
    // where the focus is.
    void awaitFocus(int expected, int checksLeft, const std::function<void(int)>& done);
    void replayFocus(int stepsLeft);

    QWebEngineView* view_;
    PreviewEmulation* emulation_;
    bool submenusOpen_ = false;
    int focusPosition_ = 0;
    // Counts loads, so that a replay overtaken by the next load stops.
    int loadCount_ = 0;
};

} // namespace larkspan::preview

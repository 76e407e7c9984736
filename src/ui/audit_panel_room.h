#pragma once

class QSplitter;
class QWidget;

namespace larkspan::ui {

class AuditPanel;

// The Accessibility panel's share of the splitter it sits in, under the settings and the
// preview: room taken from the preview (then the settings) when it shows, given back to the
// preview when it hides.
class AuditPanelRoom {
public:
    AuditPanelRoom(QSplitter* splitter, QWidget* settings, AuditPanel* panel);

    // Shows or hides the panel; false when it already was so. Before the window first shows
    // (windowShown false) the splitter has no height to share: makeRoom does it then.
    bool show(bool shown, bool windowShown);
    // Gives a shown panel that has no height its room, taken from the preview down to the
    // preview's minimum height, then from the settings, so that the preview never shrinks to a
    // sliver.
    void makeRoom();

private:
    QSplitter* splitter_;
    QWidget* settings_;
    AuditPanel* panel_;
};

} // namespace larkspan::ui

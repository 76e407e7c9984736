#include "ui/audit_panel_room.h"

#include "ui/audit_panel.h"

#include <QList>
#include <QSplitter>
#include <algorithm>

namespace larkspan::ui {

AuditPanelRoom::AuditPanelRoom(QSplitter* splitter, QWidget* settings, AuditPanel* panel)
    : splitter_(splitter), settings_(settings), panel_(panel) {}

bool AuditPanelRoom::show(bool shown, bool windowShown) {
    if (shown == !panel_->isHidden()) {
        return false;
    }
    if (!shown && windowShown) {
        // Its room goes back to the preview it was taken from. Given after the panel has gone:
        // while shown it keeps its minimum height, and the splitter would share out the rest.
        QList<int> sizes = splitter_->sizes();
        panel_->hide();
        if (sizes.size() == 3) {
            sizes[1] += sizes[2];
            sizes[2] = 0;
            splitter_->setSizes(sizes);
        }
        return true;
    }
    panel_->setVisible(shown);
    if (shown && windowShown) {
        makeRoom();
    }
    return true;
}

void AuditPanelRoom::makeRoom() {
    QList<int> sizes = splitter_->sizes();
    const int panelMinimum = panel_->minimumSizeHint().height();
    if (sizes.size() != 3 || sizes[2] >= panelMinimum) {
        return;
    }
    const int previewMinimum = splitter_->widget(1)->minimumSizeHint().height();
    const int settingsMinimum = settings_->minimumHeight();
    const int wanted = std::max(panelMinimum, std::min(sizes[1] / 2, 160)) - sizes[2];
    const int fromPreview = std::clamp(sizes[1] - previewMinimum, 0, wanted);
    const int fromSettings = std::clamp(sizes[0] - settingsMinimum, 0, wanted - fromPreview);
    sizes[1] -= fromPreview;
    sizes[0] -= fromSettings;
    sizes[2] += fromPreview + fromSettings;
    splitter_->setSizes(sizes);
}

} // namespace larkspan::ui

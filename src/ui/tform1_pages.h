#pragma once

// The main window's settings pages and code pages: their controls, the state the rebuilds and
// triggers keep, and the key handler of the forty settings fields.

#include "generator/generated_code.h"
#include "generator/menu_settings.h"
#include "ui/code_pages.h"
#include "ui/settings_pages.h"

#include <QObject>

class TForm1;

class TForm1Pages : public QObject {
public:
    explicit TForm1Pages(TForm1* form);

    larkspan::ui::SettingsPage<larkspan::HorizontalMenuSettings> horizontal;
    larkspan::ui::SettingsPage<larkspan::VerticalMenuSettings> vertical;
    larkspan::ui::SettingsPage<larkspan::ComboBoxMenuSettings> comboBox;
    larkspan::ui::CodePages code;

    // Each page's controls read into the template's settings record; reading changes nothing.
    larkspan::HorizontalMenuSettings ReadHorizontalMenuSettings() const {
        return horizontal.read();
    }
    larkspan::VerticalMenuSettings ReadVerticalMenuSettings() const { return vertical.read(); }
    larkspan::ComboBoxMenuSettings ReadComboBoxMenuSettings() const { return comboBox.read(); }

    // Memo1, Memo2 and Memo3 take LinesToText of the head code, body code and page.
    void ShowGeneratedCode(const larkspan::GeneratedCode& generated);

    // Shows the refresh notice for every key pressed in one of the settings text fields.
    void watchKeys(QWidget* field);

    // Rebuilds run so far, of any template.
    int rebuildCount = 0;
    // Set while the program itself switches tabs: the tab-change rule then runs once, after.
    bool settingTabs = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm1* form_;
};

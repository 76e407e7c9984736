// The settings pages and the code pages: built into their tab pages and wired to the rebuilds,
// the refresh notice, the selected-item sequence, colour picking, copying and saving.

#include "ui/tform1_pages.h"

#include "ui/color_picking.h"
#include "ui/tform1.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using larkspan::ui::SettingsComboBox;

TForm1Pages::TForm1Pages(TForm1* form) : QObject(form), form_(form) {
    setObjectName(QStringLiteral("TForm1Pages"));
}

void TForm1Pages::ShowGeneratedCode(const larkspan::GeneratedCode& generated) {
    larkspan::ui::SetViewText(code.Memo1, larkspan::LinesToText(generated.headCode));
    larkspan::ui::SetViewText(code.Memo2, larkspan::LinesToText(generated.bodyCode));
    larkspan::ui::SetViewText(code.Memo3, larkspan::LinesToText(generated.page));
}

void TForm1Pages::watchKeys(QWidget* field) {
    field->installEventFilter(this);
    if (auto* box = qobject_cast<QComboBox*>(field); box != nullptr && box->lineEdit()) {
        box->lineEdit()->installEventFilter(this);
    }
}

bool TForm1Pages::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // A drop-down hands its keys on to its own field; that key was reported already.
        auto* box = dynamic_cast<SettingsComboBox*>(watched->parent());
        if (box == nullptr || !box->handlingKey()) {
            form_->LabeledEdit1KeyDown();
        }
    }
    return QObject::eventFilter(watched, event);
}

void TForm1::buildPages() {
    using namespace larkspan::ui;

    Pages = new TForm1Pages(this);
    Pages->horizontal = BuildSettingsPage(TabSheet4, HorizontalPageFrame(), HorizontalPageRows());
    Pages->vertical = BuildSettingsPage(TabSheet9, VerticalPageFrame(), VerticalPageRows());
    Pages->comboBox = BuildSettingsPage(TabSheet11, ComboBoxPageFrame(), ComboBoxPageRows());
    Pages->code = BuildCodePages(TabSheet6, TabSheet7);

    leSelected = Pages->horizontal.selectedStore;
    ComboBox1 = Pages->horizontal.selector;
    Edit1 = Pages->vertical.group->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    le2Selected = Pages->comboBox.selectedStore;
    ComboBox22 = Pages->comboBox.selector;
    Memo1 = Pages->code.Memo1;
    Memo2 = Pages->code.Memo2;
    Memo3 = Pages->code.Memo3;
    SaveDialog1 = CreateSaveDialog(this);
    ColorDialog1 = CreateColorDialog(this);

    // Each page's own triggers: key notice, list choices, "Refresh" and the colour buttons.
    const auto wirePage = [this](const BuiltPage& page, void (TForm1::*rebuild)()) {
        for (QWidget* field : page.textFields) {
            Pages->watchKeys(field);
        }
        for (SettingsComboBox* box : page.choiceLists) {
            // The chosen entry is in the field before the rebuild reads it. Return in the field
            // and leaving it are typing, not a choice.
            connect(box, &QComboBox::activated, this, [this, box, rebuild] {
                if (!box->raisesNoChoice()) {
                    (this->*rebuild)();
                }
            });
        }
        connect(page.refresh, &QPushButton::clicked, this, rebuild);
        for (const auto& [button, field] : page.colourButtons) {
            connect(button, &QPushButton::clicked, this, [this, field, rebuild] {
                // Setting the text is no typing: the key handler does not run.
                field->setText(PickColor(field->text()));
                (this->*rebuild)();
            });
        }
    };
    wirePage(Pages->horizontal, &TForm1::RebuildSimpleMenu);
    wirePage(Pages->vertical, &TForm1::RebuildSimpleVerticalMenu);
    wirePage(Pages->comboBox, &TForm1::RebuildComboBoxMenu);

    // The selected-item sequence: a choice writes the store, a changed store rebuilds.
    connect(ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Select);
    connect(ComboBox22, &QComboBox::activated, this, &TForm1::ComboBox22Select);
    connect(leSelected, &QLineEdit::textChanged, this, &TForm1::leSelectedChange);
    connect(le2Selected, &QLineEdit::textChanged, this, &TForm1::le2SelectedChange);

    // The tab-change rule, for the user's switches; the File menu runs it itself.
    for (QTabWidget* tabs : {PageControl1, PageControl2, PageControl4}) {
        connect(tabs, &QTabWidget::currentChanged, this, [this] {
            if (!Pages->settingTabs) {
                PageControl1Change();
            }
        });
    }
    connect(MenuItems1, &QAction::triggered, this, &TForm1::MenuItems1Click);
    connect(MenuSettings1, &QAction::triggered, this, &TForm1::MenuSettings1Click);
    connect(VerticalMenu1, &QAction::triggered, this, &TForm1::VerticalMenu1Click);
    connect(ComboBoxMenu1, &QAction::triggered, this, &TForm1::ComboBoxMenu1Click);
    connect(MenuCode1, &QAction::triggered, this, &TForm1::MenuCode1Click);

    const CodePages& code = Pages->code;
    connect(code.BitBtn13, &QPushButton::clicked, this, &TForm1::BitBtn13Click);
    connect(code.BitBtn14, &QPushButton::clicked, this, &TForm1::BitBtn14Click);
    connect(code.BitBtn16, &QPushButton::clicked, this, &TForm1::BitBtn16Click);
    connect(code.BitBtn15, &QPushButton::clicked, this, &TForm1::BitBtn15Click);
    connect(code.BitBtn17, &QPushButton::clicked, this, &TForm1::BitBtn17Click);
    connect(code.BitBtn18, &QPushButton::clicked, this, &TForm1::BitBtn18Click);
}

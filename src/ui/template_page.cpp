/*
 * Shows and edits the settings of one menu template on a page whose controls are made only when it
 * is first shown or one of them is asked for. Until then the values live as texts, afterwards in
 * the controls, and reading or setting values works the same in both states. The controls are laid
 * out either at fixed places from a placement or as a scrolling form with refusal and contrast
 * notes. User edits leave as signals that write the page's values to the document, and changes
 * reported by the document come back into the page, with a flag that keeps the page from answering
 * its own writes.
 */
#include "ui/template_page.h"

#include "generator/css_colour.h"
#include "generator/menu_theme.h"
#include "generator/page_checks.h"
#include "ui/accessible_names.h"
#include "ui/choice_field.h"
#include "ui/color_field.h"
#include "ui/document_adaptor.h"
#include "ui/item_list_model.h"
#include "ui/layout_support.h"
#include "ui/object_names.h"
#include "ui/reading_order.h"
#include "ui/standard_icon.h"
#include "ui/template_placements.h"
#include "ui/wheel_guard.h"

#include <QAction>
#include <QComboBox>
#include <QConcatenateTablesProxyModel>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <string>

namespace larkspan::ui {

namespace {

// Serves as the banner's height, as the top of a placed group box and as part of a placed page's
// minimum height, so the three stay in step.
constexpr int kBannerHeight = 23;
// Gap between a placed field's caption and the field.
constexpr int kCaptionGap = 3;
const QString kGroupTitle = QStringLiteral(" Menu Settings: ");

QStringList choiceList(const Field& field) {
    QStringList choices;
    for (std::string_view choice : field.choices) {
        // A string_view need not end in a null character, so the length is passed along with the
        // data.
        choices.push_back(QString::fromUtf8(choice.data(), static_cast<qsizetype>(choice.size())));
    }
    return choices;
}

// The text a field's control holds: a line edit's text or an editable drop-down's field.
QString controlText(const QWidget* control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit->text();
    }
    if (const auto* box = qobject_cast<const QComboBox*>(control)) {
        return box->currentText();
    }
    // A null control ends here too, since qobject_cast hands null through: a field without a text
    // control reads as empty.
    return {};
}

// A store's decimal text as a signed integer, 0 when it holds no number.
int storedIndex(const QString& text) {
    bool ok = false;
    // An empty text, "12a" or a number beyond int's range clears ok and gives 0. "-3" is a valid
    // number and is returned as -3, so callers check the range themselves.
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

int storedIndex(const QLineEdit* store) {
    return storedIndex(store->text());
}

// The text as a line edit of Qt's default maximum length holds it.
QString heldText(const QString& text) {
    // Texts kept before the controls exist are cut to this length as well, so that values() does
    // not change merely because the page gets built.
    constexpr qsizetype kLineEditMaxLength = 32767;
    return text.left(kLineEditMaxLength);
}

// "activeTextColor" reads "Active text color:".
QString captionOf(const Field& field) {
    QString caption;
    // Each capital starts a new lower-case word, except at the very start: in "activeTextColor"
    // the "a" becomes "A" and "T" becomes " t". Capitals in a row are split as well, so "URL"
    // would read "U r l:".
    for (const char c : field.name) {
        const QChar letter = QLatin1Char(c);
        if (caption.isEmpty()) {
            caption += letter.toUpper();
        } else if (letter.isUpper()) {
            caption += QLatin1Char(' ') + letter.toLower();
        } else {
            caption += letter;
        }
    }
    return caption + QLatin1Char(':');
}

// Names control for screen readers after its caption; a colour field's button says what it
// picks, as its tooltip does.
void describe(QWidget* control, const QString& caption, std::string_view fieldName) {
    const QString name = AccessibleFieldName(caption, fieldName);
    control->setAccessibleName(name);
    // In an editable drop-down the inner line edit is a widget of its own, so it needs the name
    // too. Selectors are not editable and have no line edit, hence the null test.
    if (auto* box = qobject_cast<QComboBox*>(control); box != nullptr && box->lineEdit()) {
        box->lineEdit()->setAccessibleName(name);
    }
    if (auto* colourField = qobject_cast<ColorField*>(control)) {
        colourField->setFieldName(name);
        colourField->button()->setAccessibleName(ColourButtonName(fieldName));
        colourField->button()->setToolTip(ColourButtonName(fieldName));
    }
}

} // namespace

// Makes no controls; build() does that later from the placement pointer kept here, so the
// placement must outlive the page. A null placement chooses the form layout.
TemplatePage::TemplatePage(const MenuTemplate& menuTemplate, const TemplatePlacement* placement,
                           ColorDialogSource colours, QWidget* parent)
    : QWidget(parent), menuTemplate_(menuTemplate), placement_(placement),
      colours_(std::move(colours)) {
    setObjectName(placement != nullptr
                      ? QLatin1String(placement->pageName)
                      : QString::fromStdString(menuTemplate.id()) + QStringLiteral("Page"));
    // One text per field, in the order of the template's fields: holderOf(), values() and
    // showValues() rely on sharing that index.
    for (const std::string& value : menuTemplate.defaults()) {
        keptTexts_.push_back(heldText(QString::fromStdString(value)));
    }
    // Never smaller than its controls, made or not yet: where the window has less room, the
    // pages scroll.
    if (placement != nullptr) {
        setMinimumSize(placement->groupSize.width(), kBannerHeight + placement->groupSize.height());
    }
}

// Tells which kind of control build() gives a field, without needing the controls. It has to agree
// with buildPlaced() and buildForm(); otherwise values() would give different results before and
// after the page is built.
TemplatePage::Holder TemplatePage::holderOf(std::size_t index) const {
    const Field& field = menuTemplate_.fields()[index];
    if (placement_ == nullptr) {
        return field.kind == FieldKind::kSelectedItem ? Holder::kStore : Holder::kText;
    }
    // The loop runs to the end, so the last matching place decides. A selector's place leaves the
    // holder as it is, because the store beside it holds the value. A field with no place stays at
    // kNone and keeps its default.
    Holder holder = Holder::kNone;
    for (const ControlPlacement& place : placement_->controls) {
        if (place.field != field.name) {
            continue;
        }
        if (place.control == PlacedControl::kField) {
            holder = Holder::kText;
        } else if (place.control == PlacedControl::kSelectedItemStore) {
            holder = Holder::kStore;
        }
    }
    return holder;
}

// Makes the controls once; later calls return at once. The kept texts go in after the signals are
// connected, so a refused value gets its mark right away, while setting text by code does not
// count as an edit.
void TemplatePage::build() {
    if (built_) {
        return;
    }
    // Set before the controls are made because buildForm() ends up in values() through
    // showContrast(), which must by then read the controls and not the kept texts.
    built_ = true;
    // Sized before any control is made: watchValue() writes into the entries by index and
    // buildPlaced() holds pointers to them, which a later resize could leave dangling.
    fields_.resize(menuTemplate_.fields().size());
    if (placement_ != nullptr) {
        buildPlaced(*placement_);
    } else {
        buildForm();
    }
    for (const FieldControls& controls : fields_) {
        if (controls.store != nullptr && controls.selector != nullptr) {
            connectSelectedItem(controls);
        }
    }
    putInControls(keptTexts_);
    keptTexts_.clear();
    // A list given before the page was built found no selectors to fill, so that work is done now,
    // after the stores have received their values.
    if (choices_ != nullptr) {
        showChoicesInSelectors();
        showStoredEntries();
    }
}

void TemplatePage::showEvent(QShowEvent* event) {
    if (!built_) {
        build();
        // Controls made while the page is being shown are shown here, as the page's own show
        // shows the children it already had.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A child that was shown or hidden by an explicit call keeps that state. Without this
            // test the refusals label, hidden while it has no lines, would appear as an empty
            // strip.
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
                child->show();
            }
        }
        // Only the form has a layout. Activating it now gives the new controls their geometry
        // before the page appears, instead of on a later pass of the event loop.
        if (layout() != nullptr) {
            layout()->activate();
        }
    }
    QWidget::showEvent(event);
}

void TemplatePage::placeInKeyboardOrder(const std::vector<QWidget*>& order) {
    // front() of an empty vector is undefined. Both builders add at least the refresh button, so
    // their orders pass this test.
    if (order.empty()) {
        return;
    }
    // Controls made after the window join the end of its focus chain: they go where the page
    // stands in it, as controls made with the page would. Qt links only focusable widgets, so
    // the page is one for the moment.
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(this, order.front());
    setFocusPolicy(policy);
    SetKeyboardOrder(order);
}

// Sets each control at the position its place gives and records it in fields_. The keyboard order
// is collected on the way and sorted at the end, since the places need not be listed in reading
// order.
void TemplatePage::buildPlaced(const TemplatePlacement& placement) {
    QLabel* banner =
        addBanner(QLatin1String(placement.bannerCaption), QLatin1String(placement.banner));
    banner->setGeometry(0, 0, placement.groupSize.width(), kBannerHeight);
    auto* group = named(new QGroupBox(kGroupTitle, this), placement.groupBox);
    group->setGeometry(QRect(QPoint(0, kBannerHeight), placement.groupSize));
    QPushButton* refresh = addRefreshButton(QLatin1String(placement.refreshButton));
    // The button is a child of the page, not of the group box, so these coordinates count from the
    // page's corner: its top is 238 - 23 = 215 below that of the group box. Made after the group
    // box, it is stacked above it.
    refresh->setGeometry(8, 238, 88, 25);

    std::vector<QWidget*> order;
    for (const ControlPlacement& place : placement.controls) {
        const std::optional<std::size_t> index =
            place.field.empty() ? std::nullopt : menuTemplate_.fieldIndex(place.field);
        // Null when the place names no field or one the template does not have. Only a store may
        // be placed that way; the other two kinds need a field.
        FieldControls* controls = index ? &fields_[*index] : nullptr;
        QWidget* control = nullptr;
        // A caption label of its own, placed by its own position and sized to its text.
        const auto captionLabel = [&] {
            auto* label = named(new QLabel(QLatin1String(place.caption), group), place.labelName);
            label->adjustSize();
            label->move(place.labelPosition);
            // control is captured by reference, so the lambda must be called after control has
            // been assigned, or the label would get no buddy.
            label->setBuddy(control);
        };
        switch (place.control) {
        case PlacedControl::kField: {
            const Field& field = menuTemplate_.fields()[index.value()];
            if (field.kind == FieldKind::kChoice) {
                control = addChoiceField(field, place.itemIndex, group);
                captionLabel();
            } else {
                QLineEdit* edit = addLineEdit(field, group);
                control = edit;
                // The caption's right edge kCaptionGap left of the field, centred on it.
                auto* label = named(new QLabel(QLatin1String(place.caption), group),
                                    QLatin1String(place.name) + QStringLiteral("Label"));
                // Sizes the label first, because its width and height go into the position. With a
                // field at x 100, y 50 and height 22 and a label of 60 by 16, the label lands at x
                // 100 - 3 - 60 = 37 and y 50 + (22 - 16) / 2 = 53.
                label->adjustSize();
                label->move(place.geometry.x() - kCaptionGap - label->width(),
                            place.geometry.y() + (place.geometry.height() - label->height()) / 2);
                label->setBuddy(edit);
            }
            controls->text = control;
            break;
        }
        case PlacedControl::kSelectedItemStore: {
            // A store without a field starts at "0" and is not recorded in fields_, so values()
            // does not read it and putInControls() does not change it.
            const QString start =
                controls != nullptr
                    ? QString::fromStdString(menuTemplate_.fields()[*index].defaultValue)
                    : QStringLiteral("0");
            QLineEdit* store = addStore(start, group);
            control = store;
            if (controls != nullptr) {
                controls->store = store;
            }
            break;
        }
        case PlacedControl::kSelectedItemSelector:
            control = addSelector(group);
            captionLabel();
            controls->selector = qobject_cast<QComboBox*>(control);
            break;
        }
        named(control, place.name)->setGeometry(place.geometry);
        if (place.control != PlacedControl::kSelectedItemStore) {
            describe(control, QLatin1String(place.caption), place.field);
            order.push_back(control);
        }
        if (auto* colourField = qobject_cast<ColorField*>(control)) {
            named(colourField->button(), place.colourButton)->move(place.colourButtonPosition);
            // The button enters the order as an entry of its own, because it takes the focus
            // separately from its field.
            order.push_back(colourField->button());
        }
    }
    order = ReadingOrder(std::move(order), kPlacedColumnEdge);
    // Added after the sorting, so the button comes last whatever its position on the page.
    order.push_back(refresh);
    placeInKeyboardOrder(order);

    // Banner and group box span the page's width whatever the window's size.
    auto* anchors = new RightAnchors(this, placement.groupSize.width());
    anchors->stretch(banner);
    anchors->stretch(group);
}

// Stacks banner, group box, refusals and buttons in one column. Only the group box has a stretch
// factor, so it takes the spare height, and its rows scroll when there is too little.
void TemplatePage::buildForm() {
    const QString id = QString::fromStdString(menuTemplate_.id());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(0);
    QLabel* banner =
        addBanner(QString::fromStdString(menuTemplate_.title()), id + QStringLiteral("Banner"));
    banner->setFixedHeight(kBannerHeight);
    column->addWidget(banner);

    auto* group = named(new QGroupBox(kGroupTitle, this), id + QStringLiteral("Settings"));
    auto* groupFill = new QVBoxLayout(group);
    groupFill->setContentsMargins(4, 2, 4, 4);
    auto* scroll = new QScrollArea(group);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    groupFill->addWidget(scroll);
    // Made without a parent because setWidget() takes ownership. Its layout is set before that
    // call, as QScrollArea requires.
    auto* form = new QWidget;
    auto* rows = new QFormLayout(form);
    rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    scroll->setWidget(form);
    // The form shows the group box's background, not a panel of its own.
    scroll->viewport()->setAutoFillBackground(false);
    form->setAutoFillBackground(false);
    column->addWidget(group, 1);

    std::vector<QWidget*> order;
    // A theme fills the look fields at once: one edit, undone as one step.
    const auto& themes = menuTemplate_.capabilities().themes;
    if (!themes.empty()) {
        auto* chooser = named(new QComboBox(form), id + QStringLiteral("_theme"));
        WheelGuard::install(chooser);
        chooser->setPlaceholderText(QStringLiteral("Choose a look"));
        for (const MenuTheme& theme : themes) {
            chooser->addItem(
                QString::fromUtf8(theme.name.data(), static_cast<qsizetype>(theme.name.size())));
        }
        // No look counts as chosen at first, so the placeholder text shows.
        chooser->setCurrentIndex(-1);
        // activated is raised by the user's choice alone, and also when the same entry is picked
        // again, so a look can be put back after single fields were changed.
        connect(chooser, &QComboBox::activated, this, [this](int index) {
            const auto& all = menuTemplate_.capabilities().themes;
            if (index < 0 || static_cast<std::size_t>(index) >= all.size()) {
                return;
            }
            // WithTheme() starts from the current values. They go through setValues() so that,
            // with a document attached, the look reaches it in one call. The rebuild is requested
            // only after that.
            setValues(WithTheme(menuTemplate_, values(), all[static_cast<std::size_t>(index)]));
            emit rebuildRequested();
        });
        chooser->setAccessibleName(QStringLiteral("Theme"));
        chooser->setToolTip(QStringLiteral("Sets every colour and the corner radius to a look"));
        auto* label =
            named(new QLabel(QStringLiteral("Theme:"), form), id + QStringLiteral("_themeLabel"));
        label->setBuddy(chooser);
        rows->addRow(label, chooser);
        order.push_back(chooser);
    }
    const std::vector<Field>& fields = menuTemplate_.fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& field = fields[i];
        const QString name = id + QLatin1Char('_') + QString::fromStdString(field.name);
        QWidget* control = nullptr;
        QWidget* row = nullptr;
        switch (field.kind) {
        case FieldKind::kColour: {
            row = new QWidget(form);
            auto* pair = new QHBoxLayout(row);
            pair->setContentsMargins(0, 0, 0, 0);
            // The cast rests on addLineEdit() making a ColorField for each field of kind kColour;
            // the two must be changed together.
            auto* colourField = static_cast<ColorField*>(addLineEdit(field, row));
            named(colourField->button(), name + QStringLiteral("Button"));
            pair->addWidget(colourField);
            pair->addWidget(colourField->button());
            const auto& pairs = menuTemplate_.capabilities().colourPairs;
            // Only a colour that is the foreground of some pair gets a ratio label. For the others
            // contrast stays null, and showContrast() passes over them.
            if (std::any_of(pairs.begin(), pairs.end(),
                            [&](const ColourPair& p) { return p.foreground == field.name; })) {
                fields_[i].contrast = named(new QLabel(row), name + QStringLiteral("Contrast"));
                fields_[i].contrast->setTextFormat(Qt::PlainText);
                pair->addWidget(fields_[i].contrast);
            }
            pair->addStretch(1);
            control = colourField;
            fields_[i].text = control;
            order.push_back(control);
            order.push_back(colourField->button());
            break;
        }
        case FieldKind::kChoice: {
            // Finds the default's position among the choices: a default equal to the second choice
            // gives 1. One that is not among them gives -1, and the field then has only the
            // default text passed along with it.
            const auto entry = std::find(field.choices.begin(), field.choices.end(),
                                         std::string_view(field.defaultValue));
            const int itemIndex =
                entry != field.choices.end() ? static_cast<int>(entry - field.choices.begin()) : -1;
            control = addChoiceField(field, itemIndex, form);
            fields_[i].text = control;
            order.push_back(control);
            break;
        }
        case FieldKind::kLength:
        case FieldKind::kText:
            control = addLineEdit(field, form);
            fields_[i].text = control;
            order.push_back(control);
            break;
        case FieldKind::kSelectedItem:
            // The store gets no row of its own: the selector stands in the row and the hidden
            // store holds the value.
            fields_[i].store = named(addStore(QString::fromStdString(field.defaultValue), form),
                                     name + QStringLiteral("Store"));
            control = addSelector(form);
            fields_[i].selector = qobject_cast<QComboBox*>(control);
            order.push_back(control);
            break;
        }
        named(control, name);
        describe(control, captionOf(field), field.name);
        auto* label = named(new QLabel(captionOf(field), form), name + QStringLiteral("Label"));
        label->setBuddy(control);
        rows->addRow(label, row != nullptr ? row : control);
    }

    // Any colour, or the colour scheme, changes the ratios.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Selected-item fields have no text control; both casts then give null and the field is
        // skipped. textChanged is used because it also comes when code sets the text, so the
        // ratios follow values arriving from the document.
        auto* edit = qobject_cast<QLineEdit*>(fields_[i].text);
        if (auto* box = qobject_cast<QComboBox*>(fields_[i].text)) {
            edit = box->lineEdit();
        }
        if (edit != nullptr &&
            (fields[i].kind == FieldKind::kColour || fields[i].name == "colorScheme")) {
            connect(edit, &QLineEdit::textChanged, this, &TemplatePage::showContrast);
        }
    }
    // The default texts were in place before the connections above, so the labels need this first
    // call.
    showContrast();

    refusals_ = named(new QLabel(this), id + QStringLiteral("Refusals"));
    refusals_->setWordWrap(true);
    refusals_->setContentsMargins(8, 4, 8, 0);
    refusals_->setTextFormat(Qt::PlainText);
    // An explicit hide, which showEvent() respects when it shows the page's other children.
    refusals_->hide();
    column->addWidget(refusals_);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 0);
    QPushButton* refresh = addRefreshButton(id + QStringLiteral("Refresh"));
    buttons->addWidget(refresh);
    buttons->addStretch(1);
    column->addLayout(buttons);
    order.push_back(refresh);
    placeInKeyboardOrder(order);
}

QLabel* TemplatePage::addBanner(const QString& caption, const QString& name) {
    auto* banner = named(new QLabel(caption, this), name);
    banner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    banner->setLineWidth(1);
    banner->setAlignment(Qt::AlignCenter);
    banner->setFont(windowFont(8, true));
    // Without this the label would not paint the black Window colour set below.
    banner->setAutoFillBackground(true);
    QPalette palette = banner->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::yellow);
    banner->setPalette(palette);
    return banner;
}

QPushButton* TemplatePage::addRefreshButton(const QString& name) {
    auto* refresh = named(
        new QPushButton(StandardIcon(QStyle::SP_BrowserReload), QStringLiteral("Refresh"), this),
        name);
    refresh->setIconSize(QSize(16, 16));
    connect(refresh, &QPushButton::clicked, this, &TemplatePage::rebuildRequested);
    return refresh;
}

// Makes a ColorField for a colour and a plain line edit for the rest. A colour picked in the
// dialog asks for a rebuild at once, whereas typing only reports an edit.
QLineEdit* TemplatePage::addLineEdit(const Field& field, QWidget* parent) {
    QLineEdit* edit = nullptr;
    if (field.kind == FieldKind::kColour) {
        auto* colourField =
            new ColorField(QString::fromStdString(field.defaultValue), colours_, parent);
        connect(colourField, &ColorField::picked, this, &TemplatePage::rebuildRequested);
        edit = colourField;
    } else {
        edit = new QLineEdit(QString::fromStdString(field.defaultValue), parent);
    }
    // Only a change of the text is an edit: Tab, arrows and the like change nothing.
    connect(edit, &QLineEdit::textEdited, this, &TemplatePage::edited);
    connect(edit, &QLineEdit::editingFinished, this, &TemplatePage::editingFinished);
    watchValue(field, edit);
    return edit;
}

ChoiceField* TemplatePage::addChoiceField(const Field& field, int itemIndex, QWidget* parent) {
    auto* box = new ChoiceField(choiceList(field), itemIndex,
                                QString::fromStdString(field.defaultValue), parent);
    connect(box->lineEdit(), &QLineEdit::textEdited, this, &TemplatePage::edited);
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, &TemplatePage::editingFinished);
    watchValue(field, box->lineEdit());
    // The chosen entry is in the field before the rebuild reads it. Return in the field and
    // leaving it are typing, not a choice.
    connect(box, &QComboBox::activated, this, [this, box] {
        if (!box->raisesNoChoice()) {
            emit rebuildRequested();
        }
    });
    return box;
}

// A line edit serves as the store because its textChanged signal reports each change of the index.
// Read-only and disabled states stop the user, not setText().
QLineEdit* TemplatePage::addStore(const QString& start, QWidget* parent) {
    auto* store = new QLineEdit(start, parent);
    store->setReadOnly(true);
    store->setEnabled(false);
    store->setVisible(false);
    // Hidden and disabled, it is neither in the keyboard order nor shown to screen readers.
    store->setFocusPolicy(Qt::NoFocus);
    return store;
}

// Holds only "[none]" until showChoicesInSelectors() gives it a model, in which "[none]" keeps row
// 0.
QComboBox* TemplatePage::addSelector(QWidget* parent) {
    auto* selector = new QComboBox(parent);
    WheelGuard::install(selector);
    selector->addItem(QStringLiteral("[none]"));
    selector->setCurrentIndex(0);
    return selector;
}

// Adds the warning mark to a field that has a check; the others get none. It writes into fields_,
// so build() must have sized that first.
void TemplatePage::watchValue(const Field& field, QLineEdit* edit) {
    if (field.check == nullptr) {
        return;
    }
    const std::size_t index = menuTemplate_.fieldIndex(field.name).value();
    QAction* mark =
        edit->addAction(StandardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::TrailingPosition);
    mark->setVisible(false);
    fields_[index].refusedMark = mark;
    // Captures the index and not the control, because the caller stores the control in fields_
    // only after this returns. textChanged covers typed text and text set by code alike.
    connect(edit, &QLineEdit::textChanged, this, [this, index] { showRefusal(index); });
}

// Call it only for fields with a check, as no others have a mark. An empty result from
// ValidateFieldValue() means the value is accepted and clears mark, tooltip and description.
void TemplatePage::showRefusal(std::size_t index) {
    FieldControls& controls = fields_[index];
    const Field& field = menuTemplate_.fields()[index];
    controls.refusal =
        QString::fromStdString(ValidateFieldValue(field, controlText(controls.text).toStdString()));
    const bool refused = !controls.refusal.isEmpty();
    controls.refusedMark->setVisible(refused);
    controls.refusedMark->setToolTip(controls.refusal);
    // Screen readers say why along with the field's name.
    controls.text->setAccessibleDescription(controls.refusal);
    if (auto* box = qobject_cast<QComboBox*>(controls.text); box != nullptr && box->lineEdit()) {
        box->lineEdit()->setAccessibleDescription(controls.refusal);
    }
    if (refusals_ == nullptr) {
        return;
    }
    QStringList lines;
    // The list is put together anew from the refusals kept for all fields, so correcting one
    // removes its line and leaves the others in field order.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (!fields_[i].refusal.isEmpty()) {
            lines.push_back(captionOf(menuTemplate_.fields()[i]) + QLatin1Char(' ') +
                            fields_[i].refusal +
                            QStringLiteral(". The default is used until it is corrected."));
        }
    }
    refusals_->setText(lines.join(QLatin1Char('\n')));
    refusals_->setVisible(!lines.isEmpty());
}

// Gives each foreground colour its lowest ratio over all its pairs, while each pair is judged by
// its own minimum. A text pair at 5.0 and a focus pair at 3.2 show the 3.2 without a warning, as
// the limits are 4.5 and 3.
void TemplatePage::showContrast() {
    // The very ratios the checks warn about.
    const std::vector<PairContrast> contrasts = MeasureContrasts(menuTemplate_, values());
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        QLabel* label = fields_[i].contrast;
        if (label == nullptr) {
            continue;
        }
        const Field& field = menuTemplate_.fields()[i];
        // Stays empty when no pair could be measured; the label then shows a dash and no warning.
        std::optional<double> lowest;
        bool failing = false;
        QStringList pairs;
        for (const PairContrast& measured : contrasts) {
            const ColourPair& pair = *measured.pair;
            const auto background = menuTemplate_.fieldIndex(pair.background);
            if (pair.foreground != field.name || !background) {
                continue;
            }
            const double ratio = measured.ratio;
            const double minimum =
                pair.focusIndicator ? kFocusContrastMinimum : kTextContrastMinimum;
            const bool low = ratio < minimum;
            failing = failing || low;
            lowest = lowest ? std::min(*lowest, ratio) : ratio;
            // The limits are spelled out as "3" and "4.5" in this text, so they must change
            // together with kFocusContrastMinimum and kTextContrastMinimum.
            pairs << QStringLiteral("%1 on %2, %3 state: %4%5")
                         .arg(captionOf(field), captionOf(menuTemplate_.fields()[*background]),
                              QString::fromUtf8(pair.state.data(),
                                                static_cast<qsizetype>(pair.state.size())),
                              QString::fromStdString(ContrastRatioText(ratio)),
                              low ? QStringLiteral(", below %1:1")
                                        .arg(pair.focusIndicator ? QStringLiteral("3")
                                                                 : QStringLiteral("4.5"))
                                  : QString());
        }
        const QString ratio =
            lowest ? QString::fromStdString(ContrastRatioText(*lowest)) : QStringLiteral("–");
        label->setText(failing ? QStringLiteral("⚠ %1 too low").arg(ratio) : ratio);
        label->setToolTip(pairs.join(QLatin1Char('\n')));
        label->setAccessibleName(captionOf(field) + QStringLiteral(" contrast"));
        label->setAccessibleDescription(pairs.join(QStringLiteral("; ")));
        label->setProperty("failing", failing);
        QPalette palette = label->palette();
        // The normal colour is set again from the page's palette, as otherwise the red would
        // remain after the colour was corrected. this-> is needed because the local variable hides
        // the method.
        palette.setColor(QPalette::WindowText, failing
                                                   ? QColor(0xb0, 0x00, 0x20)
                                                   : this->palette().color(QPalette::WindowText));
        label->setPalette(palette);
    }
}

// Answers without building the page. A built page returns what showRefusal() last stored; before
// that the kept text is checked here. An unknown field name gives an empty text.
QString TemplatePage::refusal(std::string_view fieldName) const {
    const std::optional<std::size_t> index = menuTemplate_.fieldIndex(fieldName);
    if (!index) {
        return {};
    }
    if (built_) {
        return fields_[*index].refusal;
    }
    // Checked are the texts of line edits and drop-down fields, as the controls check them.
    const Field& field = menuTemplate_.fields()[*index];
    if (field.check == nullptr || holderOf(*index) != Holder::kText) {
        return {};
    }
    return QString::fromStdString(ValidateFieldValue(field, keptTexts_[*index].toStdString()));
}

void TemplatePage::connectSelectedItem(const FieldControls& controls) {
    // A choice writes the store; writing the text the store already holds changes nothing.
    QLineEdit* store = controls.store;
    // Being raised only by the user, activated does not fire when showStoredEntry() sets the
    // index, so showing an entry never rewrites the store. A choice runs from selector to store to
    // selectedItemChanged.
    connect(controls.selector, &QComboBox::activated, store,
            [store](int index) { store->setText(QString::number(index)); });
    connect(store, &QLineEdit::textChanged, this,
            [this, store] { emit selectedItemChanged(storedIndex(store)); });
}

// Starts from the defaults, so a field without a control keeps its default. Stored indexes are
// passed through a number in both states: "007" becomes "7" and a text that is no number becomes
// "0".
FieldValues TemplatePage::values() const {
    FieldValues values = menuTemplate_.defaults();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!built_) {
            switch (holderOf(i)) {
            case Holder::kText:
                values[i] = keptTexts_[i].toStdString();
                break;
            case Holder::kStore:
                values[i] = std::to_string(storedIndex(keptTexts_[i]));
                break;
            case Holder::kNone:
                break;
            }
        } else if (fields_[i].store != nullptr) {
            values[i] = std::to_string(storedIndex(fields_[i].store));
        } else if (fields_[i].text != nullptr) {
            values[i] = controlText(fields_[i].text).toStdString();
        }
    }
    return values;
}

// With a document attached the values go to it, and the page takes them up when the document
// reports the change. Without one they go straight into the page.
void TemplatePage::setValues(const FieldValues& values) {
    if (document_ != nullptr) {
        document_->typeValues(menuTemplate_.id(), values);
        return;
    }
    showValues(values);
}

// Shows values without writing them to the document. A list shorter than the fields leaves the
// remaining ones as they are, and surplus entries are ignored.
void TemplatePage::showValues(const FieldValues& values) {
    std::vector<QString> texts;
    for (std::size_t i = 0; i < menuTemplate_.fields().size() && i < values.size(); ++i) {
        texts.push_back(QString::fromStdString(values[i]));
    }
    if (!built_) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            keptTexts_[i] = heldText(texts[i]);
        }
        return;
    }
    putInControls(texts);
}

void TemplatePage::putInControls(const std::vector<QString>& texts) {
    for (std::size_t i = 0; i < fields_.size() && i < texts.size(); ++i) {
        const QString& value = texts[i];
        if (QLineEdit* store = fields_[i].store) {
            // Showing a stored index is not a choice: without the block, selectedItemChanged would
            // go out and the page would write to the document in reply. Text controls stay
            // unblocked, because their textChanged updates marks and ratios.
            const QSignalBlocker quiet(store);
            store->setText(value);
        } else if (auto* edit = qobject_cast<QLineEdit*>(fields_[i].text)) {
            edit->setText(value);
        } else if (auto* box = qobject_cast<QComboBox*>(fields_[i].text)) {
            box->setEditText(value);
        }
    }
}

// The document's values are shown before the connections are made, so attaching writes nothing
// back. Call this once per page, since a second call would add a second set of connections.
void TemplatePage::editDocument(DocumentAdaptor* document) {
    document_ = document;
    const std::string& id = menuTemplate_.id();
    showValues(document->document().values(id));
    const auto write = [this, id] {
        // While this is true, show() ignores the document's report of the very change being
        // written, so the text is not set anew under the user's cursor. The rollback restores the
        // flag on every way out of the lambda.
        const QScopedValueRollback busy(writing_, true);
        document_->typeValues(id, values());
    };
    connect(this, &TemplatePage::edited, document, write);
    connect(this, &TemplatePage::editingFinished, document, write);
    connect(this, &TemplatePage::rebuildRequested, document, write);
    connect(this, &TemplatePage::selectedItemChanged, document, write);
    const auto show = [this, id] {
        if (!writing_) {
            showValues(document_->document().values(id));
        }
    };
    // The signal carries the id of the template that changed; a page ignores the others. A
    // replaced project concerns every page, so that connection has no such test.
    connect(document, &DocumentAdaptor::valuesChanged, this,
            [show, id](const std::string& changed) {
                if (changed == id) {
                    show();
                }
            });
    connect(document, &DocumentAdaptor::projectReplaced, this, show);
}

// Passing the same list again connects nothing twice and only sets the selectors to their stored
// entries. For a new list the old one is disconnected first, so its changes no longer reach this
// page.
void TemplatePage::showItemChoices(ItemListModel* items) {
    if (choices_ != items) {
        if (choices_ != nullptr) {
            disconnect(choices_, nullptr, this, nullptr);
        }
        choices_ = items;
        showChoicesInSelectors();
        // The stored index names a position: after a change of the rows it may name another
        // row, or one that now exists.
        connect(items, &QAbstractItemModel::rowsInserted, this, &TemplatePage::showStoredEntries);
        connect(items, &QAbstractItemModel::rowsRemoved, this, &TemplatePage::showStoredEntries);
        connect(items, &QAbstractItemModel::rowsMoved, this, &TemplatePage::showStoredEntries);
        connect(items, &QAbstractItemModel::modelReset, this, &TemplatePage::showStoredEntries);
    }
    showStoredEntries();
}

void TemplatePage::showChoicesInSelectors() {
    for (const FieldControls& controls : fields_) {
        if (controls.selector == nullptr || controls.store == nullptr) {
            continue;
        }
        // One "[none]" model, owned by the page, serves all selectors and outlives the proxies
        // made for earlier lists.
        if (noneEntry_ == nullptr) {
            noneEntry_ = new QStringListModel({QStringLiteral("[none]")}, this);
        }
        // A new model changes the current index; the block keeps that from reaching listeners as a
        // change of selection.
        const QSignalBlocker quiet(controls.selector);
        // The selector's rows are "[none]" and then the list's own rows, not a copy.
        auto* entries = new QConcatenateTablesProxyModel(controls.selector);
        // The order counts: "[none]" first keeps it at index 0, so the list's row 0 is index 1 and
        // a stored "3" names the list's third row.
        entries->addSourceModel(noneEntry_);
        entries->addSourceModel(choices_);
        // The selector deletes the model it made itself, or the proxy of an earlier list.
        controls.selector->setModel(entries);
    }
}

// For callers with plain items instead of a model. The page owns one model and refills it on each
// call, so the selectors keep their proxies from the second call on.
void TemplatePage::showItemChoices(const MenuItemList& items) {
    if (ownChoices_ == nullptr) {
        ownChoices_ = new ItemListModel(nullptr, this);
    }
    ownChoices_->setItems(items);
    showItemChoices(ownChoices_);
}

void TemplatePage::showStoredEntries() {
    for (const FieldControls& controls : fields_) {
        if (controls.selector != nullptr && controls.store != nullptr) {
            const QSignalBlocker quiet(controls.selector);
            showStoredEntry(controls);
        }
    }
}

// count() includes "[none]": with four items it is 5, so 0 to 4 are valid. A stored 5 or -1
// selects nothing but stays in the store, so the entry can be shown again once such a row exists.
void TemplatePage::showStoredEntry(const FieldControls& controls) {
    const int k = storedIndex(controls.store);
    controls.selector->setCurrentIndex(k >= 0 && k < controls.selector->count() ? k : -1);
}

// Builds the page if needed, so asking for a control works before the first show. For a selected
// item it gives the visible selector, not the hidden store. Null means the field is unknown or has
// no such control on this page.
QWidget* TemplatePage::fieldControl(std::string_view fieldName) {
    const std::optional<std::size_t> index = menuTemplate_.fieldIndex(fieldName);
    if (!index) {
        return nullptr;
    }
    build();
    const FieldControls& controls = fields_[*index];
    return controls.selector != nullptr ? controls.selector : controls.text;
}

} // namespace larkspan::ui

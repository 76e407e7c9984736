/*
 * Builds the preview's tool bar and two web views, and feeds both from one stored content
 * (content_, path_, html_, source_, siteFolder_) and the tool bar's choices. The show methods
 * record the content, then go through showEverywhere to showContent, which picks the loading call
 * by kind; the phone view is loaded only while side by side is on. Width and zoom go to the stage,
 * colours and motion to each view's emulation, submenus and focus to each view's states. Layouts,
 * applied preferences, submenu answers and in-place updates restart a settle check, which emits
 * primaryViewSettled once the page reports the expected width.
 */
#include "ui/preview_pane.h"

#include "preview/live_page_update.h"
#include "preview/preview.h"
#include "preview/preview_emulation.h"
#include "preview/preview_states.h"
#include "ui/object_names.h"
#include "ui/preview_page.h"
#include "ui/preview_stage.h"
#include "ui/remembered_state.h"
#include "ui/web_links.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace larkspan::ui {

namespace {

// Each width is stored as its item's data, and the data, not the index, is what gets remembered.
// Widths can be added or reordered without changing the meaning of a remembered choice; 0 is taken
// by Fit.
constexpr std::array kCssWidths{320, 375, 768, 1024, 1280};
constexpr int kMinZoomPercent = 50;
constexpr int kMaxZoomPercent = 200;
// How often, and how many times, the primary view is asked whether it has its new width.
constexpr int kSettleRecheckMs = 30;
// With the first check made at once and 30 ms before each of the 99 that can follow, the wait ends
// after about 3 seconds plus the time the scripts take.
constexpr int kMaxSettleTries = 100;

// Makes a view around the given page, or around a new PreviewPage when there is none. Either way
// the page ends up as the view's child, so a page made early by the caller is destroyed with the
// view.
QWebEngineView* makeView(QWidget* parent, const char* name, const QString& accessibleName,
                         QWebEnginePage* page = nullptr) {
    auto* view = named(new QWebEngineView(parent), name);
    if (page == nullptr) {
        page = new PreviewPage(view);
    }
    page->setParent(view);
    view->setPage(page);
    view->setAccessibleName(accessibleName);
    // The view hands its focus to an inner widget, so that widget needs the name too. The proxy
    // can be null, in which case only the view is named.
    if (QWidget* surface = view->focusProxy()) {
        surface->setAccessibleName(accessibleName);
    }
    return view;
}

// Looks the helper up among the view's direct children, where an empty name matches any name, so
// the type alone decides. It relies on each view having one PreviewStates, made in the
// constructor; once the destructor has deleted it, the lookup gives null.
preview::PreviewStates* statesOf(QWebEngineView* view) {
    return view->findChild<preview::PreviewStates*>(QString(), Qt::FindDirectChildrenOnly);
}

// The cast is unchecked: a page passed to the pane's constructor has to be a PreviewPage, although
// the parameter's type is the wider QWebEnginePage.
PreviewPage* pageOf(QWebEngineView* view) {
    return static_cast<PreviewPage*>(view->page());
}

preview::LivePageUpdate* liveOf(QWebEngineView* view) {
    return view->findChild<preview::LivePageUpdate*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

PreviewPane::PreviewPane(QWidget* parent, QWebEnginePage* primaryPage) : QWidget(parent) {
    setObjectName(QStringLiteral("PreviewPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    primary_ = makeView(this, "WebBrowser1", QStringLiteral("Preview"), primaryPage);
    phone_ = makeView(this, "PreviewPhone", QStringLiteral("Preview at phone width"));
    // Each view gets its own emulation, states and live update, all found again later by type
    // through the view. The states are given the emulation, so it has to be made first.
    for (QWebEngineView* view : {primary_, phone_}) {
        auto* emulation = new preview::PreviewEmulation(view);
        auto* states = new preview::PreviewStates(view, emulation);
        auto* live = new preview::LivePageUpdate(view);
        // An in-place update keeps the page but changes its content, so the states are put on
        // again afterwards.
        connect(live, &preview::LivePageUpdate::updatedInPlace, states,
                &preview::PreviewStates::reapply);
        connect(pageOf(view), &PreviewPage::navigationRefused, this, &PreviewPane::note);
        connect(pageOf(view), &PreviewPage::browserAnswered, this, &PreviewPane::note);
        // Only the primary view drives the pane's signals, settle check and state note. The phone
        // view adds nothing but its refused links and browser answers, so listeners are not told
        // twice.
        if (view == primary_) {
            connect(live, &preview::LivePageUpdate::pageShown, this, &PreviewPane::primaryShown);
            connect(live, &preview::LivePageUpdate::updatedInPlace, this, &PreviewPane::settleSoon);
            connect(emulation, &preview::PreviewEmulation::applied, this, &PreviewPane::settleSoon);
            connect(states, &preview::PreviewStates::submenusApplied, this, [this](int count) {
                // A count of 0 matters only while the button is down. Otherwise the note is
                // cleared, which also removes an earlier focus note.
                stateNote_->setText(count == 0 && openSubmenusButton_->isChecked()
                                        ? QStringLiteral("This menu has no submenus to open.")
                                        : QString());
                settleSoon();
            });
            connect(states, &preview::PreviewStates::focusMoved, this, [this](const QString& what) {
                stateNote_->setText(what.isEmpty() ? QStringLiteral("Nothing here takes the focus.")
                                                   : QStringLiteral("Focus: %1").arg(what));
            });
        }
    }
    buildToolBar();
    column->addWidget(toolBar_);
    stage_ = new PreviewStage(primary_, phone_, this);
    stage_->setObjectName(QStringLiteral("PreviewStage"));
    stage_->setMinimumHeight(kMinimumViewHeight);
    column->addWidget(stage_, 1);

    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    // An interval of 0 runs the check when control returns to the event loop, so several changes
    // made in one go lead to a single check.
    settle_->setInterval(0);
    connect(settle_, &QTimer::timeout, this, &PreviewPane::checkSettled);
    connect(stage_, &PreviewStage::laidOut, this, &PreviewPane::settleSoon);
    connect(stage_, &PreviewStage::laidOut, this, &PreviewPane::showZoom);

    // Has to come last: it sets the emulations and arranges the stage, and the stage emits laidOut
    // during that call, which runs settleSoon on settle_ and showZoom on the zoom controls.
    restoreChoices();
}

PreviewPane::~PreviewPane() {
    // While the views and their pages still live: the emulations let go of their DevTools
    // pages first.
    for (QWebEngineView* view : {primary_, phone_}) {
        // The states were built with a pointer to the emulation, so they go before it.
        delete statesOf(view);
        delete emulation(view);
    }
}

preview::PreviewEmulation* PreviewPane::emulation(QWebEngineView* view) const {
    return view->findChild<preview::PreviewEmulation*>(QString(), Qt::FindDirectChildrenOnly);
}

void PreviewPane::buildToolBar() {
    toolBar_ = named(new QWidget(this), "PreviewToolBar");
    toolBar_->setAccessibleName(QStringLiteral("Preview tools"));
    // Two groups side by side, or one above the other where the pane is too narrow for both:
    // every control stays in sight and in the keyboard order at any window width.
    rows_ = new QBoxLayout(QBoxLayout::LeftToRight, toolBar_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    QWidget* group = nullptr;
    QHBoxLayout* line = nullptr;
    // Starts a new group and makes it the current one: the label and button helpers below add to
    // whatever group and line point to, so a group has to be started before either is used.
    const auto startGroup = [&](const char* name) {
        group = named(new QWidget(toolBar_), name);
        line = new QHBoxLayout(group);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        rows_->addWidget(group);
    };
    const auto label = [&](const QString& text, QWidget* buddy) {
        auto* caption = new QLabel(text, group);
        caption->setBuddy(buddy);
        line->addWidget(caption);
        line->addWidget(buddy);
    };
    const auto button = [&](const char* name, const QString& text, const QString& tip,
                            bool checkable) {
        auto* tool = named(new QToolButton(group), name);
        tool->setText(text);
        tool->setCheckable(checkable);
        tool->setAutoRaise(true);
        tool->setToolTip(tip);
        tool->setAccessibleName(text);
        tool->setAccessibleDescription(tip);
        // Tool buttons take no focus by default; these are reached by Tab too.
        tool->setFocusPolicy(Qt::StrongFocus);
        line->addWidget(tool);
        return tool;
    };

    startGroup("PreviewLayoutTools");
    widthBox_ = named(new QComboBox(group), "PreviewWidth");
    widthBox_->setAccessibleName(QStringLiteral("Preview width"));
    widthBox_->setToolTip(QStringLiteral("The CSS width the page is laid out at"));
    widthBox_->addItem(QStringLiteral("Fit"), 0);
    for (const int width : kCssWidths) {
        // The item's data is the bare number that applyLayout passes to the stage; Fit's 0 makes
        // the main view fill the room.
        widthBox_->addItem(QStringLiteral("%1 px").arg(width), width);
    }
    label(QStringLiteral("Width:"), widthBox_);

    zoomBox_ = named(new QSpinBox(group), "PreviewZoom");
    zoomBox_->setAccessibleName(QStringLiteral("Preview zoom"));
    zoomBox_->setToolTip(
        QStringLiteral("The most the page is enlarged; it is made smaller to fit the pane"));
    zoomBox_->setRange(kMinZoomPercent, kMaxZoomPercent);
    zoomBox_->setSingleStep(10);
    zoomBox_->setSuffix(QStringLiteral(" %"));
    label(QStringLiteral("Zoom:"), zoomBox_);
    zoomShown_ = named(new QLabel(group), "PreviewZoomShown");
    // As wide as its longest text, so that the tool bar keeps its rows as the text comes and goes.
    zoomShown_->setFixedWidth(
        zoomShown_->fontMetrics().horizontalAdvance(QStringLiteral("(%1 % to fit)").arg(188)) + 4);
    line->addWidget(zoomShown_);

    sideBySideButton_ =
        button("PreviewSideBySide", QStringLiteral("Side by Side"),
               QStringLiteral("A phone's width (%1 px) beside the chosen width (%2 px for Fit)")
                   .arg(PreviewStage::kPhoneWidth)
                   .arg(PreviewStage::kDesktopWidth),
               true);
    line->addSpacing(8);

    modeBox_ = named(new QComboBox(group), "PreviewColourMode");
    modeBox_->setAccessibleName(QStringLiteral("Preview colors"));
    modeBox_->setToolTip(QStringLiteral("The reader's color preference the page is shown with"));
    modeBox_->addItem(QStringLiteral("Light"), int(preview::ColourMode::kLight));
    modeBox_->addItem(QStringLiteral("Dark"), int(preview::ColourMode::kDark));
    modeBox_->addItem(QStringLiteral("Forced Colors"), int(preview::ColourMode::kForcedColours));
    label(QStringLiteral("Colors:"), modeBox_);
    reducedMotionButton_ =
        button("PreviewReducedMotion", QStringLiteral("Reduced Motion"),
               QStringLiteral("Shows the page as to a reader who asks for less motion"), true);
    line->addStretch(1);

    startGroup("PreviewStateTools");
    openSubmenusButton_ = button("PreviewOpenSubmenus", QStringLiteral("Open Submenus"),
                                 QStringLiteral("Opens every submenu and disclosure"), true);
    showFocusButton_ = button(
        "PreviewShowFocus", QStringLiteral("Show Focus"),
        QStringLiteral("Moves the focus one step through the menu's links and buttons"), false);
    line->addSpacing(8);
    openInBrowserButton_ =
        button("PreviewOpenInBrowser", QStringLiteral("Open in Browser"),
               QStringLiteral("Opens the previewed page in the web browser"), false);
    openInBrowserButton_->setEnabled(false);
    showFocusButton_->setEnabled(false);

    stateNote_ = named(new QLabel(group), "PreviewStateNote");
    stateNote_->setContentsMargins(6, 0, 0, 0);
    // A long note is cut rather than widening the bar.
    stateNote_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stateNote_->setMinimumWidth(0);
    line->addWidget(stateNote_, 1);

    // Connected only after the boxes are filled: adding the first item or setting the range
    // already changes the value, and a handler run then would reach stage_ before it exists and
    // save default choices over the remembered ones.
    connect(widthBox_, &QComboBox::currentIndexChanged, this, [this] {
        applyLayout();
        rememberChoices();
    });
    connect(zoomBox_, &QSpinBox::valueChanged, this, [this] {
        applyLayout();
        rememberChoices();
    });
    connect(sideBySideButton_, &QToolButton::toggled, this, [this](bool on) {
        setSideBySide(on);
        rememberChoices();
    });
    connect(modeBox_, &QComboBox::currentIndexChanged, this, [this] {
        applyMedia();
        rememberChoices();
    });
    connect(reducedMotionButton_, &QToolButton::toggled, this, [this] {
        applyMedia();
        rememberChoices();
    });
    connect(openSubmenusButton_, &QToolButton::toggled, this, [this](bool open) {
        // The phone view is told even while hidden, so that it already has the right state when it
        // comes into sight.
        for (QWebEngineView* view : {primary_, phone_}) {
            statesOf(view)->setSubmenusOpen(open);
        }
        rememberChoices();
    });
    connect(showFocusButton_, &QToolButton::clicked, this, &PreviewPane::showFocusStep);
    connect(openInBrowserButton_, &QToolButton::clicked, this, &PreviewPane::openInBrowser);
}

// Puts the remembered choices into the controls with their signals blocked, then applies them once
// by hand. Without the blocking, the first control set would run rememberChoices and save the
// still unset controls over the remaining choices.
void PreviewPane::restoreChoices() {
    const RememberedState::PreviewChoices choices = RememberedState::previewChoices();
    const QSignalBlocker blockWidth(widthBox_);
    const QSignalBlocker blockZoom(zoomBox_);
    const QSignalBlocker blockMode(modeBox_);
    // findData gives -1 for a width that is not offered, and max turns that into index 0: a
    // remembered 500 becomes Fit. An unknown colour mode falls back to Light in the same way.
    widthBox_->setCurrentIndex(std::max(0, widthBox_->findData(choices.cssWidth)));
    zoomBox_->setValue(std::clamp(choices.zoomPercent, kMinZoomPercent, kMaxZoomPercent));
    modeBox_->setCurrentIndex(std::max(0, modeBox_->findData(choices.colourMode)));
    {
        const QSignalBlocker blockSide(sideBySideButton_);
        const QSignalBlocker blockMotion(reducedMotionButton_);
        const QSignalBlocker blockOpen(openSubmenusButton_);
        sideBySideButton_->setChecked(choices.sideBySide);
        reducedMotionButton_->setChecked(choices.reducedMotion);
        openSubmenusButton_->setChecked(choices.submenusOpen);
    }
    for (QWebEngineView* view : {primary_, phone_}) {
        // The button's handler was blocked above, so the views are told here.
        statesOf(view)->setSubmenusOpen(choices.submenusOpen);
    }
    applyMedia();
    // Also lays the stage out, so the restored width and zoom need no call of their own.
    setSideBySide(choices.sideBySide);
}

void PreviewPane::rememberChoices() {
    RememberedState::PreviewChoices choices;
    choices.cssWidth = widthBox_->currentData().toInt();
    choices.zoomPercent = zoomBox_->value();
    choices.sideBySide = sideBySideButton_->isChecked();
    choices.colourMode = modeBox_->currentData().toInt();
    choices.reducedMotion = reducedMotionButton_->isChecked();
    choices.submenusOpen = openSubmenusButton_->isChecked();
    RememberedState::setPreviewChoices(choices);
}

void PreviewPane::applyLayout() {
    stage_->arrange(widthBox_->currentData().toInt(), zoomBox_->value(),
                    sideBySideButton_->isChecked());
}

// Runs after each layout and compares whole percents. With 100 chosen, a factor of 0.734 gives 73
// and the text "(73 % to fit)"; a factor of 0.996 rounds to 100, which is not less than the
// choice, so the text stays empty.
void PreviewPane::showZoom() {
    const int shown = int(std::lround(stage_->mainZoom() * 100));
    const QString text =
        shown < zoomBox_->value() ? QStringLiteral("(%1 % to fit)").arg(shown) : QString();
    // Laid out again on every change, so only a new text is set.
    if (text == zoomShown_->text()) {
        return;
    }
    zoomShown_->setText(text);
    zoomBox_->setAccessibleDescription(
        text.isEmpty() ? QString() : QStringLiteral("Shown at %1 % to fit the pane").arg(shown));
}

void PreviewPane::applyMedia() {
    const auto colours = static_cast<preview::ColourMode>(modeBox_->currentData().toInt());
    for (QWebEngineView* view : {primary_, phone_}) {
        emulation(view)->setMedia(colours, reducedMotionButton_->isChecked());
    }
}

// Loads the phone view only when its content is stale. Switching off leaves phoneCurrent_ alone,
// so switching on again with the same content does not load it a second time.
void PreviewPane::setSideBySide(bool on) {
    if (on && !phoneCurrent_) {
        showContent(phone_);
    }
    applyLayout();
}

// Loads the stored content into one view. The local folder is set before any loading call, since
// it applies to the next page shown. Only a page file goes through the live update and can give
// true; for the other kinds the live update is told to forget its page first.
bool PreviewPane::showContent(QWebEngineView* view) {
    // Only a site's page uses local files: those of its site's folder.
    pageOf(view)->setLocalFolder(content_ == Content::kSitePage ? siteFolder_ : QString());
    bool inPlace = false;
    if (content_ == Content::kFile) {
        inPlace = liveOf(view)->show(path_, html_, source_);
    } else {
        liveOf(view)->forget();
    }
    switch (content_) {
    case Content::kFile:
        break;
    case Content::kHtml:
        preview::WBLoadHTML(view, html_);
        break;
    case Content::kBlank:
        preview::clearlists(view);
        break;
    case Content::kSitePage:
        preview::ShowSitePage(view, html_, path_);
        break;
    }
    if (view == phone_) {
        phoneCurrent_ = true;
    }
    return inPlace;
}

bool PreviewPane::showPreviewFile(const QString& path, const QByteArray& page,
                                  const QString& source) {
    content_ = Content::kFile;
    path_ = path;
    html_ = page;
    source_ = source;
    openInBrowserButton_->setEnabled(true);
    showFocusButton_->setEnabled(true);
    return showEverywhere();
}

bool PreviewPane::showEverywhere() {
    // The primary view's answer is the one returned; how the phone view took the content is not
    // reported.
    const bool inPlace = showContent(primary_);
    // The phone view, out of sight, waits until it is shown.
    phoneCurrent_ = false;
    if (sideBySideButton_->isChecked()) {
        showContent(phone_);
    }
    return inPlace;
}

void PreviewPane::showSitePage(const QByteArray& html, const QString& pagePath,
                               const QString& siteFolder) {
    content_ = Content::kSitePage;
    path_ = pagePath;
    // Stays set when other content follows, which does no harm: showContent passes it on only for
    // a site's page.
    siteFolder_ = siteFolder;
    html_ = html;
    openInBrowserButton_->setEnabled(false);
    showFocusButton_->setEnabled(true);
    showEverywhere();
}

void PreviewPane::showHtml(const QByteArray& text) {
    content_ = Content::kHtml;
    // Only page files and site pages have a path; clearing it keeps an earlier one from lingering
    // beside content it does not belong to.
    path_.clear();
    html_ = text;
    forgetPageStates();
    showEverywhere();
}

void PreviewPane::showBlank() {
    content_ = Content::kBlank;
    path_.clear();
    html_.clear();
    forgetPageStates();
    showEverywhere();
}

void PreviewPane::forgetPageStates() {
    openInBrowserButton_->setEnabled(false);
    showFocusButton_->setEnabled(false);
    stateNote_->clear();
    for (QWebEngineView* view : {primary_, phone_}) {
        statesOf(view)->clearFocus();
    }
}

void PreviewPane::showFocusStep() {
    statesOf(primary_)->stepFocus();
    if (sideBySideButton_->isChecked()) {
        statesOf(phone_)->stepFocus();
    }
}

void PreviewPane::openInBrowser() {
    // The page file the window wrote, never an address taken from the page.
    if (content_ != Content::kFile || path_.isEmpty()) {
        return;
    }
    // Said once the desktop's opener answers: a browser that refused to start is reported.
    const QString path = path_;
    OpenWebAddress(
        QUrl::fromLocalFile(path).toString(), this, [this, path](const QString& problem) {
            emit note(problem.isEmpty()
                          ? QStringLiteral("Opened the preview's page in the web browser")
                          : QStringLiteral("No web browser could be started to open %1 (%2)")
                                .arg(path, problem));
        });
}

void PreviewPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeToolBar();
}

// Adds up the least width of each group and stacks them when the pane is narrower: groups needing
// 600 and 350 stay side by side at 950 and stack at 949. Every item in rows_ must be a widget,
// since a spacer would give a null pointer here. The spacing is counted once, which is right for
// two groups.
void PreviewPane::arrangeToolBar() {
    int wanted = rows_->spacing();
    for (int i = 0; i < rows_->count(); ++i) {
        wanted += rows_->itemAt(i)->widget()->minimumSizeHint().width();
    }
    const auto direction = width() >= wanted ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (rows_->direction() != direction) {
        rows_->setDirection(direction);
    }
}

// Begins a fresh round of checks: the tries start over, the first check comes without delay, and
// the higher count makes answers to earlier checks count for nothing. Starting a timer that is
// already running just restarts it.
void PreviewPane::settleSoon() {
    settleTries_ = 0;
    ++settleCount_;
    settle_->setInterval(0);
    settle_->start();
}

// Asks the page for its innerWidth and compares it with the width the stage laid it out at, asking
// again until they agree or the tries run out. In the latter case nothing is emitted until
// settleSoon starts a new round.
void PreviewPane::checkSettled() {
    // The emulation says so itself once the preferences apply.
    if (!emulation(primary_)->isApplied()) {
        return;
    }
    // The engine takes a new view size a little after the view has it.
    const int count = settleCount_;
    primary_->page()->runJavaScript(
        QStringLiteral("innerWidth"), [this, self = QPointer(this), count](const QVariant& width) {
            // The answer comes asynchronously, so the pane may be gone; self is tested before any
            // member is read. A changed count means a newer round is under way and will ask for
            // itself.
            if (self == nullptr || count != settleCount_) {
                return;
            }
            // One pixel either way is allowed for rounding under zoom: for a width of 768, an
            // answer of 767 passes and 766 is asked again. An answer that is not a number reads as
            // 0 and so normally leads to another try.
            if (std::abs(width.toInt() - stage_->mainPageWidth()) <= 1) {
                // Told from the event loop, not from inside the engine's answer, so that a
                // listener can run scripts in the view and wait for them.
                QMetaObject::invokeMethod(
                    this,
                    [this, count] {
                        // Checked a second time because a new change can arrive between the
                        // engine's answer and this queued call.
                        if (count == settleCount_) {
                            emit primaryViewSettled();
                        }
                    },
                    Qt::QueuedConnection);
            } else if (++settleTries_ < kMaxSettleTries) {
                settle_->setInterval(kSettleRecheckMs);
                settle_->start();
            }
        });
}

// The phone view comes before the primary one because it stands to its left. It is listed even
// while hidden.
QList<QWidget*> PreviewPane::keyboardOrder() const {
    QList<QWidget*> order{
        widthBox_,           zoomBox_,         sideBySideButton_,    modeBox_, reducedMotionButton_,
        openSubmenusButton_, showFocusButton_, openInBrowserButton_, phone_,   primary_};
    return order;
}

} // namespace larkspan::ui

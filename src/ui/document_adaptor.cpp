/*
 * Runs each edit on the document first and then records the change it returns as an undo step.
 * News travels two ways: the relay turns the document's listener calls into signals, and the
 * recorded commands call shown() around an undo or redo, which adds the restored signals. Typing
 * alters the document at once but is recorded only when finishTyping or finishAllTyping collects
 * it.
 */
#include "ui/document_adaptor.h"

#include "ui/document_command.h"
#include "ui/edit_history.h"

#include <QUndoStack>
#include <memory>
#include <utility>
#include <variant>

namespace larkspan::ui {

class DocumentAdaptor::Relay : public ProjectDocument::Listener {
public:
    explicit Relay(DocumentAdaptor& adaptor) : adaptor_(adaptor) {}

    void itemsChanged() override { emit adaptor_.itemsChanged(); }
    void valuesChanged(const std::string& templateId) override {
        emit adaptor_.valuesChanged(templateId);
    }
    void templateChanged() override { emit adaptor_.templateChanged(); }
    void siteChanged() override { emit adaptor_.siteChanged(); }
    void projectReplaced() override { emit adaptor_.projectReplaced(); }

private:
    DocumentAdaptor& adaptor_;
};

// The history asks through the lambda whether typing is pending, since such values are in no step
// yet.
DocumentAdaptor::DocumentAdaptor(QObject* parent)
    : QObject(parent), relay_(std::make_unique<Relay>(*this)),
      history_(new EditHistory([this] { return document_.hasTypingPending(); }, this)) {
    document_.addListener(relay_.get());
    connect(history_, &EditHistory::modifiedChanged, this, &DocumentAdaptor::modifiedChanged);
}

DocumentAdaptor::~DocumentAdaptor() {
    // relay_ is destroyed before document_, being declared after it, so the document must let go
    // of the pointer first.
    document_.removeListener(relay_.get());
}

QUndoStack* DocumentAdaptor::stack() const {
    return history_->stack();
}

void DocumentAdaptor::setItemListListener(ItemListListener* listener) {
    document_.setItemListListener(listener);
}

void DocumentAdaptor::record(std::optional<DocumentChange> change) {
    if (!change) {
        return;
    }
    // Read before change is moved into the command.
    const std::size_t bytes = change->bytes();
    history_->recordChange(
        std::make_unique<DocumentCommand>(
            document_, std::move(*change),
            [this](const DocumentChange& made, bool done) { shown(made, done); }),
        bytes);
}

// Called with done false before the change is applied and true after it. Item lists are announced
// both times, values only afterwards; template and site changes add no signal here.
void DocumentAdaptor::shown(const DocumentChange& change, bool done) {
    if (std::holds_alternative<DocumentChange::Items>(change.what())) {
        if (done) {
            emit itemsRestored();
        } else {
            emit itemsAboutToBeRestored();
        }
    } else if (!done) {
        return;
    } else if (const auto* values = std::get_if<DocumentChange::Values>(&change.what())) {
        emit valuesRestored(values->templateId);
    }
}

void DocumentAdaptor::editItems(ItemEdit edit) {
    record(document_.editItems(std::move(edit)));
}

void DocumentAdaptor::replaceItems(MenuItemList items) {
    record(document_.replaceItems(std::move(items)));
}

void DocumentAdaptor::chooseTemplate(const std::string& templateId) {
    record(document_.chooseTemplate(templateId));
}

void DocumentAdaptor::setSite(SiteSettings site) {
    record(document_.setSite(std::move(site)));
}

void DocumentAdaptor::setValues(const std::string& templateId, FieldValues values) {
    record(document_.setValues(templateId, std::move(values)));
}

void DocumentAdaptor::typeValues(const std::string& templateId, FieldValues values) {
    document_.typeValues(templateId, std::move(values));
    // No step is pushed for typing yet, so the history is told to look at its modified state
    // again.
    history_->checkModified();
}

void DocumentAdaptor::finishTyping(const std::string& templateId) {
    record(document_.takeValuesChange(templateId));
}

void DocumentAdaptor::finishAllTyping() {
    for (const auto& [templateId, values] : document_.project().settings) {
        finishTyping(templateId);
    }
}

void DocumentAdaptor::setCurrentItem(int index) {
    document_.setCurrentItem(index);
}

void DocumentAdaptor::showItems(MenuItemList items) {
    // The returned change is dropped, which keeps this out of the undo history.
    document_.replaceItems(std::move(items));
}

void DocumentAdaptor::open(Project project) {
    emit projectAboutToBeReplaced();
    document_.replace(std::move(project));
    // The old steps belong to the previous project and could not be applied to this one.
    history_->restart();
}

void DocumentAdaptor::markSaved() {
    // Recorded first, so that the saved mark lands after the step holding the typing.
    finishAllTyping();
    history_->markSaved();
}

bool DocumentAdaptor::isModified() const {
    return history_->isModified();
}

} // namespace larkspan::ui

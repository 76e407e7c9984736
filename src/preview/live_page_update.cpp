#include "preview/live_page_update.h"

#include "preview/preview.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace larkspan::preview {

namespace {

bool IsTagEnd(char c) {
    return c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '/';
}

// Where each start or end tag of name (lower case, "head" or "/head") begins in lower, the page
// in lower case.
QList<qsizetype> TagsOf(const QByteArray& lower, const QByteArray& name) {
    QList<qsizetype> found;
    const QByteArray open = '<' + name;
    for (qsizetype at = lower.indexOf(open); at >= 0; at = lower.indexOf(open, at + 1)) {
        const qsizetype after = at + open.size();
        if (after < lower.size() && IsTagEnd(lower.at(after))) {
            found.append(at);
        }
    }
    return found;
}

// Swaps the parts into the document; true when it did. Runs in an isolated world, so that the
// page's own script sees nothing of it; the script elements of the new markup run in the page's
// world when inserted, as they would on a load (createContextualFragment leaves them runnable).
constexpr char kSwapScript[] = R"((function (parts) {
  var head = document.head, body = document.body;
  if (!head || !body || document.readyState !== "complete") {
    return false;
  }
  var skeleton = new DOMParser().parseFromString(parts[2], "text/html");
  function copyAttributes(from, to) {
    var i;
    for (i = to.attributes.length - 1; i >= 0; --i) {
      if (!from.hasAttribute(to.attributes[i].name)) {
        to.removeAttribute(to.attributes[i].name);
      }
    }
    for (i = 0; i < from.attributes.length; ++i) {
      if (to.getAttribute(from.attributes[i].name) !== from.attributes[i].value) {
        to.setAttribute(from.attributes[i].name, from.attributes[i].value);
      }
    }
  }
  var range = document.createRange();
  range.selectNodeContents(head);
  var newHead = range.createContextualFragment(parts[0]);
  range.selectNodeContents(body);
  var newBody = range.createContextualFragment(parts[1]);
  copyAttributes(skeleton.documentElement, document.documentElement);
  head.replaceChildren(newHead);
  copyAttributes(skeleton.body, body);
  body.replaceChildren(newBody);
  return true;
}))";

} // namespace

std::optional<PageParts> SplitPage(const QByteArray& page) {
    const QByteArray lower = page.toLower();
    const QList<qsizetype> heads = TagsOf(lower, "head");
    const QList<qsizetype> headEnds = TagsOf(lower, "/head");
    const QList<qsizetype> bodies = TagsOf(lower, "body");
    const QList<qsizetype> bodyEnds = TagsOf(lower, "/body");
    if (heads.size() != 1 || headEnds.size() != 1 || bodies.size() != 1 || bodyEnds.size() != 1) {
        return std::nullopt;
    }
    const qsizetype headOpenEnd = lower.indexOf('>', heads[0]);
    const qsizetype bodyOpenEnd = lower.indexOf('>', bodies[0]);
    // In order: <head ...> ... </head> ... <body ...> ... </body>.
    if (headOpenEnd < 0 || headOpenEnd >= headEnds[0] || headEnds[0] >= bodies[0] ||
        bodyOpenEnd < 0 || bodyOpenEnd >= bodyEnds[0]) {
        return std::nullopt;
    }
    const qsizetype bodyCloseEnd = lower.indexOf('>', bodyEnds[0]);
    if (bodyCloseEnd < 0) {
        return std::nullopt;
    }
    // What follows </body>, but for the </html> tag, lands in the body too when a page is
    // parsed (the line breaks after both tags).
    QByteArray tail = page.mid(bodyCloseEnd + 1);
    const QList<qsizetype> htmlEnds = TagsOf(tail.toLower(), "/html");
    if (htmlEnds.size() > 1) {
        return std::nullopt;
    }
    if (htmlEnds.size() == 1) {
        const qsizetype htmlCloseEnd = tail.indexOf('>', htmlEnds[0]);
        if (htmlCloseEnd < 0) {
            return std::nullopt;
        }
        tail.remove(htmlEnds[0], htmlCloseEnd + 1 - htmlEnds[0]);
    }
    PageParts parts;
    parts.head = page.mid(headOpenEnd + 1, headEnds[0] - headOpenEnd - 1);
    parts.body = page.mid(bodyOpenEnd + 1, bodyEnds[0] - bodyOpenEnd - 1) + tail;
    parts.skeleton = page.left(headOpenEnd + 1) +
                     page.mid(headEnds[0], bodyOpenEnd + 1 - headEnds[0]) + page.mid(bodyEnds[0]);
    return parts;
}

LivePageUpdate::LivePageUpdate(QWebEngineView* view) : QObject(view), view_(view) {
    connect(view, &QWebEngineView::loadStarted, this, [this] {
        // A navigation the update did not start (a link, the renderer watch's reload) leaves
        // the document it was updating.
        if (!loading_) {
            forget();
        }
    });
    connect(view, &QWebEngineView::loadFinished, this, &LivePageUpdate::loaded);
    connect(view, &QWebEngineView::renderProcessTerminated, this, [this] { forget(); });
}

void LivePageUpdate::forget() {
    shownUrl_.clear();
    shownSource_.clear();
    ++request_;
}

bool LivePageUpdate::show(const QString& path, const QByteArray& page, const QString& source) {
    const QUrl url = QUrl::fromLocalFile(path);
    std::optional<PageParts> parts;
    if (!loading_ && url == shownUrl_ && source == shownSource_ && !source.isEmpty() &&
        updates_ < kMaxUpdatesPerLoad && page.size() <= kMaxInPlaceBytes && view_->url() == url &&
        view_->page() != nullptr) {
        parts = SplitPage(page);
    }
    if (!parts) {
        load(path, source);
        return false;
    }
    const QJsonArray arguments{QString::fromUtf8(parts->head), QString::fromUtf8(parts->body),
                               QString::fromUtf8(parts->skeleton)};
    const QString script =
        QLatin1String(kSwapScript) + QLatin1Char('(') +
        QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)) +
        QLatin1Char(')');
    const quint64 request = ++request_;
    QPointer<LivePageUpdate> self(this);
    view_->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                 [self, request, path, source](const QVariant& result) {
                                     if (self.isNull() || request != self->request_) {
                                         return; // a newer page has been asked for since
                                     }
                                     if (result.toBool()) {
                                         ++self->updates_;
                                         emit self->updatedInPlace();
                                         emit self->pageShown(true);
                                     } else {
                                         self->load(path, source);
                                     }
                                 });
    return true;
}

void LivePageUpdate::load(const QString& path, const QString& source) {
    ++request_;
    shownUrl_.clear();
    shownSource_.clear();
    loadingUrl_ = QUrl::fromLocalFile(path);
    loadingSource_ = source;
    loading_ = true;
    ShowPreviewFile(view_, path);
}

void LivePageUpdate::loaded(bool ok) {
    // A navigation this did not ask for that ended without a page (a link the preview refused)
    // left the shown document as it was.
    if (!ok && !loading_) {
        return;
    }
    // A load superseded by a newer one finishes first, not ok; the newer one then finishes on
    // the file.
    loading_ = false;
    if (ok && !loadingUrl_.isEmpty() && view_->url() == loadingUrl_) {
        shownUrl_ = loadingUrl_;
        shownSource_ = loadingSource_;
        updates_ = 0;
    }
    emit pageShown(ok);
}

} // namespace larkspan::preview

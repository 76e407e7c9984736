#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

class QWebEngineView;

namespace larkspan::preview {

// The parts of a page that an update in place swaps: the contents of head and body, and the
// page with both emptied, whose html and body start tags give their attributes.
struct PageParts {
    QByteArray head;
    QByteArray body;
    QByteArray skeleton;
};

// The parts of page, or nothing when it has not exactly one head and one body element in the
// plain form a generated page has (a caption written verbatim may hold such a tag).
std::optional<PageParts> SplitPage(const QByteArray& page);

// Keeps a view showing a page file while the file changes, without a new navigation when it
// can: once the file has been loaded, a new text of it from the same source (the same
// template) is swapped into the shown document in place (head and body contents, html and
// body attributes); its scripts run again on the new markup, as on a load. Anything else is
// a normal load of the file: another file or source, a page larger than kMaxInPlaceBytes or
// not of the plain form, a view that has not finished loading the file or whose renderer has
// ended, and every kMaxUpdatesPerLoad-th update, so that listeners left on the document by
// earlier runs of a script do not pile up. Works on any QWebEngineView; it belongs to the view.
class LivePageUpdate : public QObject {
    Q_OBJECT

public:
    explicit LivePageUpdate(QWebEngineView* view);

    // Shows the file at path, whose text is page, produced from source (a template id). True
    // when it updates the shown document in place (should that fail, it loads the file).
    bool show(const QString& path, const QByteArray& page, const QString& source);

    // The view is about to show something else: the next show loads the file.
    void forget();

    // Updates applied in place since the last load, for the tests.
    int updatesSinceLoad() const { return updates_; }

    // The text crosses to the renderer inside the script, through the window's main thread:
    // a 600 KB page (10,000 items) held the event loop up for 55-75 ms, where a load of the
    // file holds it up for about 5 ms.
    static constexpr qsizetype kMaxInPlaceBytes = 256 * 1024;
    static constexpr int kMaxUpdatesPerLoad = 100;

signals:
    // The view shows the newest page asked for: a load of it finished (ok says whether it
    // succeeded) or an update in place was applied (ok is true).
    void pageShown(bool ok);
    // The shown document was updated in place: no load, so nothing that acts on loads ran.
    void updatedInPlace();

private:
    void load(const QString& path, const QString& source);
    void loaded(bool ok);

    QWebEngineView* view_;
    // The file and source of the document the view has loaded, while it is in place.
    QUrl shownUrl_;
    QString shownSource_;
    // A load of this file and source is under way.
    QUrl loadingUrl_;
    QString loadingSource_;
    bool loading_ = false;
    int updates_ = 0;
    // Counts the requests, so that only the newest one's answer counts.
    quint64 request_ = 0;
};

} // namespace larkspan::preview

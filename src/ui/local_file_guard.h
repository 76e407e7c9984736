#pragma once

#include <QString>
#include <QWebEngineUrlRequestInterceptor>

namespace larkspan::ui {

// Guards what a previewed page may read from the disk. A page the window loads may use, from
// one folder and the folders inside it, style sheets, pictures, fonts, media and scripts; it
// reads no other local file, whatever the engine would allow: no request of a script (XHR,
// fetch, workers), no frame, object or embed shows a local file. Addresses other than local
// files are left to the engine. Root-relative addresses ("/site.css") are taken from the
// folder, as the site's root.
class LocalFileGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    explicit LocalFileGuard(QObject* parent);

    // The folder the page may take files from; "" for none.
    void setFolder(const QString& folder);
    QString folder() const { return folder_; }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    bool isInside(const QString& canonicalPath) const;

    // Canonical, without a final separator; "" for none.
    QString folder_;
};

} // namespace larkspan::ui

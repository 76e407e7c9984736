#pragma once

#include <QWebEnginePage>

class QUrl;

namespace larkspan::ui {

// The preview's page: it shows what the window loads into it and nothing else. A link clicked
// in the previewed menu never takes the preview away from the menu: an http or https address
// opens in the user's browser, any other one is refused and reported.
class PreviewPage : public QWebEnginePage {
    Q_OBJECT

public:
    explicit PreviewPage(QObject* parent);

signals:
    // A navigation the preview does not follow, and what became of it, for the status line.
    void navigationRefused(const QString& note);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

} // namespace larkspan::ui

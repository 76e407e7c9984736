#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace larkspan::ui {

// What the window remembers between runs, kept in "larkspan/larkspan.conf" in the desktop's
// config folder (QStandardPaths' generic config location, so tests in its test mode never
// touch the user's own file). Every read falls back to "nothing remembered".
class RememberedState {
public:
    // The file the state is kept in.
    static QString filePath();

    static QByteArray windowGeometry();
    static QByteArray windowState();
    static void setWindow(const QByteArray& geometry, const QByteArray& state);
    // Where the splitter between the settings and the preview stands.
    static QByteArray splitterState();
    static void setSplitterState(const QByteArray& state);

    // Whether typing in a settings field updates the preview at once (the default).
    static bool livePreview();
    static void setLivePreview(bool on);

    // Whether the Accessibility panel shows under the preview (off until the user opens it).
    static bool accessibilityPanel();
    static void setAccessibilityPanel(bool shown);

    // Newest first, at most kMaxRecentFiles paths.
    static constexpr int kMaxRecentFiles = 8;
    static QStringList recentFiles();
    // Puts path first, dropping an older entry of it and the oldest past the limit.
    static void addRecentFile(const QString& path);
    static void removeRecentFile(const QString& path);
    static void clearRecentFiles();

    // The folder a file dialog of this kind last chose a file in, or "" when none.
    enum class Folder { kProjects, kCodeSaves };
    static QString lastFolder(Folder kind);
    static void setLastFolder(Folder kind, const QString& folder);

    // The colour dialog's custom colours, in slot order; empty when none were kept.
    static QList<QColor> customColours();
    static void setCustomColours(const QList<QColor>& colours);
};

} // namespace larkspan::ui

/*
 * Keeps the window layout, view switches, recent files, last folders and custom colours between
 * runs in one INI file. Getters and setters reach it through a short-lived QSettings from store(),
 * so nothing is cached here, and a setter's values are flushed at the latest when that object is
 * destroyed. Changes to the recent files read the whole list, edit it and write it back.
 */
#include "ui/remembered_state.h"

#include <QSettings>
#include <QStandardPaths>

namespace larkspan::ui {

namespace {

// Every key, in one place.
const QString kGeometryKey = QStringLiteral("window/geometry");
// These strings are the format on disk: after a rename, the value saved under the old key is no
// longer found and the default applies.
const QString kStateKey = QStringLiteral("window/state");
const QString kSplitterKey = QStringLiteral("window/splitter");
const QString kLivePreviewKey = QStringLiteral("view/livePreview");
const QString kAccessibilityPanelKey = QStringLiteral("view/accessibilityPanel");
const QString kRecentFilesKey = QStringLiteral("recentFiles");
const QString kProjectsFolderKey = QStringLiteral("folders/projects");
const QString kCodeSavesFolderKey = QStringLiteral("folders/codeSaves");
const QString kCustomColoursKey = QStringLiteral("colourDialog/customColours");

QSettings store() {
    return QSettings(RememberedState::filePath(), QSettings::IniFormat);
}

const QString& folderKey(RememberedState::Folder kind) {
    return kind == RememberedState::Folder::kProjects ? kProjectsFolderKey : kCodeSavesFolderKey;
}

void setRecentFiles(const QStringList& paths) {
    store().setValue(kRecentFilesKey, paths);
}

} // namespace

QString RememberedState::filePath() {
    // The generic location has no application name in it, so the folder is spelled out here.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/larkspan/larkspan.conf");
}

QByteArray RememberedState::windowGeometry() {
    return store().value(kGeometryKey).toByteArray();
}

QByteArray RememberedState::windowState() {
    return store().value(kStateKey).toByteArray();
}

void RememberedState::setWindow(const QByteArray& geometry, const QByteArray& state) {
    // One object takes both values, so geometry and state are flushed together.
    QSettings settings = store();
    settings.setValue(kGeometryKey, geometry);
    settings.setValue(kStateKey, state);
}

QByteArray RememberedState::splitterState() {
    return store().value(kSplitterKey).toByteArray();
}

void RememberedState::setSplitterState(const QByteArray& state) {
    store().setValue(kSplitterKey, state);
}

bool RememberedState::livePreview() {
    // The default counts only while the key is absent, so the preview is on until it is switched
    // off.
    return store().value(kLivePreviewKey, true).toBool();
}

void RememberedState::setLivePreview(bool on) {
    store().setValue(kLivePreviewKey, on);
}

bool RememberedState::accessibilityPanel() {
    return store().value(kAccessibilityPanelKey, false).toBool();
}

void RememberedState::setAccessibilityPanel(bool shown) {
    store().setValue(kAccessibilityPanelKey, shown);
}

QStringList RememberedState::recentFiles() {
    QStringList paths = store().value(kRecentFilesKey).toStringList();
    // Empty entries go before the cut, so they take no place from real paths.
    paths.removeAll(QString());
    return paths.mid(0, kMaxRecentFiles);
}

void RememberedState::addRecentFile(const QString& path) {
    QStringList paths = recentFiles();
    // Removing first keeps a path from appearing twice: adding c to a, b, c gives c, a, b. Paths
    // are compared as text, so two spellings of one file stay separate entries.
    paths.removeAll(path);
    paths.prepend(path);
    setRecentFiles(paths.mid(0, kMaxRecentFiles));
}

void RememberedState::removeRecentFile(const QString& path) {
    QStringList paths = recentFiles();
    paths.removeAll(path);
    setRecentFiles(paths);
}

void RememberedState::clearRecentFiles() {
    setRecentFiles({});
}

QString RememberedState::lastFolder(Folder kind) {
    return store().value(folderKey(kind)).toString();
}

void RememberedState::setLastFolder(Folder kind, const QString& folder) {
    store().setValue(folderKey(kind), folder);
}

QList<QColor> RememberedState::customColours() {
    QList<QColor> colours;
    for (const QString& name : store().value(kCustomColoursKey).toStringList()) {
        colours.push_back(QColor::fromString(name));
    }
    return colours;
}

void RememberedState::setCustomColours(const QList<QColor>& colours) {
    QStringList names;
    for (const QColor& colour : colours) {
        // An invalid colour is stored as an empty string, which reads back as invalid, so later
        // colours keep their positions. HexArgb keeps the alpha: half-transparent red becomes
        // #80ff0000.
        names.push_back(colour.isValid() ? colour.name(QColor::HexArgb) : QString());
    }
    store().setValue(kCustomColoursKey, names);
}

} // namespace larkspan::ui

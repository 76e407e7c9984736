#pragma once

#include "model/project.h"
#include "ui/file_identity.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace larkspan::ui {

// Reads a project file for the window. Only a regular file is read: a named pipe, a device, a
// socket or a folder is refused at once, without waiting on it. The file is read and parsed
// off the window's thread, at most the reader's size limit of it, while the window goes on
// handling events; when that takes more than a moment, a progress box with Cancel shows it.
class ProjectLoader {
public:
    struct Outcome {
        // Set when the project was read.
        std::optional<Project> project;
        // The file as it was read.
        FileIdentity identity;
        // Why it was not read; empty after Cancel.
        QString error;
    };

    // Reads the project at path; parent owns the progress box.
    static Outcome load(QWidget* parent, const QString& path);

    // How long a load runs before its progress box shows, in milliseconds.
    static void setProgressDelay(int milliseconds);
    // Run on the reading thread after each chunk read, so tests can hold a load at a known
    // point. Pass an empty function to read straight through again.
    static void setChunkHook(std::function<void()> hook);
};

} // namespace larkspan::ui

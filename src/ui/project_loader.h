#pragma once

#include "model/project.h"
#include "ui/file_identity.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

    // What a file read by read() is meant to be.
    struct FileRules {
        // For messages: "a file of menu data".
        QString kind;
        // What the progress box says it does: "Importing".
        QString doing;
        // The most of it read; a larger file is refused.
        std::size_t maxBytes = 0;
    };
    struct Reading {
        // Set when the user cancelled: parse may still run, its result is not waited for.
        bool cancelled = false;
        // Why the file was not read, or what parse threw; empty when it ran through.
        QString error;
    };
    // Reads the regular file at path as load() does, by rules, and runs parse with its text on
    // the reading thread; parse keeps its result where the caller can take it once read()
    // returns without cancelled (a cancelled parse runs on, and must not touch what the caller
    // lets go).
    static Reading read(QWidget* parent, const QString& path, const FileRules& rules,
                        std::function<void(std::string_view text)> parse);

    // How long a load runs before its progress box shows, in milliseconds.
    static void setProgressDelay(int milliseconds);
    // Run on the reading thread after each chunk read, so tests can hold a load at a known
    // point. Pass an empty function to read straight through again.
    static void setChunkHook(std::function<void()> hook);
};

} // namespace larkspan::ui

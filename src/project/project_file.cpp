/*
 * Turns project text from a file, standard input or memory into a Project, and writes a Project
 * back out. Loading has two stages: ReadProjectText fetches the whole text into one heap buffer,
 * then Parse refuses wide encodings and runs ProjectReader over the rest. The generating variants
 * also hand the reader a MenuItemViewList, whose views may point into the text, so the result has
 * to keep that buffer. Read and write faults are turned into Error, with the exit status chosen
 * here.
 */
#include "project/project_file.h"

#include "files/whole_file_reader.h"
#include "files/whole_file_writer.h"
#include "generator/huge_pages.h"
#include "project/declared_format.h"
#include "project/project_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace larkspan {

namespace {

[[noreturn]] void BadInput(const std::string& message) {
    throw Error(ExitStatus::kBadInput, message);
}

// "1 GiB", or the count of bytes when it is no whole number of GiB, MiB or KiB.
std::string SizeText(std::size_t bytes) {
    constexpr std::array<std::pair<std::size_t, const char*>, 3> kUnits{
        {{std::size_t{1} << 30, " GiB"}, {std::size_t{1} << 20, " MiB"}, {1024, " KiB"}}};
    // Largest unit first, so the first exact divisor wins: 1536 MiB leaves a remainder at GiB and
    // gives "1536 MiB". The bytes >= unit test keeps 0, which every unit divides, from becoming "0
    // GiB".
    for (const auto& [unit, name] : kUnits) {
        if (bytes >= unit && bytes % unit == 0) {
            return std::to_string(bytes / unit) + name;
        }
    }
    return std::to_string(bytes) + " bytes";
}

[[noreturn]] void TooLarge(const std::string& source, std::size_t maxBytes) {
    BadInput(source + ": the project is larger than " + SizeText(maxBytes) +
             ", the most a project may hold");
}

// The encoding of text that is UTF-16 or UTF-32 rather than UTF-8, by its byte order mark or,
// without one, by where the NULs of its first ASCII characters lie (as JSON starts with two
// ASCII characters); nullopt for anything else.
std::optional<std::string_view> WideEncoding(std::string_view text) {
    const auto bytes = [&](std::string_view prefix) { return text.starts_with(prefix); };
    using namespace std::string_view_literals;
    // UTF-32 must be tested before UTF-16, because FF FE 00 00 also starts with FF FE. The sv
    // suffix keeps the NULs in the prefixes; a plain C string would end at the first one.
    if (bytes("\x00\x00\xFE\xFF"sv) || bytes("\xFF\xFE\x00\x00"sv)) {
        return "UTF-32";
    }
    if (bytes("\xFE\xFF"sv) || bytes("\xFF\xFE"sv)) {
        return "UTF-16";
    }
    // The tests below index four bytes, so shorter text without a mark counts as not wide.
    if (text.size() < 4) {
        return std::nullopt;
    }
    const auto nul = [&](std::size_t i) { return text[i] == '\0'; };
    // A leading '{' is 00 00 00 7B in big-endian order and 7B 00 00 00 in little-endian.
    if ((nul(0) && nul(1) && nul(2) && !nul(3)) || (!nul(0) && nul(1) && nul(2) && nul(3))) {
        return "UTF-32";
    }
    // The two characters {" give 00 7B 00 22 or 7B 00 22 00.
    if ((nul(0) && !nul(1) && nul(2) && !nul(3)) || (!nul(0) && nul(1) && !nul(2) && nul(3))) {
        return "UTF-16";
    }
    return std::nullopt;
}

} // namespace

bool IsSingleLine(std::string_view value) {
    // One pass over the bytes; find_first_of would search the three characters at every byte.
    return std::none_of(value.begin(), value.end(),
                        [](char c) { return c == '\n' || c == '\r' || c == '\0'; });
}

const Field& RequireField(const MenuTemplate& menuTemplate, std::string_view name,
                          const std::string& context) {
    const auto index = menuTemplate.fieldIndex(name);
    // Tests whether there is an index, not its value, so the field at position 0 is found too.
    if (!index) {
        BadInput(context + ": unknown field " + Quoted(name) + " for template " +
                 menuTemplate.id() + " (--list-fields lists them)");
    }
    return menuTemplate.fields()[*index];
}

void CheckSingleLine(std::string_view value, const std::string& context, std::string_view what) {
    if (!IsSingleLine(value)) {
        // kNotSingleLine begins with its own space, so none is added after what.
        BadInput(context + ": " + std::string(what) + std::string(kNotSingleLine));
    }
}

namespace {

Project Parse(std::string_view json, std::string_view sourceName, MenuItemViewList* viewed) {
    if (const auto encoding = WideEncoding(json)) {
        BadInput(std::string(sourceName) + ": this file is " + std::string(*encoding) +
                 "; save it as UTF-8");
    }
    // Declared outside the try so that the handler can still ask it how far it got.
    ProjectReader reader(json, std::string(sourceName), viewed);
    try {
        return reader.Read();
    } catch (const Error&) {
        // A file from a newer version may break this version's rules anywhere; say why.
        if (!reader.formatRead()) {
            // With "format": 4 placed after a key this version rejects, the newer format is
            // reported instead of that key. A declared 3 or less, or none, lets the first error go
            // on.
            if (const auto format = DeclaredFormat(json); format && *format > kProjectFormat) {
                reader.RefuseNewerFormat(std::to_string(*format));
            }
        }
        throw;
    }
}

// A project file's whole text, read straight into one buffer.
struct FileText {
    std::unique_ptr<char[]> bytes;
    // Carried separately because the text may itself contain NULs, so its end cannot be found by
    // searching for one.
    std::size_t size = 0;
    std::string source; // the name messages give it
};

FileText ReadProjectText(const std::string& path, std::size_t maxBytes) {
    // A file really named "-" has to be given as "./-".
    const bool fromStdin = path == "-";
    const std::string source = fromStdin ? "<stdin>" : path;
    ReadOptions options;
    options.maxBytes = maxBytes;
    options.bufferMade = AdviseHugePages;
    try {
        FileBytes bytes = fromStdin ? ReadWholeStream(STDIN_FILENO, source, options)
                                    : ReadWholeFile(path, options).bytes;
        return FileText{std::move(bytes.data), bytes.size, source};
    } catch (const FileReadError& error) {
        const std::string what = fromStdin ? std::string("the project from standard input")
                                           : "project file " + Quoted(path);
        switch (error.fault()) {
        case FileReadFault::kSystem:
            throw Error(ExitStatus::kIoFailure,
                        "cannot read " + what + ": " + std::strerror(error.systemError()));
        case FileReadFault::kTooLarge:
            // No break is needed here or below: TooLarge and BadInput are [[noreturn]].
            TooLarge(source, maxBytes);
        case FileReadFault::kNotRegular:
            BadInput("cannot read " + what + ": it is " + error.kind() + ", not a project file");
        // Catches every remaining fault, so a new FileReadFault value needs its own case or it is
        // reported as a sparse file.
        default:
            BadInput("cannot read " + what +
                     ": it is a sparse file (stretches never written "
                     "read as NUL bytes), not a project file");
        }
    }
}

} // namespace

Project ParseProject(std::string_view json, std::string_view sourceName) {
    return Parse(json, sourceName, nullptr);
}

Project LoadProject(const std::string& path, std::size_t maxBytes) {
    // The text is freed on return, so nothing in the returned Project may point into it.
    const FileText text = ReadProjectText(path, maxBytes);
    return Parse(std::string_view(text.bytes.get(), text.size), text.source, nullptr);
}

ProjectForGenerating LoadProjectForGenerating(const std::string& path, std::size_t maxBytes) {
    FileText text = ReadProjectText(path, maxBytes);
    ProjectForGenerating loaded;
    loaded.project =
        Parse(std::string_view(text.bytes.get(), text.size), text.source, &loaded.items_);
    // Moving the unique_ptr hands over the pointer and leaves the characters where they are, so
    // the views Parse stored in items_ stay valid.
    loaded.text_ = std::move(text.bytes);
    return loaded;
}

ProjectForGenerating ParseProjectForGenerating(std::string_view json, std::string_view sourceName) {
    // A buffer of its own, which moving the result never relocates (a short std::string would).
    ProjectForGenerating loaded;
    // Five characters of json get six bytes; the copy fills five and the last stays uninitialised,
    // so the view below has to stop at json.size().
    loaded.text_ = std::make_unique_for_overwrite<char[]>(json.size() + 1);
    std::memcpy(loaded.text_.get(), json.data(), json.size());
    loaded.project =
        Parse(std::string_view(loaded.text_.get(), json.size()), sourceName, &loaded.items_);
    return loaded;
}

void SaveProject(const std::string& path, const Project& project) {
    // Built before the file is touched, so a project that ProjectToJson refuses leaves whatever is
    // at path as it was.
    const std::string json = ProjectToJson(project);
    try {
        WriteFileAtomically(path, json);
    } catch (const FileWriteError& error) {
        throw Error(ExitStatus::kIoFailure, error.what());
    }
}

} // namespace larkspan

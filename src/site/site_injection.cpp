#include "site/site_injection.h"

#include "generator/page_file.h"
#include "generator/template_registry.h"
#include "model/error.h"
#include "site/page_markers.h"
#include "site/site_address.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace larkspan {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The whole file, or the errno that stopped reading it.
std::pair<std::string, int> ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {{}, errno};
    }
    std::string text;
    struct stat info {};
    int failure = 0;
    if (::fstat(fd, &info) != 0) {
        failure = errno;
    } else if (S_ISDIR(info.st_mode)) {
        failure = EISDIR;
    } else {
        text.resize(S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) + 1 : 65536);
        std::size_t size = 0;
        for (;;) {
            if (size == text.size()) {
                text.resize(text.size() * 2);
            }
            const ssize_t count = ::read(fd, text.data() + size, text.size() - size);
            if (count > 0) {
                size += static_cast<std::size_t>(count);
            } else if (count == 0) {
                break;
            } else if (errno != EINTR) {
                failure = errno;
                break;
            }
        }
        text.resize(size);
    }
    ::close(fd);
    return {std::move(text), failure};
}

// The path of a file below root as a browser asks for it: "/" and the relative path, with the
// characters that would end the path or start an escape escaped.
std::string SitePathOf(const std::filesystem::path& relative) {
    std::string path = "/";
    for (const char c : relative.generic_string()) {
        switch (c) {
        case '%':
            path += "%25";
            break;
        case '?':
            path += "%3F";
            break;
        case '#':
            path += "%23";
            break;
        default:
            path += c;
        }
    }
    return path;
}

// The head and body code for one current item, in one line ending, generated once for every
// page that takes it.
struct PageCode {
    std::string head;
    std::string body;
};

} // namespace

std::optional<std::size_t> SelectedItemFieldIndex(const MenuTemplate& menuTemplate) {
    const auto& fields = menuTemplate.fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].kind == FieldKind::kSelectedItem) {
            return i;
        }
    }
    return std::nullopt;
}

InjectionPlan PlanInjection(const Project& project, const MenuTemplate& menuTemplate,
                            const std::vector<std::string>& pagePaths,
                            const std::string& siteRoot) {
    namespace fs = std::filesystem;
    const SiteOrigin origin(project.site.baseUrl);
    std::error_code error;
    const fs::path root = fs::canonical(siteRoot.empty() ? "." : siteRoot, error);
    if (error || !fs::is_directory(root)) {
        throw Error(ExitStatus::kBadInput, "site root " + Quoted(siteRoot) + " is no folder" +
                                               (error ? ": " + error.message() : std::string()));
    }

    FieldValues values = SettingsFor(project, menuTemplate);
    const auto selectedField = SelectedItemFieldIndex(menuTemplate);
    // A selectedItem set by hand wins over the pages' addresses.
    const bool followsPages = selectedField && SelectedItemFromText(values[*selectedField]) == 0;
    std::map<std::pair<SelectedItemIndex, bool>, PageCode> codes;
    const auto codeFor = [&](SelectedItemIndex current, bool crLf) -> const PageCode& {
        const auto key = std::make_pair(followsPages ? current : 0, crLf);
        auto found = codes.find(key);
        if (found == codes.end()) {
            if (followsPages) {
                values[*selectedField] = std::to_string(current);
            }
            const GeneratedCode code = menuTemplate.generate(project.items, values);
            PageCode pageCode{std::string(code.headCode.text()), std::string(code.bodyCode.text())};
            // Code holding a marker would pair with the page's own markers on the next run.
            if (HoldsMarker(pageCode.head) || HoldsMarker(pageCode.body)) {
                throw Error(ExitStatus::kBadInput,
                            "the menu's code holds a larkspan marker comment (from a caption, "
                            "link or setting); it would break the pages' markers");
            }
            if (!crLf) {
                pageCode = {WithLfLineEnds(pageCode.head), WithLfLineEnds(pageCode.body)};
            }
            found = codes.emplace(key, std::move(pageCode)).first;
        }
        return found->second;
    };

    InjectionPlan plan;
    std::set<fs::path> seen;
    for (const std::string& path : pagePaths) {
        const auto problem = [&](std::size_t line, const std::string& message) {
            plan.problems.push_back(path + (line > 0 ? ":" + std::to_string(line) : std::string()) +
                                    ": " + message);
        };
        auto [text, readError] = ReadWholeFile(path);
        if (readError != 0) {
            problem(0, "cannot read: " + std::string(std::strerror(readError)));
            continue;
        }
        const fs::path canonical = fs::weakly_canonical(fs::absolute(path), error);
        const fs::path relative = error ? fs::path() : canonical.lexically_relative(root);
        if (relative.empty() || *relative.begin() == "..") {
            problem(0, "not inside the site root " + root.string() +
                           " (--site-root names the folder of the site's \"/\")");
            continue;
        }
        if (!seen.insert(canonical).second) {
            continue; // named twice: one update
        }
        const std::string_view page = text;
        const std::string_view content =
            page.starts_with(kByteOrderMark) ? page.substr(kByteOrderMark.size()) : page;
        if (const std::size_t line = FirstNonUtf8Line(content); line != 0) {
            problem(line, "not UTF-8 text");
            continue;
        }
        const PageMarkers markers = FindMarkers(page);
        for (const PageProblem& fault : markers.problems) {
            problem(fault.line, fault.message);
        }
        if (!markers.problems.empty()) {
            continue;
        }
        PageUpdate update;
        update.path = path;
        update.address = PageAddress(SitePathOf(relative), origin);
        update.currentItem = CurrentItemNumber(project.items, update.address, origin);
        const PageCode& code = codeFor(update.currentItem, UsesCrLf(page));
        update.text = InjectedPage(page, markers.regions, code.head, code.body);
        update.changed = update.text != page;
        plan.pages.push_back(std::move(update));
    }
    return plan;
}

std::size_t WriteInjection(const InjectionPlan& plan,
                           const std::function<bool(std::size_t, std::size_t)>& progress) {
    if (!plan.problems.empty()) {
        return 0;
    }
    std::size_t written = 0;
    for (std::size_t i = 0; i < plan.pages.size(); ++i) {
        const PageUpdate& page = plan.pages[i];
        if (page.changed) {
            WriteFileAtomically(page.path, page.text);
            ++written;
        }
        if (progress && !progress(i + 1, plan.pages.size())) {
            break;
        }
    }
    return written;
}

} // namespace larkspan

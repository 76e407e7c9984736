#include "site/site_injection.h"

#include "files/whole_file_reader.h"
#include "files/whole_file_writer.h"
#include "generator/project_menus.h"
#include "generator/template_registry.h"
#include "model/error.h"
#include "site/page_markers.h"
#include "site/site_address.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace larkspan {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_ = -1;
};

// Opens the folder at folders below root one folder at a time, following no symbolic link, so
// that nothing swapped in on the way can lead outside the root. Returns 0 or an errno value.
int OpenFolderBelow(int root, const std::filesystem::path& folders, Descriptor& opened) {
    Descriptor current(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    if (current.get() < 0) {
        return errno;
    }
    for (const auto& part : folders) {
        if (part.empty() || part == ".") {
            continue;
        }
        const int fd =
            ::openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            return errno;
        }
        current = Descriptor(fd);
    }
    opened = std::move(current);
    return 0;
}

// Why a folder on a page's way could not be opened.
std::string FolderFailure(int error) {
    if (error == ELOOP || error == ENOTDIR) {
        return "A folder on its way is a symbolic link or no folder (it was replaced after it "
               "was read?); no link is followed there, and the page is left as it is.";
    }
    return std::strerror(error);
}

// Why a page was not read, for a "path: message" line.
std::string ReadFailure(const FileReadError& error) {
    switch (error.fault()) {
    case FileReadFault::kSystem:
        return "cannot read: " + std::string(std::strerror(error.systemError()));
    case FileReadFault::kNotRegular:
        return "cannot read: it is " + error.kind() + ", not a regular file";
    case FileReadFault::kTooLarge:
        return "cannot read: it is larger than " + std::to_string(error.limit() >> 20) +
               " MiB, the most a page may hold";
    case FileReadFault::kHasHoles:
        return "cannot read: it is a sparse file (stretches never written read as NUL bytes), "
               "not a page";
    case FileReadFault::kCancelled:
        break;
    }
    return error.what();
}

constexpr const char* kChangedSinceRead =
    "It was changed or replaced after it was read (by another program?) and is left as it is; "
    "run again to update it.";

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

// Whether link is relative to the page that holds it: no scheme, not from the root or another
// host, and not a query or fragment of the page itself.
bool IsRelativeLink(std::string_view link) {
    if (link.empty() || link[0] == '/' || link[0] == '\\' || link[0] == '#' || link[0] == '?') {
        return false;
    }
    const auto end = link.find_first_of("/?#");
    const auto colon = link.substr(0, end).find(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(link[0]))) {
        return true;
    }
    return !std::all_of(
        link.begin() + 1, link.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        });
}

// The segments of a path, split at "/".
std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> segments;
    for (std::size_t start = 0;;) {
        const auto slash = path.find('/', start);
        segments.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) {
            return segments;
        }
        start = slash + 1;
    }
}

// A relative link taken against the site root: "services/../about.html?x" is
// "/about.html?x". "." and ".." segments are resolved; ".." stops at the root.
std::string RootRelative(std::string_view link) {
    const auto end = link.find_first_of("?#");
    const std::string_view path = link.substr(0, end);
    const std::string_view rest = end == std::string_view::npos ? "" : link.substr(end);
    std::vector<std::string_view> kept;
    const std::vector<std::string_view> segments = Segments(path);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::string_view segment = segments[i];
        const bool last = i + 1 == segments.size();
        if (segment == "." || segment == "..") {
            if (segment == ".." && !kept.empty()) {
                kept.pop_back();
            }
            if (last) {
                kept.emplace_back(); // the folder itself: a final "/"
            }
        } else {
            kept.push_back(segment);
        }
    }
    std::string rooted;
    for (const std::string_view segment : kept) {
        rooted += '/';
        rooted += segment;
    }
    return (rooted.empty() ? "/" : rooted) + std::string(rest);
}

// The link from a page in folder ("services", "" for the root) that leads where rooted (a
// path from the root, as RootRelative gives it) does.
std::string LinkFromFolder(std::string_view rooted, std::string_view folder) {
    const auto end = rooted.find_first_of("?#");
    const std::string_view rest = end == std::string_view::npos ? "" : rooted.substr(end);
    const std::vector<std::string_view> target = Segments(rooted.substr(1, end - 1));
    const std::vector<std::string_view> from =
        folder.empty() ? std::vector<std::string_view>() : Segments(folder);
    std::size_t common = 0;
    while (common < from.size() && common + 1 < target.size() && from[common] == target[common]) {
        ++common;
    }
    std::string link;
    for (std::size_t i = common; i < from.size(); ++i) {
        link += "../";
    }
    for (std::size_t i = common; i < target.size(); ++i) {
        link += target[i];
        if (i + 1 < target.size()) {
            link += '/';
        }
    }
    // Nothing left is the folder itself; a first segment with a colon would read as a scheme.
    const auto firstSlash = link.find('/');
    if (link.empty() || link.substr(0, firstSlash).find(':') != std::string::npos) {
        link.insert(0, "./");
    }
    return link + std::string(rest);
}

// The path of address (as SiteAddressOf gives it) with its escapes decoded.
std::string DecodedPath(std::string_view address) {
    const std::string_view path = address.substr(0, address.find('?'));
    std::string decoded;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto hex = [&](std::size_t at) {
            const char c = at < path.size() ? path[at] : '\0';
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        };
        if (path[i] == '%' && hex(i + 1) && hex(i + 2)) {
            decoded +=
                static_cast<char>(std::stoi(std::string(path.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            decoded += path[i];
        }
    }
    return decoded;
}

// One line per link of the site that leads to no file under root: neither a file nor a folder
// with an index page.
std::vector<std::string> DeadLinks(MenuItems items, const SiteOrigin& origin,
                                   const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> dead;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto address = SiteAddressOf(items[i].link, origin.basePath(), origin);
        if (!address) {
            continue;
        }
        const auto below = PathBelowBase(*address, origin);
        if (!below) {
            // A whole address elsewhere on the host is another site on purpose; a path that
            // leaves the base path is mostly one written for a site at the host's root.
            if (!SiteAddressOf(items[i].link, origin.basePath(), SiteOrigin())) {
                continue;
            }
            dead.push_back("item " + std::to_string(i + 1) + " " + Quoted(items[i].caption) +
                           ": link " + Quoted(items[i].link) + " leads outside the site (" +
                           *address + " is not under its base path " + origin.basePath() + ")");
            continue;
        }
        const std::string path = DecodedPath(*below);
        const fs::path file = root / fs::path(path).relative_path();
        std::error_code error;
        const bool found = path.ends_with('/')
                               ? fs::is_regular_file(file / "index.html", error) ||
                                     fs::is_regular_file(file / "index.htm", error)
                               : fs::is_regular_file(file, error) ||
                                     fs::is_regular_file(file / "index.html", error) ||
                                     fs::is_regular_file(file / "index.htm", error);
        if (!found) {
            dead.push_back("item " + std::to_string(i + 1) + " " + Quoted(items[i].caption) +
                           ": link " + Quoted(items[i].link) +
                           " leads to no file under the site root (" + path + ")");
        }
    }
    return dead;
}

// The head and body code for one current item, in one line ending and for one folder, generated
// once for every page that takes it.
struct PageCode {
    std::string head;
    std::string body;
};

bool IsSelectedItemField(const Field& field) {
    return field.kind == FieldKind::kSelectedItem;
}

// One menu of the project as it goes into pages: its code for each page, made once for each
// current item, line ending and folder that needs it.
class MenuCode {
public:
    MenuCode(std::string name, Project project, const MenuTemplate& menuTemplate,
             const SiteOrigin& origin)
        : name_(std::move(name)), project_(std::move(project)), template_(&menuTemplate),
          values_(SettingsFor(project_, menuTemplate)), items_(project_.items) {
        // Each link's address once, rather than once for every page.
        addresses_.reserve(items_.size());
        for (const MenuItemView item : items_) {
            addresses_.push_back(SiteAddressOf(item.link, origin.basePath(), origin));
        }
        const auto& fields = menuTemplate.fields();
        const auto field = std::find_if(fields.begin(), fields.end(), IsSelectedItemField);
        if (field != fields.end()) {
            selectedField_ = static_cast<std::size_t>(field - fields.begin());
        }
        // A selectedItem set by hand wins over the pages' addresses.
        followsPages_ = selectedField_ && SelectedItemFromText(values_[*selectedField_]) == 0;
        anyRelative_ = std::any_of(items_.begin(), items_.end(), [](const MenuItemView& item) {
            return IsRelativeLink(item.link);
        });
    }

    const std::string& name() const { return name_; }
    MenuItems items() const { return items_; }
    MenuOnPage onPage() const { return {name_, template_, values_}; }

    // The 1-based number of the first item linking to the page at address, as
    // CurrentItemNumber finds it; 0 for none.
    SelectedItemIndex currentFor(std::string_view address) const {
        for (std::size_t i = 0; i < addresses_.size(); ++i) {
            if (addresses_[i] == address) {
                return static_cast<SelectedItemIndex>(i + 1);
            }
        }
        return 0;
    }

    const PageCode& codeFor(std::string_view address, LineEnding ending,
                            const std::string& folder) {
        const SelectedItemIndex current = followsPages_ ? currentFor(address) : 0;
        const auto key = std::make_tuple(current, ending, anyRelative_ ? folder : "");
        auto found = codes_.find(key);
        if (found == codes_.end()) {
            if (followsPages_) {
                values_[*selectedField_] = std::to_string(current);
            }
            const GeneratedCode code = template_->generate(itemsFor(std::get<2>(key)), values_);
            PageCode pageCode{std::string(code.headCode.text()), std::string(code.bodyCode.text())};
            // Code holding a marker would pair with the page's own markers on the next run.
            if (HoldsMarker(pageCode.head) || HoldsMarker(pageCode.body)) {
                throw Error(ExitStatus::kBadInput,
                            "the menu's code holds a larkspan marker comment (from a caption, "
                            "link or setting); it would break the pages' markers");
            }
            pageCode = {WithLineEnds(pageCode.head, ending), WithLineEnds(pageCode.body, ending)};
            found = codes_.emplace(key, std::move(pageCode)).first;
        }
        return found->second;
    }

private:
    // Relative links are the site root's; each page gets them as they lead there from its folder.
    MenuItems itemsFor(const std::string& folder) {
        if (!anyRelative_) {
            return items_;
        }
        auto found = folderItems_.find(folder);
        if (found == folderItems_.end()) {
            FolderItems made;
            for (const MenuItemView item : items_) {
                made.links.push_back(IsRelativeLink(item.link)
                                         ? LinkFromFolder(RootRelative(item.link), folder)
                                         : std::string(item.link));
            }
            for (std::size_t i = 0; i < items_.size(); ++i) {
                made.views.push_back({items_[i].caption, made.links[i], items_[i].level});
            }
            found = folderItems_.emplace(folder, std::move(made)).first;
        }
        return MenuItems(std::span<const MenuItemView>(found->second.views));
    }

    struct FolderItems {
        std::vector<std::string> links;
        std::vector<MenuItemView> views;
    };

    std::string name_;
    Project project_;
    const MenuTemplate* template_;
    FieldValues values_;
    MenuItems items_;
    std::optional<std::size_t> selectedField_;
    bool followsPages_ = false;
    bool anyRelative_ = false;
    std::vector<std::optional<std::string>> addresses_;
    std::map<std::string, FolderItems> folderItems_;
    std::map<std::tuple<SelectedItemIndex, LineEnding, std::string>, PageCode> codes_;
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
                            const std::vector<std::string>& pagePaths, const std::string& siteRoot,
                            const InjectionRules& rules) {
    namespace fs = std::filesystem;
    const SiteOrigin origin(project.site.baseUrl);
    std::error_code error;
    const fs::path root = fs::canonical(siteRoot.empty() ? "." : siteRoot, error);
    if (error || !fs::is_directory(root)) {
        throw Error(ExitStatus::kBadInput, "site root " + Quoted(siteRoot) + " is no folder" +
                                               (error ? ": " + error.message() : std::string()));
    }

    // The main menu first, then the named ones in the project's order; menus are looked up by
    // the names on the pages' markers.
    std::vector<std::unique_ptr<MenuCode>> menus;
    {
        Project main = project;
        main.menus.clear();
        menus.push_back(std::make_unique<MenuCode>(std::string(kMainMenuName), std::move(main),
                                                   menuTemplate, origin));
    }
    if (const std::string problem = CheckMenuList(project); !problem.empty()) {
        throw Error(ExitStatus::kBadInput, problem);
    }
    for (const NamedMenu& named : project.menus) {
        const MenuTemplate* own = FindTemplate(named.templateId);
        menus.push_back(
            std::make_unique<MenuCode>(named.name, MenuProject(project, named.name), *own, origin));
    }
    {
        std::vector<MenuOnPage> onPage;
        for (const auto& menu : menus) {
            onPage.push_back(menu->onPage());
        }
        CheckMenusApart(onPage);
    }
    const auto menuNamed = [&](std::string_view name) -> MenuCode* {
        for (const auto& menu : menus) {
            if (menu->name() == name) {
                return menu.get();
            }
        }
        return nullptr;
    };
    const auto nameList = [&] {
        std::string list;
        for (const auto& menu : menus) {
            list += (list.empty() ? "" : ", ") + menu->name();
        }
        return list;
    };

    InjectionPlan plan;
    const Descriptor rootFolder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (rootFolder.get() < 0) {
        throw Error(ExitStatus::kBadInput, "cannot open the site root " + Quoted(root.string()) +
                                               ": " + std::strerror(errno));
    }
    plan.root = root.string();
    plan.rootIdentity = FileIdentity::ofOpenFile(rootFolder.get());
    std::set<fs::path> seen;
    for (const std::string& path : pagePaths) {
        const auto problem = [&](std::size_t line, const std::string& message) {
            plan.problems.push_back(path + (line > 0 ? ":" + std::to_string(line) : std::string()) +
                                    ": " + message);
        };
        // Where the page is, before anything of it is read: a page outside the root, or a link
        // to one, is never opened.
        const fs::path canonical = fs::weakly_canonical(fs::absolute(path), error);
        const fs::path relative = error ? fs::path() : canonical.lexically_relative(root);
        if (relative.empty() || *relative.begin() == ".." || relative == ".") {
            problem(0, "not inside the site root " + root.string() +
                           " (--site-root names the folder of the site's \"/\")");
            continue;
        }
        if (!seen.insert(canonical).second) {
            continue; // named twice: one update
        }
        Descriptor folder;
        if (const int failure = OpenFolderBelow(rootFolder.get(), relative.parent_path(), folder);
            failure != 0) {
            problem(0, "cannot read: " + std::string(std::strerror(failure)));
            continue;
        }
        ReadOptions options;
        options.maxBytes = kMaxPageBytes;
        WholeFile file;
        try {
            file = ReadWholeFileIn(folder.get(), relative.filename().string(), path, options);
        } catch (const FileReadError& failure) {
            problem(0, ReadFailure(failure));
            continue;
        }
        const std::string_view page = file.bytes.view();
        // Markers are ASCII and would hide between the NULs of a wider encoding.
        if (const std::string_view wide = WideEncodingOf(page); !wide.empty()) {
            problem(0, "not UTF-8 text: it is " + std::string(wide) + "; save it as UTF-8");
            continue;
        }
        const std::string_view content =
            page.starts_with(kByteOrderMark) ? page.substr(kByteOrderMark.size()) : page;
        if (!HoldsMarker(page) && !rules.requireMarkers) {
            plan.skipped.push_back(path);
            continue;
        }
        if (const std::size_t line = FirstNonUtf8Line(content); line != 0) {
            problem(line, "not UTF-8 text");
            continue;
        }
        const PageMarkers markers = FindMarkers(page);
        if (markers.unmarked && !rules.requireMarkers) {
            plan.skipped.push_back(path);
            continue;
        }
        for (const PageProblem& fault : markers.problems) {
            problem(fault.line, fault.message);
        }
        if (!markers.problems.empty()) {
            continue;
        }
        // A marker naming no menu of the project is a fault of the page.
        bool namesUnknown = false;
        for (const MarkedRegion& region : markers.regions) {
            if (menuNamed(region.menu) == nullptr) {
                problem(region.line,
                        "the larkspan:" +
                            std::string(region.part == MarkedPart::kHead ? "head" : "body") +
                            " markers name menu " + Quoted(region.menu) +
                            ", which the project does not have (its menus: " + nameList() + ")");
                namesUnknown = true;
            }
        }
        if (namesUnknown) {
            continue;
        }
        PageUpdate update;
        update.path = path;
        update.sitePath = relative.generic_string();
        update.identity = file.identity;
        update.address = PageAddress(SitePathOf(relative), origin);
        update.currentItem = menus.front()->currentFor(update.address);
        const LineEnding ending = LineEndingOf(page);
        const std::string pageFolder = relative.parent_path().generic_string();
        update.text = InjectedPage(page, markers.regions, [&](const MarkedRegion& region) {
            const PageCode& code =
                menuNamed(region.menu)->codeFor(update.address, ending, pageFolder);
            return std::string_view(region.part == MarkedPart::kHead ? code.head : code.body);
        });
        update.changed = update.text != page;
        plan.pages.push_back(std::move(update));
    }
    for (const auto& menu : menus) {
        const std::vector<std::string> dead = DeadLinks(menu->items(), origin, root);
        for (const std::string& line : dead) {
            plan.deadLinks.push_back(menu->name() == kMainMenuName
                                         ? line
                                         : "menu " + Quoted(menu->name()) + ": " + line);
        }
    }
    return plan;
}

std::size_t WriteInjection(const InjectionPlan& plan,
                           const std::function<bool(std::size_t, std::size_t)>& progress,
                           const InjectionWriteHooks& hooks) {
    if (!plan.problems.empty()) {
        return 0;
    }
    const auto anyChange = std::any_of(plan.pages.begin(), plan.pages.end(),
                                       [](const PageUpdate& page) { return page.changed; });
    Descriptor root;
    if (anyChange) {
        root =
            Descriptor(::open(plan.root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (root.get() < 0) {
            throw FileWriteError(plan.root, FolderFailure(errno), FileWriteAction::kReplace);
        }
        const FileIdentity now = FileIdentity::ofOpenFile(root.get());
        // Writing pages changes the folder's own time and size; only another folder matters.
        if (now.device != plan.rootIdentity.device || now.inode != plan.rootIdentity.inode) {
            throw FileWriteError(plan.root,
                                 "The site root folder was replaced after the pages were read; "
                                 "no page was written.",
                                 FileWriteAction::kReplace);
        }
    }
    std::size_t written = 0;
    for (std::size_t i = 0; i < plan.pages.size(); ++i) {
        const PageUpdate& page = plan.pages[i];
        if (page.changed) {
            if (hooks.beforePage) {
                hooks.beforePage(page);
            }
            const std::filesystem::path sitePath(page.sitePath);
            Descriptor folder;
            if (const int failure = OpenFolderBelow(root.get(), sitePath.parent_path(), folder);
                failure != 0) {
                throw FileWriteError(page.path, FolderFailure(failure), FileWriteAction::kReplace);
            }
            const std::string name = sitePath.filename().string();
            const auto unchanged = [&] {
                struct stat now {};
                if (::fstatat(folder.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
                    !S_ISREG(now.st_mode) || FileIdentity::ofStat(now) != page.identity) {
                    throw FileWriteError(page.path, kChangedSinceRead, FileWriteAction::kReplace);
                }
                return now;
            };
            const struct stat existing = unchanged();
            ReplaceFileInFolder(folder.get(), name, existing, page.path, page.text,
                                [&] { unchanged(); });
            ++written;
        }
        if (progress && !progress(i + 1, plan.pages.size())) {
            break;
        }
    }
    return written;
}

} // namespace larkspan

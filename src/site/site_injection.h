#pragma once

// Putting the menu into every page of a site: each page gets the head and body code generated
// for its own address, between its markers (site/page_markers.h).

#include "files/file_identity.h"
#include "generator/menu_template.h"
#include "model/project.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace larkspan {

// One page as it is to be written.
struct PageUpdate {
    std::string path;                  // as given
    std::string sitePath;              // below the site root, without links: "products/a.html"
    FileIdentity identity;             // of the file as it was read
    std::string address;               // its normalised address on the site, e.g. "/products/"
    SelectedItemIndex currentItem = 0; // the item marked current on it, 0 for none
    bool changed = false;              // whether text differs from what the file holds
    std::string text;                  // the page with the menu injected
};

// The most a page may hold; a larger page is refused before it is read.
inline constexpr std::size_t kMaxPageBytes = std::size_t{64} << 20;

struct InjectionPlan {
    std::string root;          // the site root, all links resolved
    FileIdentity rootIdentity; // of the root folder when planned
    std::vector<PageUpdate> pages;
    // One "path:line: message" (or "path: message") per fault of a page; when there is any,
    // nothing may be written.
    std::vector<std::string> problems;
    // The pages left alone because they hold no larkspan marker (as given).
    std::vector<std::string> skipped;
    // One line per menu link on the site that leads to no file under the site root.
    std::vector<std::string> deadLinks;
};

struct InjectionRules {
    // A page without any marker is a problem rather than skipped.
    bool requireMarkers = false;
};

// The item numbers a template's selected-item field takes, or none when it has no such field.
std::optional<std::size_t> SelectedItemFieldIndex(const MenuTemplate& menuTemplate);

// Reads and checks every page and works out its new text, writing nothing. siteRoot is the
// folder whose top is the site's "/". A page outside it is refused before it is opened; each
// page is reached from the root without following links on the way, and read only when it is
// a regular file of at most kMaxPageBytes. A page that holds no larkspan marker comment is
// skipped (a problem under rules.requireMarkers); one with broken markers, or in another
// encoding than UTF-8, is a problem. A relative link of the menu is taken against the site
// root and written into each page as the relative link that leads there from its folder. A
// selectedItem set in the project wins over the page's address. Throws Error (kBadInput) for a bad
// baseUrl or field value and when siteRoot is no folder; a fault of a page goes into problems.
InjectionPlan PlanInjection(const Project& project, const MenuTemplate& menuTemplate,
                            const std::vector<std::string>& pagePaths, const std::string& siteRoot,
                            const InjectionRules& rules = {});

// A seam for tests: called at write time for each changed page, before the page is looked at
// again and written, so that a test can change the page at that very moment.
struct InjectionWriteHooks {
    std::function<void(const PageUpdate&)> beforePage;
};

// Writes each changed page of a plan without problems whole or not at all, in order, and returns
// how many were written. Each page is reached from the site root folder by folder without
// following any link and is written only when it is still the file that was read (same device,
// inode, size and modification time), checked before the new text is written and again right
// before it replaces the page. progress(done, total) is called after each page; when it returns
// false, no further page is written. Throws FileWriteError for a page that cannot be written or
// that changed since it was read (the pages before it are written, the rest untouched).
std::size_t WriteInjection(const InjectionPlan& plan,
                           const std::function<bool(std::size_t, std::size_t)>& progress = {},
                           const InjectionWriteHooks& hooks = {});

} // namespace larkspan

#pragma once

// Putting the menu into every page of a site: each page gets the head and body code generated
// for its own address, between its markers (site/page_markers.h).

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
    std::string address;               // its normalised address on the site, e.g. "/products/"
    SelectedItemIndex currentItem = 0; // the item marked current on it, 0 for none
    bool changed = false;              // whether text differs from what the file holds
    std::string text;                  // the page with the menu injected
};

struct InjectionPlan {
    std::vector<PageUpdate> pages;
    // One "path:line: message" (or "path: message") per fault of a page; when there is any,
    // nothing may be written.
    std::vector<std::string> problems;
};

// The item numbers a template's selected-item field takes, or none when it has no such field.
std::optional<std::size_t> SelectedItemFieldIndex(const MenuTemplate& menuTemplate);

// Reads and checks every page and works out its new text, writing nothing. siteRoot is the
// folder whose top is the site's "/". A selectedItem set in the project wins over the page's
// address. Throws Error (kBadInput) for a bad baseUrl or field value and when siteRoot is no
// folder; a fault of a page goes into problems.
InjectionPlan PlanInjection(const Project& project, const MenuTemplate& menuTemplate,
                            const std::vector<std::string>& pagePaths, const std::string& siteRoot);

// Writes each changed page of a plan without problems whole or not at all, in order, and returns
// how many were written. progress(done, total) is called after each page; when it returns
// false, no further page is written. Throws FileWriteError for a page that cannot be written
// (the pages before it are written, the rest untouched).
std::size_t WriteInjection(const InjectionPlan& plan,
                           const std::function<bool(std::size_t, std::size_t)>& progress = {});

} // namespace larkspan

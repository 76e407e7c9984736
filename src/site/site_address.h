#pragma once

// Addresses on a site compared as a browser compares them: a link and a page are the same page
// when they resolve to the same normalised address.

#include "model/menu_items.h"

#include <optional>
#include <string>
#include <string_view>

namespace larkspan {

// The published site's "scheme://host[:port]" and the path its root is served under
// ("https://example.org/docs/"), or none. Links to this origin count as links on the site;
// without one, only links without scheme and host do.
class SiteOrigin {
public:
    SiteOrigin() = default;
    // Throws Error (kBadInput) for a baseUrl that is not an http or https address without query
    // and fragment.
    explicit SiteOrigin(std::string_view baseUrl);

    // "" when the site's own origin is unknown, else e.g. "https://example.org".
    const std::string& text() const { return origin_; }
    // The normalised path of the site's root folder, always ending in "/": "/" for a site served
    // from the top of its host, "/docs/" for one under https://example.org/docs.
    const std::string& basePath() const { return basePath_; }

private:
    std::string origin_;
    std::string basePath_ = "/";
};

// Why baseUrl cannot be a site's base address, or "" when it can (also when it is empty).
std::string CheckBaseUrl(std::string_view baseUrl);

// The address that reference (a link as written in a page) names when the page at pagePath
// (an absolute path on the site, e.g. "/products/index.html") holds it, in the form used to
// compare addresses: its path and query, percent-encoding normalised (unreserved characters
// decoded, other escapes in upper case, characters a browser escapes escaped), dot segments
// removed, "index.html" and "index.htm" dropped so that they equal their folder, the fragment
// dropped. None when it names no page of this site: another scheme or host, or only a fragment
// or nothing (the page it stands in, whichever page that is).
std::optional<std::string> SiteAddressOf(std::string_view reference, std::string_view pagePath,
                                         const SiteOrigin& origin);

// The normalised address of a page given by its path below the site root ("/products/laptops/",
// which is "/docs/products/laptops/" on a site under "/docs/") or by its whole address on the
// site's origin. Throws Error (kBadInput) when it names no page of the site.
std::string PageAddress(std::string_view pagePath, const SiteOrigin& origin);

// The path below the site root of a page's address ("/docs/a/" is "/a/" on a site under
// "/docs/"), or none when the address lies outside the site's base path.
std::optional<std::string> PathBelowBase(std::string_view address, const SiteOrigin& origin);

// The 1-based number of the first item whose link names the page at pageAddress (as
// PageAddress returns it), or 0 when none does. A relative link is taken against the site's
// root (its base path), as --inject writes it into every page.
SelectedItemIndex CurrentItemNumber(MenuItems items, std::string_view pageAddress,
                                    const SiteOrigin& origin);

} // namespace larkspan

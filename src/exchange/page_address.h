#pragma once

#include <string>
#include <string_view>

namespace larkspan {

// Where an imported page lives: the site's "scheme://host" when known (else "") and the page's
// path from the site root ("/", "/services/", "/services/web.html").
struct PageAddress {
    std::string origin;
    std::string path = "/";

    std::string text() const { return origin + path; }
};

// The place of --import-base: "services/" or "/services/" (a folder; a last part without a dot
// is taken as a folder too), "services/web.html" (the page itself), or a full http or https
// address. Throws Error (kBadInput) for another scheme.
PageAddress ParsePageAddress(std::string_view base);

// Whether the browser resolves href against the page's own address: not empty, no scheme
// (mailto:, https:), not root-relative or "//host", not a fragment or query of the page alone.
bool IsPageRelative(std::string_view href);

// The link href leads to from the page, as a root-relative path (or a full address when the
// page's origin is known), dot segments removed as the browser removes them.
std::string ResolveAgainstPage(std::string_view href, const PageAddress& page);

// The page's address after a <base href> it holds, resolved as the browser resolves it.
PageAddress WithBaseElement(const PageAddress& page, std::string_view baseHref);

} // namespace larkspan

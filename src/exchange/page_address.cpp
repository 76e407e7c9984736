/*
 * Turns links written relative to an imported page into root-relative or full addresses. The
 * page's place is parsed into an origin and a path, a base element can then replace either, and a
 * link is joined to the folder part of that path. Joined and parsed paths go through one
 * dot-segment remover, which needs a leading '/', so its callers add or check that slash first.
 */
#include "exchange/page_address.h"

#include "model/error.h"

#include <algorithm>
#include <vector>

namespace larkspan {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length of href's scheme with its ':', or 0 when it has none.
std::size_t SchemeLength(std::string_view href) {
    if (href.empty() ||
        !((href[0] >= 'a' && href[0] <= 'z') || (href[0] >= 'A' && href[0] <= 'Z'))) {
        return 0;
    }
    // The scan stops at the first character a scheme cannot hold, so "mailto:a" gives 7 but
    // "docs/a:b" gives 0.
    for (std::size_t i = 1; i < href.size(); ++i) {
        const char c = Lower(href[i]);
        if (c == ':') {
            return i + 1;
        }
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
              c == '.')) {
            return 0;
        }
    }
    return 0;
}

// path (starting with '/') without "." and ".." segments; ".." above the root stays at it.
std::string RemoveDotSegments(std::string_view path) {
    std::vector<std::string_view> kept;
    // Skips the leading '/'. Empty segments are kept, so "/a//b" keeps both slashes and a final
    // '/' survives.
    std::size_t start = 1;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const bool last = slash == std::string_view::npos;
        const std::string_view segment =
            path.substr(start, last ? std::string_view::npos : slash - start);
        if (segment == "..") {
            if (!kept.empty()) {
                kept.pop_back();
            }
            if (last) {
                // A final dot segment names a folder; the empty segment makes the result end in
                // '/', so "/a/b/.." gives "/a/".
                kept.emplace_back();
            }
        } else if (segment == ".") {
            if (last) {
                kept.emplace_back();
            }
        } else {
            kept.push_back(segment);
        }
        if (last) {
            break;
        }
        start = slash + 1;
    }
    std::string result;
    for (const std::string_view segment : kept) {
        result += '/';
        result += segment;
    }
    return result.empty() ? "/" : result;
}

// An http or https address split into origin and path (query and fragment dropped).
PageAddress SplitFullAddress(std::string_view address) {
    const std::size_t schemeLength = SchemeLength(address);
    std::string scheme;
    for (std::size_t i = 0; i + 1 < schemeLength; ++i) {
        scheme += Lower(address[i]);
    }
    if ((scheme != "http" && scheme != "https") || address.substr(schemeLength, 2) != "//") {
        throw Error(ExitStatus::kBadInput,
                    "--import-base " + Quoted(address) +
                        ": give the page's path in the site (services/) or its http or https "
                        "address");
    }
    const std::size_t pathStart = address.find_first_of("/?#", schemeLength + 2);
    PageAddress page;
    page.origin = std::string(address.substr(0, pathStart));
    if (pathStart != std::string_view::npos && address[pathStart] == '/') {
        const std::string_view path = address.substr(pathStart);
        page.path = RemoveDotSegments(path.substr(0, path.find_first_of("?#")));
    }
    return page;
}

} // namespace

PageAddress ParsePageAddress(std::string_view base) {
    // Without the cast, UTF-8 bytes would be negative where char is signed and would be trimmed as
    // blanks.
    while (!base.empty() && static_cast<unsigned char>(base.front()) <= 0x20) {
        base.remove_prefix(1);
    }
    while (!base.empty() && static_cast<unsigned char>(base.back()) <= 0x20) {
        base.remove_suffix(1);
    }
    PageAddress page;
    if (SchemeLength(base) > 0) {
        page = SplitFullAddress(base);
    } else {
        const std::string_view path = base.substr(0, base.find_first_of("?#"));
        page.path =
            RemoveDotSegments(path.starts_with('/') ? std::string(path) : "/" + std::string(path));
    }
    // "services" becomes "/services/", while "/services/web.html" stays a page. Without the added
    // slash, ResolveAgainstPage would drop "services" when it cuts the path back to its folder.
    const std::string_view last = std::string_view(page.path).substr(page.path.rfind('/') + 1);
    if (!last.empty() && last.find('.') == std::string_view::npos) {
        page.path += '/';
    }
    return page;
}

bool IsPageRelative(std::string_view href) {
    // Browsers read a leading backslash in a web page's link as '/', so it counts as root-relative
    // here.
    return !href.empty() && href.front() != '/' && href.front() != '\\' && href.front() != '#' &&
           SchemeLength(href) == 0;
}

std::string ResolveAgainstPage(std::string_view href, const PageAddress& page) {
    const std::size_t suffixStart = std::min(href.find_first_of("?#"), href.size());
    const std::string_view path = href.substr(0, suffixStart);
    const std::string_view suffix = href.substr(suffixStart);
    // A query or fragment alone refers to the page itself, so its file name stays.
    if (path.empty()) {
        return page.origin + page.path + std::string(suffix);
    }
    // From "/services/web.html", "../a.html?x" joins to "/services/../a.html" and gives
    // "/a.html?x"; the suffix is set aside so that dots in it are not taken for segments.
    const std::string folder = page.path.substr(0, page.path.rfind('/') + 1);
    return page.origin + RemoveDotSegments(folder + std::string(path)) + std::string(suffix);
}

PageAddress WithBaseElement(const PageAddress& page, std::string_view baseHref) {
    if (baseHref.empty() || baseHref.starts_with('#')) {
        return page;
    }
    if (SchemeLength(baseHref) > 0) {
        try {
            return SplitFullAddress(baseHref);
        } catch (const Error&) {
            return page; // a base the links cannot use; they keep the page's own address
        }
    }
    // Must come before the single-slash case, which would take the host for a path segment.
    if (baseHref.starts_with("//")) {
        return page;
    }
    PageAddress based = page;
    if (baseHref.starts_with('/')) {
        based.path = RemoveDotSegments(baseHref.substr(0, baseHref.find_first_of("?#")));
    } else {
        // The empty origin makes the result a bare path, ready to store; based keeps the page's
        // origin.
        const std::string resolved = ResolveAgainstPage(baseHref, PageAddress{"", page.path});
        based.path = resolved.substr(0, resolved.find_first_of("?#"));
    }
    return based;
}

} // namespace larkspan

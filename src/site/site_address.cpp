/*
 * Reduces links and page paths to one normalised spelling, so that two addresses can be compared
 * as plain strings. Split does the clean-up and cuts the text into a Reference whose path and
 * query already have normalised escapes; RemoveDotSegments and WithoutIndexFile then settle the
 * path, and OriginOf the host. SiteOrigin takes the base URL through these steps once, and
 * SiteAddressOf takes a link through them and sets it against that origin. PageAddress and
 * CurrentItemNumber build on SiteAddressOf, while PathBelowBase expects an address already in the
 * normalised form. The functions share no state beyond the const SiteOrigin passed in.
 */
#include "site/site_address.h"

#include "model/error.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace larkspan {

namespace {

bool IsAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsUnreserved(char c) {
    return IsAsciiAlpha(c) || IsAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Gives -1 for a character that is no hex digit, so callers must test for >= 0 before they
// calculate with the result.
int HexValue(char c) {
    if (IsAsciiDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        // tolower is undefined for negative values other than EOF, which a plain char beyond ASCII
        // can be; hence the cast.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return lower;
}

// The bytes a browser escapes when it parses a path or a query (the URL Standard's path and
// special-query percent-encode sets): controls, space, quotes and angle brackets, and every
// byte beyond ASCII.
bool EscapedInPath(unsigned char c) {
    return c <= 0x20 || c >= 0x7F || c == '"' || c == '#' || c == '<' || c == '>' || c == '?' ||
           c == '`' || c == '{' || c == '}';
}

// Unlike a path, a query keeps "?", "`", "{" and "}" as they are but has the apostrophe escaped.
bool EscapedInQuery(unsigned char c) {
    return c <= 0x20 || c >= 0x7F || c == '"' || c == '#' || c == '<' || c == '>' || c == '\'';
}

// text with the escapes of unreserved characters decoded, every other escape in upper case and
// the bytes a browser would escape escaped. A "%" that starts no escape stays as it is, as
// browsers leave it.
std::string NormalisedEscapes(std::string_view text, bool (*escaped)(unsigned char)) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Both digits must be there: a text ending in "%4" keeps its "%" and "4" as ordinary
        // characters.
        if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            const auto decoded =
                static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            // "%7e" is 7 * 16 + 14 = 126, the unreserved "~", and is written plainly. "%2f" is 47,
            // a slash, and becomes "%2F": decoding it would add a path separator the link does not
            // have.
            if (IsUnreserved(decoded)) {
                out += decoded;
            } else {
                out += '%';
                out += kHex[static_cast<unsigned char>(decoded) >> 4];
                out += kHex[static_cast<unsigned char>(decoded) & 0x0F];
            }
            i += 2;
        } else if (c != '%' && escaped(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Removes "." and ".." segments as RFC 3986 (5.2.4) does.
std::string RemoveDotSegments(std::string_view in) {
    std::string out;
    // Cuts the last segment together with its slash, "/a/b" to "/a". With nothing left to cut, out
    // stays empty, so ".." stops at the root.
    const auto popSegment = [&out] {
        const auto slash = out.rfind('/');
        out.erase(slash == std::string::npos ? 0 : slash);
    };
    while (!in.empty()) {
        if (in.starts_with("../")) {
            in.remove_prefix(3);
        } else if (in.starts_with("./")) {
            in.remove_prefix(2);
        } else if (in.starts_with("/./")) {
            // Two characters go, not three, because the second slash begins the next segment; the
            // "/../" case below keeps its last slash for the same reason.
            in.remove_prefix(2);
        } else if (in == "/.") {
            in = "/";
        } else if (in.starts_with("/../")) {
            in.remove_prefix(3);
            popSegment();
        } else if (in == "/..") {
            in = "/";
            popSegment();
        } else if (in == "." || in == "..") {
            in = {};
        } else {
            // The search starts at 1 so that a leading slash belongs to the segment and each pass
            // takes at least one character. "/a/b/../c" moves "/a" and "/b" to out, then "/../"
            // cuts out back to "/a", and "/c" makes it "/a/c".
            const auto end = in.find('/', 1);
            const auto segment = in.substr(0, end);
            out += segment;
            in.remove_prefix(segment.size());
        }
    }
    return out;
}

// A link split as RFC 3986 (appendix B) splits it, after the clean-up a browser does first.
struct Reference {
    std::string scheme; // lower case; "" when there is none
    // Kept apart from the text because "//" followed by nothing has an authority, though an empty
    // one.
    bool hasAuthority = false;
    std::string authority;
    std::string path;
    // Lets "/a?" stay different from "/a": SiteAddressOf writes the "?" even when the query is
    // empty.
    bool hasQuery = false;
    std::string query;
    // The fragment's text is dropped; CheckBaseUrl needs to know only that there was one.
    bool hasFragment = false;
};

bool IsControlOrSpace(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

Reference Split(std::string_view raw) {
    // Browsers drop leading and trailing controls and blanks and every tab and line break, and
    // read a backslash before the query as a slash in http and https addresses.
    while (!raw.empty() && IsControlOrSpace(raw.front())) {
        raw.remove_prefix(1);
    }
    while (!raw.empty() && IsControlOrSpace(raw.back())) {
        raw.remove_suffix(1);
    }
    std::string text;
    text.reserve(raw.size());
    bool beforeQuery = true;
    for (const char c : raw) {
        if (c == '\t' || c == '\n' || c == '\r') {
            continue;
        }
        if (c == '?' || c == '#') {
            beforeQuery = false;
        }
        // "\a?b\c" becomes "/a?b\c": the flag falls at the first "?" or "#", and later backslashes
        // are kept.
        text += c == '\\' && beforeQuery ? '/' : c;
    }

    Reference reference;
    std::string_view rest = text;
    if (!rest.empty() && IsAsciiAlpha(rest.front())) {
        std::size_t i = 1;
        while (i < rest.size() && (IsAsciiAlpha(rest[i]) || IsAsciiDigit(rest[i]) ||
                                   rest[i] == '+' || rest[i] == '-' || rest[i] == '.')) {
            ++i;
        }
        // Without a colon right after these characters there is no scheme, and rest is left whole:
        // "about.html" stays a path.
        if (i < rest.size() && rest[i] == ':') {
            reference.scheme = Lower(rest.substr(0, i));
            rest.remove_prefix(i + 1);
        }
    }
    // The fragment goes first, since a "?" inside it starts no query: "/a#b?c" has the path "/a"
    // and no query.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        reference.hasFragment = true;
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        reference.hasQuery = true;
        reference.query = NormalisedEscapes(rest.substr(question + 1), EscapedInQuery);
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        reference.hasAuthority = true;
        reference.authority = std::string(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    }
    // Escapes are settled before any dot segments are removed, so "%2e%2e/" has become "../" by
    // then and is resolved like it.
    reference.path = NormalisedEscapes(rest, EscapedInPath);
    return reference;
}

bool IsWebScheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https";
}

// "scheme://host[:port]" in lower case without user name and default port, or "" when the
// authority has no host or a port that is no number.
std::string OriginOf(std::string_view scheme, std::string_view authority) {
    // The user name goes before the port is sought, or the colon in "user:word@host" would be
    // taken for the one before a port.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    const auto colon = authority.rfind(':');
    const auto bracket = authority.rfind(']');
    // A colon inside brackets belongs to an IPv6 address. "[::1]" has no port, while in
    // "[::1]:8080" the last colon stands after the bracket and splits off "8080".
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) {
        return {};
    }
    std::string origin = std::string(scheme) + "://" + Lower(host);
    // A colon with nothing after it, as in "example.org:", counts as no port.
    if (!port.empty()) {
        unsigned number = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        // The number must use up the whole port text, so "80a" fails, as does a value too large
        // for unsigned. Leading zeros pass and vanish: "0080" is 80.
        if (error != std::errc{} || end != port.data() + port.size() || number > 65535) {
            return {};
        }
        const unsigned defaultPort = scheme == "https" ? 443 : 80;
        if (number != defaultPort) {
            origin += ":" + std::to_string(number);
        }
    }
    return origin;
}

std::string WithoutIndexFile(std::string path) {
    for (const std::string_view index : {"/index.html", "/index.htm"}) {
        if (path.ends_with(index)) {
            // The + 1 keeps the slash: "/docs/index.html" has 16 characters and the name 11, so
            // the cut is at 6 and leaves "/docs/". As the slash is part of the match,
            // "/myindex.html" is not touched.
            path.erase(path.size() - index.size() + 1);
            break;
        }
    }
    return path;
}

} // namespace

std::string CheckBaseUrl(std::string_view baseUrl) {
    if (baseUrl.empty()) {
        return {};
    }
    const Reference reference = Split(baseUrl);
    if (!IsWebScheme(reference.scheme) || !reference.hasAuthority ||
        OriginOf(reference.scheme, reference.authority).empty()) {
        return "must be an http or https address such as https://example.org";
    }
    if (reference.hasQuery || reference.hasFragment) {
        return "must be the address of the site's root folder without query or fragment, such "
               "as https://example.org/ or https://example.org/docs/";
    }
    return {};
}

// An empty baseUrl passes the check and leaves the defaults, no origin and the base path "/".
// After a check passed on any other text, OriginOf is known to give a non-empty origin.
SiteOrigin::SiteOrigin(std::string_view baseUrl) {
    if (const std::string problem = CheckBaseUrl(baseUrl); !problem.empty()) {
        throw Error(ExitStatus::kBadInput, "baseUrl " + Quoted(baseUrl) + " " + problem);
    }
    if (!baseUrl.empty()) {
        const Reference reference = Split(baseUrl);
        origin_ = OriginOf(reference.scheme, reference.authority);
        // The root is a folder: "https://example.org/docs" serves its pages under "/docs/".
        basePath_ = WithoutIndexFile(RemoveDotSegments(reference.path));
        if (!basePath_.starts_with('/')) {
            basePath_.insert(basePath_.begin(), '/');
        }
        if (!basePath_.ends_with('/')) {
            basePath_ += '/';
        }
    }
}

std::optional<std::string> SiteAddressOf(std::string_view link, std::string_view pagePath,
                                         const SiteOrigin& origin) {
    Reference reference = Split(link);
    // Empty when the site has no origin, because the search then finds no colon in an empty text.
    const std::string_view originScheme =
        std::string_view(origin.text()).substr(0, origin.text().find(':'));
    if (!reference.scheme.empty()) {
        if (!IsWebScheme(reference.scheme)) {
            return std::nullopt;
        }
        if (!reference.hasAuthority) {
            // With the site's own scheme, "https:about.html" is left without a host and resolved
            // below like the relative link "about.html".
            if (reference.scheme != originScheme) {
                // "https:host/path" from a page of another scheme names that host.
                std::string_view rest = reference.path;
                // However many slashes follow the scheme, the host starts after them:
                // "http:/host/a" gives the host "host" and the path "/a".
                while (rest.starts_with('/')) {
                    rest.remove_prefix(1);
                }
                const auto slash = rest.find('/');
                reference.hasAuthority = true;
                reference.authority = std::string(rest.substr(0, slash));
                reference.path =
                    slash == std::string_view::npos ? "" : std::string(rest.substr(slash));
            }
        }
    }
    if (reference.hasAuthority) {
        const std::string scheme =
            reference.scheme.empty() ? std::string(originScheme) : reference.scheme;
        // A link like "//host/a" borrows the site's scheme. The test for an empty origin is needed
        // because OriginOf gives "" for an unusable authority, which would otherwise equal the
        // text of a site without origin.
        if (origin.text().empty() || OriginOf(scheme, reference.authority) != origin.text()) {
            return std::nullopt;
        }
        if (reference.path.empty()) {
            reference.path = "/";
        }
    }

    // The page's own query plays no part: every reference replaces it.
    const std::string_view basePath = pagePath.substr(0, pagePath.find('?'));

    std::string path;
    if (reference.path.starts_with('/')) {
        path = RemoveDotSegments(reference.path);
    } else if (reference.path.empty()) {
        if (!reference.hasQuery) {
            // Nothing or a fragment alone: the page the link stands in, whichever it is.
            return std::nullopt;
        }
        // A query alone keeps the page's own path: "?p=2" on "/list/index.html" ends up as
        // "/list/?p=2". No dot segments are removed here, so pagePath must come without them.
        path = basePath;
    } else {
        const auto lastSlash = basePath.rfind('/');
        // The folder is everything up to the page's last slash. "../about.html" on
        // "/products/index.html" is joined to "/products/../about.html" and resolves to
        // "/about.html".
        path = RemoveDotSegments(std::string(basePath.substr(
                                     0, lastSlash == std::string_view::npos ? 0 : lastSlash + 1)) +
                                 reference.path);
        if (!path.starts_with('/')) {
            path.insert(path.begin(), '/');
        }
    }
    // The index name is recognised only at the end of the text, so it must go before the query is
    // added: "/a/index.html?x=1" becomes "/a/?x=1".
    std::string address = WithoutIndexFile(std::move(path));
    if (reference.hasQuery) {
        address += '?' + reference.query;
    }
    return address;
}

std::string PageAddress(std::string_view pagePath, const SiteOrigin& origin) {
    // Resolved against "/" before the base path is put in front, so ".." cannot climb out of it:
    // "/../x" under "/docs/" becomes "/x" and then "/docs/x".
    auto address = SiteAddressOf(pagePath, "/", origin);
    const Reference reference = Split(pagePath);
    if (address && reference.scheme.empty() && !reference.hasAuthority) {
        // A path below the site root, which is served under the base path.
        address->insert(0, origin.basePath(), 0, origin.basePath().size() - 1);
    }
    if (!address) {
        throw Error(ExitStatus::kBadInput,
                    "page " + Quoted(pagePath) + " is no address on the site" +
                        (origin.text().empty()
                             ? std::string(" (give its path, such as /about/, or set the "
                                           "project's baseUrl)")
                             : " " + origin.text()));
    }
    return *address;
}

std::optional<std::string> PathBelowBase(std::string_view address, const SiteOrigin& origin) {
    const std::string& base = origin.basePath();
    const std::string_view folder = std::string_view(base).substr(0, base.size() - 1);
    // The final slash of base keeps "/docsearch/" from passing as a page under "/docs/". The cut
    // leaves that slash in the result, so "/docs/a/" gives "/a/".
    if (address.starts_with(base)) {
        return std::string(address.substr(folder.size()));
    }
    // The base folder without its final slash, which servers redirect to the folder.
    if (address.starts_with(folder) &&
        (address.size() == folder.size() || address[folder.size()] == '?')) {
        return "/" + std::string(address.substr(folder.size()));
    }
    return std::nullopt;
}

SelectedItemIndex CurrentItemNumber(MenuItems items, std::string_view pageAddress,
                                    const SiteOrigin& origin) {
    for (int p = 0; p < items.Count(); ++p) {
        // A link that names no page of the site gives an empty optional, which equals no address,
        // so it is passed over. MenuCode::currentFor makes the same comparison on addresses
        // resolved beforehand, and the two must stay in step.
        if (SiteAddressOf(items.ItemAt(p).link, origin.basePath(), origin) == pageAddress) {
            return p + 1;
        }
    }
    return 0;
}

} // namespace larkspan

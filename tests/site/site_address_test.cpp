// Links against page addresses, with the expected addresses written from how a browser resolves
// and normalises a link (RFC 3986 resolution, the URL Standard's clean-up and escapes).

#include "model/error.h"
#include "site/site_address.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace larkspan {
namespace {

// One row holds a link, the page it stands on, the site's base URL and the address expected for
// it. PrintTo and the naming lambda at the end of the table both use name, so a failing row is
// reported by it.
struct AddressCase {
    // GoogleTest builds the test's name from this, so it must be unique within the table and hold
    // nothing but letters, digits or underscores.
    const char* name;
    const char* link;
    const char* page;
    const char* baseUrl;
    // Unset when the link names no page of the site, which is a different result from an empty
    // address.
    std::optional<std::string> address;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AddressCase; otherwise failure reports fall back to a dump of the struct's bytes.
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

class SiteAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(SiteAddressTest, ResolvesAsABrowserDoes) {
    const AddressCase& c = GetParam();
    // Both sides compare as optionals, so a row with kNone passes when no address comes back, and
    // a row with an address fails cleanly in that case instead of reading a missing value.
    EXPECT_EQ(SiteAddressOf(c.link, c.page, SiteOrigin(c.baseUrl)), c.address)
        << c.link << " on " << c.page;
}

const std::optional<std::string> kNone = std::nullopt;

// "../../../about.html" on /products/ removes products with the first ".."; the other two find
// nothing left to remove, giving /about.html. The index name is cut from the path and the query
// kept behind it, so "/a/index.html?x=1" becomes "/a/?x=1". %41 is decoded to A, but %2f stays
// escaped as %2F, since decoding it would add a path segment. The last row expects /other/
// although the base path is /project/: SiteAddressOf compares origins, and the base path is the
// business of PathBelowBase.
INSTANTIATE_TEST_SUITE_P(
    Links, SiteAddressTest,
    ::testing::Values(
        AddressCase{"RootFromAnyPage", "/", "/products/phones.html", "", "/"},
        AddressCase{"IndexHtmlIsItsFolder", "/index.html", "/about.html", "", "/"},
        AddressCase{"IndexHtmIsItsFolder", "/products/index.htm", "/", "", "/products/"},
        AddressCase{"IndexNameIsCaseSensitive", "/Index.html", "/", "", "/Index.html"},
        AddressCase{"RelativeToAFolderPage", "laptops/", "/products/", "", "/products/laptops/"},
        AddressCase{"RelativeToAFileInAFolder", "laptops/", "/products/index.html", "",
                    "/products/laptops/"},
        AddressCase{"ParentFolder", "../about.html", "/products/laptops/", "",
                    "/products/about.html"},
        AddressCase{"ParentsAboveTheRootStopAtIt", "../../../about.html", "/products/", "",
                    "/about.html"},
        AddressCase{"DotIsTheFolder", "./", "/products/phones.html", "", "/products/"},
        AddressCase{"DotSegmentsInAnAbsolutePath", "/products/./laptops/../phones.html", "/", "",
                    "/products/phones.html"},
        AddressCase{"FragmentIgnored", "phones.html#specs", "/products/", "",
                    "/products/phones.html"},
        AddressCase{"FragmentAloneNamesNoPage", "#top", "/products/", "", kNone},
        AddressCase{"EmptyLinkNamesNoPage", "", "/products/", "", kNone},
        AddressCase{"QueryAloneKeepsThePagePath", "?page=2", "/search.html", "",
                    "/search.html?page=2"},
        AddressCase{"QueryIsKept", "/search.html?q=menu", "/", "", "/search.html?q=menu"},
        AddressCase{"EmptyQueryIsKept", "/a?", "/", "", "/a?"},
        AddressCase{"IndexDroppedBeforeTheQuery", "/a/index.html?x=1", "/", "", "/a/?x=1"},
        AddressCase{"BlankInQueryEscaped", "/search.html?q=a b", "/", "", "/search.html?q=a%20b"},
        AddressCase{"UnreservedEscapesDecoded", "/%7Euser/%41bout", "/", "", "/~user/About"},
        AddressCase{"OtherEscapesUpperCase", "/caf%c3%a9/", "/", "", "/caf%C3%A9/"},
        AddressCase{"NonAsciiEscaped", "/caf\xC3\xA9/", "/", "", "/caf%C3%A9/"},
        AddressCase{"EscapedSlashStaysEscaped", "/a%2fb", "/", "", "/a%2Fb"},
        AddressCase{"EscapedDotsAreDotSegments", "/x/%2e%2E/y", "/", "", "/y"},
        AddressCase{"LonePercentStays", "/100%", "/", "", "/100%"},
        AddressCase{"BackslashesAreSlashes", "\\products\\", "/", "", "/products/"},
        AddressCase{"OuterBlanksAndTabsDropped", "  /ab\tout.html\n ", "/", "", "/about.html"},
        AddressCase{"SameOriginAbsolute", "https://example.org/about.html", "/",
                    "https://example.org", "/about.html"},
        AddressCase{"OriginCaseAndDefaultPort", "HTTPS://Example.ORG:443/about.html", "/",
                    "https://example.org/", "/about.html"},
        AddressCase{"OriginWithoutPath", "https://example.org", "/x/", "https://example.org", "/"},
        AddressCase{"SchemeRelative", "//example.org/about.html", "/x/", "https://example.org",
                    "/about.html"},
        AddressCase{"UserNameIgnored", "https://me@example.org/x", "/", "https://example.org",
                    "/x"},
        AddressCase{"SameSchemeWithoutSlashesIsRelative", "https:about.html", "/products/",
                    "https://example.org", "/products/about.html"},
        AddressCase{"OtherScheme", "http://example.org/about.html", "/", "https://example.org",
                    kNone},
        AddressCase{"OtherPort", "https://example.org:8443/", "/", "https://example.org", kNone},
        AddressCase{"OtherHost", "https://other.example/", "/", "https://example.org", kNone},
        AddressCase{"AbsoluteWithoutBaseUrl", "https://example.org/about.html", "/", "", kNone},
        AddressCase{"Mail", "mailto:me@example.org", "/", "https://example.org", kNone},
        AddressCase{"Script", "javascript:void(0)", "/", "", kNone},
        AddressCase{"SubPathAbsolutePath", "/project/about.html", "/project/guide/",
                    "https://user.example.io/project/", "/project/about.html"},
        AddressCase{"SubPathRelative", "../about.html", "/project/guide/",
                    "https://user.example.io/project/", "/project/about.html"},
        AddressCase{"SubPathFullAddress", "https://user.example.io/project/guide/index.html",
                    "/project/", "https://user.example.io/project", "/project/guide/"},
        AddressCase{"SubPathOtherPathOfTheHost", "https://user.example.io/other/", "/project/",
                    "https://user.example.io/project/", "/other/"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BaseUrlCase {
    const char* name;
    const char* baseUrl;
    // True when CheckBaseUrl is expected to have no complaint, which it reports as an empty text.
    bool accepted;
};

void PrintTo(const BaseUrlCase& c, std::ostream* os) {
    *os << c.name;
}

class BaseUrlTest : public ::testing::TestWithParam<BaseUrlCase> {};

// The check and the constructor must refuse the same values, one by returning a message and the
// other by throwing Error. Code that skips the check therefore still gets no SiteOrigin from these
// refused texts.
TEST_P(BaseUrlTest, TakesAnHttpOriginOnly) {
    const BaseUrlCase& c = GetParam();
    // The message is streamed too, so a row that is refused against expectation shows the reason
    // given.
    EXPECT_EQ(CheckBaseUrl(c.baseUrl).empty(), c.accepted) << CheckBaseUrl(c.baseUrl);
    if (!c.accepted) {
        EXPECT_THROW(SiteOrigin{c.baseUrl}, Error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    BaseUrls, BaseUrlTest,
    ::testing::Values(BaseUrlCase{"Empty", "", true},
                      BaseUrlCase{"Https", "https://example.org", true},
                      BaseUrlCase{"FinalSlash", "http://example.org/", true},
                      BaseUrlCase{"Port", "http://localhost:8080", true},
                      BaseUrlCase{"WithPath", "https://example.org/blog/", true},
                      BaseUrlCase{"WithPathWithoutFinalSlash", "https://example.org/blog", true},
                      BaseUrlCase{"WithQuery", "https://example.org/?a", false},
                      BaseUrlCase{"PathWithQuery", "https://example.org/blog/?a", false},
                      BaseUrlCase{"WithFragment", "https://example.org/blog/#top", false},
                      BaseUrlCase{"NoScheme", "example.org", false},
                      BaseUrlCase{"Ftp", "ftp://example.org", false},
                      BaseUrlCase{"NoHost", "https:///", false},
                      BaseUrlCase{"BadPort", "https://example.org:x", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct BasePathCase {
    const char* name;
    const char* baseUrl;
    // The expected folder, which begins and ends with a slash even where the base URL does not.
    const char* basePath;
};

void PrintTo(const BasePathCase& c, std::ostream* os) {
    *os << c.name;
}

class BasePathTest : public ::testing::TestWithParam<BasePathCase> {};

// The root of the site is a folder, however the address names it.
TEST_P(BasePathTest, IsTheFolderTheSiteIsServedFrom) {
    EXPECT_EQ(SiteOrigin(GetParam().baseUrl).basePath(), GetParam().basePath);
}

// The path gets the same clean-up as a link and then a final slash. "/a/./b/../c" loses "." and
// the pair "b/..", leaving "/a/c", and ends as "/a/c/". An index.html gives way to its folder, %7E
// is decoded to "~", and the two raw bytes C3 A9 are escaped as %C3%A9.
INSTANTIATE_TEST_SUITE_P(
    BasePaths, BasePathTest,
    ::testing::Values(BasePathCase{"None", "", "/"},
                      BasePathCase{"HostOnly", "https://example.org", "/"},
                      BasePathCase{"HostAndSlash", "https://example.org/", "/"},
                      BasePathCase{"Folder", "https://example.org/docs/", "/docs/"},
                      BasePathCase{"FolderWithoutSlash", "https://example.org/docs", "/docs/"},
                      BasePathCase{"DeeperWithDots", "https://example.org/a/./b/../c", "/a/c/"},
                      BasePathCase{"IndexFile", "https://example.org/docs/index.html", "/docs/"},
                      BasePathCase{"Escapes", "https://example.org/%7Eme/caf\xC3\xA9/",
                                   "/~me/caf%C3%A9/"}),
    [](const auto& info) { return std::string(info.param.name); });

// Items 2 and 3 share the address /products/, because index.html is dropped from the link of the
// third. The tests below rely on that duplicate and on "#" naming no page.
MenuItemList Menu() {
    return MenuItemList({{"Home", "/", 0},
                         {"Products", "/products/", 0},
                         {"All products", "/products/index.html", 1},
                         {"Help", "#", 0}});
}

// Item numbers start at 1, which leaves 0 free to mean that no item matches. For /products/ both
// items 2 and 3 fit, and the lower number wins.
TEST(CurrentItemNumber, IsTheFirstItemLinkingToThePage) {
    const SiteOrigin origin;
    EXPECT_EQ(CurrentItemNumber(Menu(), PageAddress("/", origin), origin), 1);
    EXPECT_EQ(CurrentItemNumber(Menu(), PageAddress("/products/index.html", origin), origin), 2);
    // A page given without a leading slash is taken from the site root, so "products/" and
    // "/products/index.html" are one page.
    EXPECT_EQ(CurrentItemNumber(Menu(), PageAddress("products/", origin), origin), 2);
}

TEST(CurrentItemNumber, IsNoneWhenNoLinkNamesThePage) {
    const SiteOrigin origin;
    // "#" stands for whichever page holds it, so it marks no page.
    EXPECT_EQ(CurrentItemNumber(Menu(), PageAddress("/about.html", origin), origin), 0);
    // The query belongs to the address: "/products/?all" is not "/products/", so items 2 and 3 do
    // not match.
    EXPECT_EQ(CurrentItemNumber(Menu(), PageAddress("/products/?all", origin), origin), 0);
}

// A relative link names the same page wherever the menu is: it is the site root's.
TEST(CurrentItemNumber, TakesRelativeLinksFromTheSiteRoot) {
    const SiteOrigin origin;
    const MenuItemList items({{"Home", "index.html", 0}, {"Web", "services/web.html", 0}});
    EXPECT_EQ(CurrentItemNumber(items, PageAddress("/", origin), origin), 1);
    // The page's address is /services/, and an item linking to a file inside that folder does not
    // mark the folder's own page.
    EXPECT_EQ(CurrentItemNumber(items, PageAddress("/services/index.html", origin), origin), 0);
    EXPECT_EQ(CurrentItemNumber(items, PageAddress("/services/web.html", origin), origin), 2);
    // Guards against matching by file name alone: "services/web.html" and "/web.html" end alike
    // but are different pages.
    EXPECT_EQ(CurrentItemNumber(items, PageAddress("/web.html", origin), origin), 0);
}

// Where SiteAddressOf returns an unset optional, PageAddress throws Error, so its callers get a
// plain string that is sure to name a page.
TEST(PageAddress, RefusesWhatNamesNoPageOfTheSite) {
    EXPECT_THROW(PageAddress("https://other.example/", SiteOrigin("https://example.org")), Error);
    EXPECT_THROW(PageAddress("#top", SiteOrigin()), Error);
    EXPECT_EQ(PageAddress("https://example.org/a/index.htm", SiteOrigin("https://example.org")),
              "/a/");
}

// Pages of a site under a sub-path are addressed below it; links in every form name them.
TEST(SubPathSite, PagePathsAreTakenBelowTheBasePath) {
    const SiteOrigin origin("https://user.example.io/project/");
    // PageAddress reads "/" as the site root and puts the base path in front, giving "/project/".
    // A menu link "/" would mean the host's root instead, so the two must not be mixed up.
    EXPECT_EQ(PageAddress("/", origin), "/project/");
    EXPECT_EQ(PageAddress("/guide/index.html", origin), "/project/guide/");
    EXPECT_EQ(PageAddress("guide/usage.html", origin), "/project/guide/usage.html");
    // A whole address already contains the base path, so it must not be added a second time.
    EXPECT_EQ(PageAddress("https://user.example.io/project/about.html", origin),
              "/project/about.html");
    EXPECT_EQ(PathBelowBase("/project/guide/", origin), "/guide/");
    // The base path without its final slash still counts as the site root.
    EXPECT_EQ(PathBelowBase("/project", origin), "/");
    // "/projects/" begins with the letters of "/project" but is another folder; a plain prefix
    // comparison would accept it.
    EXPECT_EQ(PathBelowBase("/projects/", origin), std::nullopt);
    EXPECT_EQ(PathBelowBase("/about.html", origin), std::nullopt);
}

TEST(SubPathSite, AbsoluteRelativeAndFullLinksAllMarkThePage) {
    const SiteOrigin origin("https://user.example.io/project");
    const std::string page = PageAddress("/guide/", origin);
    // All five spellings resolve to /project/guide/: from the host's root, from the site root,
    // with "." and an index name, as a whole address, and without the scheme.
    for (const char* link :
         {"/project/guide/", "guide/", "./guide/index.html",
          "https://user.example.io/project/guide/", "//user.example.io/project/guide/"}) {
        // Home stands first so that the expected 2 proves a real match, not just a result for the
        // first item.
        const MenuItemList items({{"Home", "/project/", 0}, {"Guide", link, 0}});
        EXPECT_EQ(CurrentItemNumber(items, page, origin), 2) << link;
    }
    // The same path from the host's root is another page, outside the site.
    const MenuItemList outside({{"Guide", "/guide/", 0}});
    EXPECT_EQ(CurrentItemNumber(outside, page, origin), 0);
}

} // namespace
} // namespace larkspan

#include "generator/html5_page.h"

#include "generator/safe_markup.h"

#include <string>

namespace larkspan {

namespace {

constexpr std::string_view kDoctype = "<!DOCTYPE html>";
constexpr std::string_view kCharset = "<meta charset=\"utf-8\">";
constexpr std::string_view kViewport =
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";

constexpr std::size_t kFixedLines = 11;
constexpr std::size_t kFixedBytes = 256;

} // namespace

Lines AssembleHtml5Page(const Lines& headCode, const Lines& bodyCode, std::string_view language,
                        std::string_view title) {
    const std::string escapedLanguage = EscapeHtml(language);
    const std::string escapedTitle = EscapeHtml(title);
    Lines page;
    page.reserve(kFixedLines + headCode.size() + bodyCode.size(),
                 kFixedBytes + escapedLanguage.size() + escapedTitle.size() +
                     headCode.text().size() + bodyCode.text().size());
    page.push_back(kDoctype);
    page.push_back_joined("<html lang=\"", escapedLanguage, "\">");
    page.push_back("<head>");
    page.push_back(kCharset);
    page.push_back(kViewport);
    page.push_back_joined("<title>", escapedTitle, "</title>");
    for (const std::string_view line : headCode) {
        page.push_back(line);
    }
    page.push_back("</head>");
    page.push_back("<body>");
    for (const std::string_view line : bodyCode) {
        page.push_back(line);
    }
    page.push_back("</body>");
    page.push_back("</html>");
    return page;
}

} // namespace larkspan

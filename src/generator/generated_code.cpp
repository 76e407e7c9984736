#include "generator/generated_code.h"

#include <cstddef>

namespace larkspan {

namespace {

constexpr const char* kDoctype = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                 "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";
constexpr const char* kHtmlStart = "<html xmlns=\"http://www.w3.org/1999/xhtml\">";
constexpr const char* kMeta =
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />";
constexpr const char* kTitle = "<title>Untitled Document</title>";

constexpr std::size_t kFixedPageLines = 12;

} // namespace

Lines AssemblePage(const Lines& headCode, const Lines& bodyCode) {
    Lines page;
    page.reserve(kFixedPageLines + headCode.size() + bodyCode.size());
    page.emplace_back(kDoctype);
    page.emplace_back(kHtmlStart);
    page.emplace_back("<head>");
    page.emplace_back(kMeta);
    page.emplace_back(kTitle);
    page.emplace_back();
    page.insert(page.end(), headCode.begin(), headCode.end());
    page.emplace_back("</head>");
    page.emplace_back("<body>");
    page.emplace_back();
    page.insert(page.end(), bodyCode.begin(), bodyCode.end());
    page.emplace_back();
    page.emplace_back("</body>");
    page.emplace_back("</html>");
    return page;
}

std::string LinesToText(const Lines& lines) {
    // Sized first and filled with plain copies: one allocation, whatever the number of lines.
    std::size_t size = 0;
    for (const std::string& line : lines) {
        size += line.size() + 2;
    }
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text.append(line);
        text.append("\r\n", 2);
    }
    return text;
}

} // namespace larkspan

#pragma once

#include "generator/generated_code.h"
#include "model/menu_item_list.h"

#include <cstddef>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace larkspan::testing {

inline MenuItemList ListOf(std::initializer_list<MenuItem> items) {
    return MenuItemList(std::vector<MenuItem>(items));
}

// Items "A", "B", "C", ... linking to "/a", "/b", "/c", ...
inline MenuItemList Lettered(int count) {
    std::vector<MenuItem> items;
    for (int i = 0; i < count; ++i) {
        const char letter = static_cast<char>('A' + i);
        items.push_back(
            MenuItem{std::string(1, letter), "/" + std::string(1, static_cast<char>('a' + i))});
    }
    return MenuItemList(std::move(items));
}

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Line number (1-based) -> exact text, with "@" standing for a marker value.
using ExpectedLines = std::map<int, std::string>;

inline std::string WithMarker(std::string pattern, const std::string& marker) {
    std::string out;
    for (char c : pattern) {
        if (c == '@') {
            out += marker;
        } else {
            out += c;
        }
    }
    return out;
}

// Lines (1-based numbers) in which two line lists differ.
inline std::vector<int> DifferingLines(const Lines& a, const Lines& b) {
    std::vector<int> numbers;
    const std::size_t n = a.size() < b.size() ? b.size() : a.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) {
            numbers.push_back(static_cast<int>(i) + 1);
        }
    }
    return numbers;
}

// One settings field set to a marker value, and the head lines that must then hold it.
template <typename Settings> struct FieldCase {
    const char* name;
    std::string Settings::*field;
    ExpectedLines lines; // head line number -> text, "@" for the value
};

template <typename Settings> void PrintTo(const FieldCase<Settings>& c, std::ostream* os) {
    *os << c.name;
}

// Sets the case's field to marker and checks that the value lands verbatim on exactly the
// expected head lines and that no other line of the head code changes.
template <typename Settings, typename Generate>
void ExpectValueOnItsLinesOnly(const FieldCase<Settings>& c, const std::string& marker,
                               Generate generate) {
    Settings settings;
    settings.*c.field = marker;
    const Lines head = generate(MenuItemList(), settings).headCode;
    const Lines defaults = generate(MenuItemList(), Settings{}).headCode;

    std::vector<int> expectedNumbers;
    for (const auto& [number, pattern] : c.lines) {
        expectedNumbers.push_back(number);
        ASSERT_LE(static_cast<std::size_t>(number), head.size());
        EXPECT_EQ(head[static_cast<std::size_t>(number) - 1], WithMarker(pattern, marker))
            << "line " << number;
    }
    EXPECT_EQ(DifferingLines(defaults, head), expectedNumbers);
}

} // namespace larkspan::testing

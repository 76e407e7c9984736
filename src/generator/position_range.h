#pragma once

#include <cstddef>
#include <iterator>

namespace larkspan {

// The integers [first, last) for a range-for. Written by hand because clang 14 cannot compile
// std::views::iota against libstdc++ 12, and the fuzz build uses clang.
class PositionRange {
public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        using pointer = const int*;
        using reference = int;

        Iterator() = default;
        explicit Iterator(int value) : value_(value) {}
        int operator*() const { return value_; }
        Iterator& operator++() {
            ++value_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++value_;
            return before;
        }
        friend bool operator==(Iterator, Iterator) = default;

    private:
        int value_ = 0;
    };

    PositionRange(int first, int last) : first_(first), last_(last) {}
    Iterator begin() const { return Iterator(first_); }
    Iterator end() const { return Iterator(last_); }
    bool empty() const { return first_ >= last_; }

private:
    int first_;
    int last_;
};

} // namespace larkspan

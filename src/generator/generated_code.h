#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iosfwd>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace larkspan {

// An ordered list of lines, held as the text they make: one buffer in which every line is
// followed by "\r\n", plus the offset at which each line starts. Appending a line copies its
// bytes into that buffer and nothing else, and text() is the list's text form (LinesToText)
// without any conversion.
//
// A line never contains a carriage return or a line feed. Every caller guarantees this (the
// values that reach the generators come from single-line fields); it is checked only by a debug
// assertion. Because of it, two lists with equal text hold equal lines.
//
// Lines are read as std::string_view into the buffer: valid until the list is next changed.
class Lines {
public:
    class const_iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::input_iterator_tag; // elements are views, not references
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using reference = std::string_view;
        using pointer = void;

        const_iterator() = default;
        const std::string_view operator*() const { return (*lines_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

    private:
        friend class Lines;
        const_iterator(const Lines* lines, std::size_t index) : lines_(lines), index_(index) {}

        const Lines* lines_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = std::size_t;

    Lines() noexcept = default;
    Lines(std::initializer_list<std::string_view> lines);
    // count copies of line.
    Lines(std::size_t count, std::string_view line);
    Lines(const Lines& other);
    Lines(Lines&& other) noexcept;
    Lines& operator=(const Lines& other);
    Lines& operator=(Lines&& other) noexcept;
    ~Lines();

    // Room for lineCount lines whose text (each line with its "\r\n") takes byteCount bytes
    // in all, so that appending them allocates nothing.
    void reserve(std::size_t lineCount, std::size_t byteCount);

    void push_back(std::string_view line) { push_back_joined(line); }
    void emplace_back(std::string_view line) { push_back_joined(line); }
    // An empty line.
    void emplace_back() { push_back_joined(); }

    // One line made of the pieces in order, written straight into the buffer.
    template <typename... Pieces> void push_back_joined(const Pieces&... pieces);

    // All lines of other, in order, after the lines already held.
    void append(const Lines& other);

    std::size_t size() const noexcept { return starts_.size(); }
    bool empty() const noexcept { return starts_.empty(); }

    // Precondition for all three: index < size(), or a non-empty list.
    const std::string_view operator[](std::size_t index) const {
        assert(index < size());
        const std::size_t start = starts_[index];
        const std::size_t next = index + 1 < starts_.size() ? starts_[index + 1] : size_;
        return std::string_view(data_ + start, next - start - 2);
    }
    const std::string_view front() const { return (*this)[0]; }
    const std::string_view back() const { return (*this)[size() - 1]; }

    const_iterator begin() const noexcept { return const_iterator(this, 0); }
    const_iterator end() const noexcept { return const_iterator(this, size()); }

    // Every line followed by "\r\n"; empty for no lines.
    std::string_view text() const noexcept { return std::string_view(data_, size_); }

    friend bool operator==(const Lines& a, const Lines& b) noexcept { return a.text() == b.text(); }

private:
    // Makes room for bytes more bytes, records the start of a new line there and returns
    // where its bytes go.
    char* AddLine(std::size_t bytes) {
        if (bytes > capacity_ - size_) {
            Grow(bytes);
        }
        starts_.push_back(size_);
        char* out = data_ + size_;
        size_ += bytes;
        return out;
    }
    void Grow(std::size_t bytes);
    void Reallocate(std::size_t capacity);

    static char* Put(char* out, std::string_view piece) {
        assert(piece.find_first_of("\r\n") == std::string_view::npos);
        if (!piece.empty()) {
            std::memcpy(out, piece.data(), piece.size());
        }
        return out + piece.size();
    }

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::vector<std::size_t> starts_;
};

template <typename... Pieces> void Lines::push_back_joined(const Pieces&... pieces) {
    const std::size_t bytes = (std::size_t{2} + ... + std::string_view(pieces).size());
    char* out = AddLine(bytes);
    ((out = Put(out, std::string_view(pieces))), ...);
    out[0] = '\r';
    out[1] = '\n';
}

// Writes the lines one per line, quoted, with control and non-ASCII bytes escaped.
std::ostream& operator<<(std::ostream& os, const Lines& lines);
// For test failure messages; the same as operator<<.
void PrintTo(const Lines& lines, std::ostream* os);

// The three texts of one generator run, each an ordered list of lines without line breaks.
struct GeneratedCode {
    Lines headCode;
    Lines bodyCode;
    Lines page;
};

// Wraps head and body code into the XHTML 1.0 Transitional page (12 fixed lines).
Lines AssemblePage(const Lines& headCode, const Lines& bodyCode);

// Every line followed by "\r\n", the last one too; bytes unchanged. One copy of lines.text().
std::string LinesToText(const Lines& lines);

} // namespace larkspan

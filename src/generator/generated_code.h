#pragma once

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace larkspan {

// An ordered list of lines, held as the text they make: one buffer in which every line is
// followed by "\r\n", plus the offset at which each line starts. Appending a line copies its
// bytes into that buffer and nothing else, and text() is the list's text form (LinesToText)
// without any conversion.
//
// Copies and slices share the buffer, so making one copies no bytes. A list that shares its
// buffer, or that ends before the buffer's last line, first moves its own lines into a buffer
// of its own when it is changed; other lists never see the change.
//
// A line never contains a carriage return or a line feed. Every caller guarantees this (the
// values that reach the generators come from single-line fields); it is checked only by a debug
// assertion. Because of it, two lists with equal text hold equal lines.
//
// Lines are read as std::string_view into the buffer: valid until the list is next changed.
// The pieces of a line being added must not point into the list itself.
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
    Lines(const Lines& other) noexcept;
    Lines(Lines&& other) noexcept;
    Lines& operator=(const Lines& other) noexcept;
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

    // Adds a long run of lines to the end of a list with less work per line than its own
    // push_back_joined: the room left in the list's buffer is taken over once, not looked up
    // for every line. The list must not be used while the appender exists; the lines are in
    // it once the appender is gone.
    class Appender {
    public:
        explicit Appender(Lines& lines);
        Appender(const Appender&) = delete;
        Appender& operator=(const Appender&) = delete;
        ~Appender() { Commit(); }

        template <typename... Pieces> void push_back_joined(const Pieces&... pieces) {
            const std::size_t bytes = LineBytes(pieces...);
            if (bytes > static_cast<std::size_t>(textEnd_ - out_) || startsOut_ == startsEnd_)
                [[unlikely]] {
                Grow(bytes);
            }
            *startsOut_++ = static_cast<std::size_t>(out_ - text_);
            out_ = PutLine(out_, pieces...);
        }

    private:
        // Hands the lines added so far to the list.
        void Commit() noexcept;
        // Makes room for at least one more line of bytes bytes.
        void Grow(std::size_t bytes);
        void TakeRoom() noexcept;

        Lines& lines_;
        char* text_ = nullptr;
        char* out_ = nullptr;
        char* textEnd_ = nullptr;
        std::size_t* startsOut_ = nullptr;
        std::size_t* startsEnd_ = nullptr;
    };

    // The count lines from index first on, sharing this list's buffer.
    // Precondition: first + count <= size().
    Lines slice(std::size_t first, std::size_t count) const noexcept;

    std::size_t size() const noexcept { return lineCount_; }
    bool empty() const noexcept { return lineCount_ == 0; }

    // Precondition for all three: index < size(), or a non-empty list.
    const std::string_view operator[](std::size_t index) const {
        assert(index < size());
        const std::size_t* starts = buffer_->starts + firstLine_;
        const std::size_t start = starts[index];
        const std::size_t next =
            index + 1 < lineCount_ ? starts[index + 1] : firstByte_ + byteCount_;
        return std::string_view(buffer_->text + start, next - start - 2);
    }
    const std::string_view front() const { return (*this)[0]; }
    const std::string_view back() const { return (*this)[size() - 1]; }

    const_iterator begin() const noexcept { return const_iterator(this, 0); }
    const_iterator end() const noexcept { return const_iterator(this, size()); }

    // Every line followed by "\r\n"; empty for no lines.
    std::string_view text() const noexcept {
        return buffer_ == nullptr ? std::string_view()
                                  : std::string_view(buffer_->text + firstByte_, byteCount_);
    }

    friend bool operator==(const Lines& a, const Lines& b) noexcept { return a.text() == b.text(); }

private:
    // The text and line starts that one or more lists hold lines of. Starts are offsets into
    // text; text holds textSize bytes and starts lineCount entries, of which each list sees a
    // contiguous part.
    struct Buffer {
        std::atomic<std::size_t> holders{1};
        char* text = nullptr;
        std::size_t textCapacity = 0;
        std::size_t textSize = 0;
        std::size_t* starts = nullptr;
        std::size_t startsCapacity = 0;
        std::size_t lineCount = 0;
    };

    // True when lines may be added in place: no other list holds the buffer and this list's
    // lines are its last ones.
    bool OwnsBufferEnd() const noexcept {
        return buffer_ != nullptr && buffer_->holders.load(std::memory_order_acquire) == 1 &&
               firstByte_ + byteCount_ == buffer_->textSize &&
               firstLine_ + lineCount_ == buffer_->lineCount;
    }
    bool HasRoom(std::size_t lines, std::size_t bytes) const noexcept {
        return OwnsBufferEnd() && bytes <= buffer_->textCapacity - buffer_->textSize &&
               lines <= buffer_->startsCapacity - buffer_->lineCount;
    }

    template <typename... Pieces> static constexpr std::size_t LineBytes(const Pieces&... pieces) {
        return (std::size_t{2} + ... + std::string_view(pieces).size());
    }
    // Writes the pieces and "\r\n" to out; returns the end of what it wrote.
    template <typename... Pieces> static char* PutLine(char* out, const Pieces&... pieces) {
        ((out = Put(out, std::string_view(pieces))), ...);
        out[0] = '\r';
        out[1] = '\n';
        return out + 2;
    }

    // Records a new line of bytes bytes after the last one and returns where its bytes go.
    char* AddLine(std::size_t bytes) {
        if (!HasRoom(1, bytes)) {
            MakeRoom(1, bytes, false);
        }
        Buffer& b = *buffer_;
        b.starts[b.lineCount++] = b.textSize;
        char* out = b.text + b.textSize;
        b.textSize += bytes;
        ++lineCount_;
        byteCount_ += bytes;
        return out;
    }
    // Gives this list a buffer of its own, or a larger one, with room for lines more lines of
    // bytes more bytes: exactly that much room, or at least twice the present room when
    // growing.
    void MakeRoom(std::size_t lines, std::size_t bytes, bool exact);
    void Drop() noexcept;

    // Pieces of 8 to 32 bytes (typical captions and links) are copied as two overlapping
    // blocks: calls to memcpy for them took over a quarter of the generators' time.
    static char* Put(char* out, std::string_view piece) {
        assert(piece.find_first_of("\r\n") == std::string_view::npos);
        const std::size_t n = piece.size();
        const char* from = piece.data();
        if (__builtin_constant_p(n)) {
            std::memcpy(out, from, n);
        } else if (n >= 16 && n <= 32) {
            char head[16];
            char tail[16];
            std::memcpy(head, from, 16);
            std::memcpy(tail, from + n - 16, 16);
            std::memcpy(out, head, 16);
            std::memcpy(out + n - 16, tail, 16);
        } else if (n >= 8 && n < 16) {
            char head[8];
            char tail[8];
            std::memcpy(head, from, 8);
            std::memcpy(tail, from + n - 8, 8);
            std::memcpy(out, head, 8);
            std::memcpy(out + n - 8, tail, 8);
        } else if (n != 0) {
            std::memcpy(out, from, n);
        }
        return out + n;
    }

    Buffer* buffer_ = nullptr;
    std::size_t firstLine_ = 0;
    std::size_t lineCount_ = 0;
    std::size_t firstByte_ = 0;
    std::size_t byteCount_ = 0;
};

template <typename... Pieces> void Lines::push_back_joined(const Pieces&... pieces) {
    PutLine(AddLine(LineBytes(pieces...)), pieces...);
}

// Writes the lines one per line, quoted, with control and non-ASCII bytes escaped.
std::ostream& operator<<(std::ostream& os, const Lines& lines);
// For test failure messages; the same as operator<<.
void PrintTo(const Lines& lines, std::ostream* os);

// The three texts of one generator run, each an ordered list of lines without line breaks.
// Made by AssembleGeneratedCode, bodyCode is a slice of page.
struct GeneratedCode {
    Lines headCode;
    Lines bodyCode;
    Lines page;
};

// Wraps head and body code into the XHTML 1.0 Transitional page (12 fixed lines).
Lines AssemblePage(const Lines& headCode, const Lines& bodyCode);

// The same page, with the body code written by appendBody straight into the page rather than
// copied there: the page is one buffer, sized once for the head code and for the
// bodyLineCount lines of bodyByteCount bytes (line breaks included) that appendBody adds to
// the list it is given. The result's bodyCode is the slice of the page that appendBody wrote.
GeneratedCode AssembleGeneratedCode(Lines headCode, std::size_t bodyLineCount,
                                    std::size_t bodyByteCount,
                                    const std::function<void(Lines& page)>& appendBody);

// Every line followed by "\r\n", the last one too; bytes unchanged. One copy of lines.text().
std::string LinesToText(const Lines& lines);

} // namespace larkspan

#include "generator/generated_code.h"

#include "generator/huge_pages.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <new>
#include <ostream>
#include <string_view>

#if defined(__has_include) && __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace larkspan {

namespace {

// Freed buffers of at least kCachedMinimum bytes are kept, per thread, for the next buffer
// that needs that much room, whatever their size. Memory new to the process costs a page fault
// per 4 KiB on its first write: under a hypervisor that took about 20 us a fault, and a fresh
// 67 MB page (1,000,000 items) took 270 ms to generate instead of 12 ms. The C library maps
// and unmaps every block above 32 MiB afresh. Below that its heap keeps freed blocks as well,
// and for pages of 100,000 items (7 MB) the cache measured no faster than the heap alone; it
// is kept for all large buffers so that their reuse does not hang on the allocator's
// thresholds.
//
// A page holds two buffers (its text and its line starts), so the cache holds up to four: the
// largest ones freed so far.
constexpr std::size_t kCachedMinimum = std::size_t{256} << 10;
constexpr std::size_t kCachedBuffers = 4;

struct Block {
    char* data = nullptr;
    std::size_t capacity = 0;
};

// Set once this thread's cache has been destroyed; buffers freed later (by objects with
// static storage duration) go straight back to the allocator.
thread_local bool tCacheGone = false;

class BufferCache {
public:
    BufferCache() = default;
    BufferCache(const BufferCache&) = delete;
    BufferCache& operator=(const BufferCache&) = delete;
    ~BufferCache() {
        for (std::size_t i = 0; i < count_; ++i) {
            Unpoison(blocks_[i]);
            ::operator delete(blocks_[i].data);
        }
        tCacheGone = true;
    }

    // The smallest kept buffer of at least capacity bytes, no longer kept; or no buffer.
    Block Take(std::size_t capacity) {
        Block* best = nullptr;
        for (Block* b = blocks_; b != blocks_ + count_; ++b) {
            if (b->capacity >= capacity && (best == nullptr || b->capacity < best->capacity)) {
                best = b;
            }
        }
        if (best == nullptr) {
            return {};
        }
        const Block taken = *best;
        *best = blocks_[--count_];
        Unpoison(taken);
        return taken;
    }

    // Takes block over; beyond kCachedBuffers buffers, the smallest one is freed.
    void Keep(Block block) {
        ASAN_POISON_MEMORY_REGION(block.data, block.capacity);
        blocks_[count_++] = block;
        if (count_ > kCachedBuffers) {
            Block* smallest =
                std::min_element(blocks_, blocks_ + count_, [](const Block& a, const Block& b) {
                    return a.capacity < b.capacity;
                });
            Unpoison(*smallest);
            ::operator delete(smallest->data);
            *smallest = blocks_[--count_];
        }
    }

private:
    static void Unpoison(const Block& block) {
        ASAN_UNPOISON_MEMORY_REGION(block.data, block.capacity);
    }

    Block blocks_[kCachedBuffers + 1];
    std::size_t count_ = 0;
};

thread_local BufferCache tCache;

// A buffer of at least bytes bytes; nothing for none.
//
// A new large buffer is made up to 1/8 larger than asked (the next of eight steps between two
// powers of two), so that the next page, a few items longer, still fits the buffer this one
// leaves behind. The room is only reserved: memory is not used before it is written.
Block Allocate(std::size_t bytes) {
    if (bytes == 0) {
        return {};
    }
    if (bytes < kCachedMinimum || tCacheGone) {
        return {static_cast<char*>(::operator new(bytes)), bytes};
    }
    const Block cached = tCache.Take(bytes);
    if (cached.data != nullptr) {
        return cached;
    }
    const std::size_t step = std::bit_floor(bytes) / 8;
    const std::size_t capacity = (bytes + step - 1) / step * step;
    const Block block{static_cast<char*>(::operator new(capacity)), capacity};
    // The cache spares the faults of a buffer's reuse; huge pages spare most of its first use,
    // which is all that a short-lived process such as larkspan-gen sees.
    AdviseHugePages(block.data, block.capacity);
    return block;
}

void Release(Block block) noexcept {
    if (block.data == nullptr) {
        return;
    }
    if (block.capacity >= kCachedMinimum && !tCacheGone) {
        tCache.Keep(block);
    } else {
        ::operator delete(block.data);
    }
}

constexpr std::string_view kDoctype =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";
constexpr std::string_view kHtmlStart = "<html xmlns=\"http://www.w3.org/1999/xhtml\">";
constexpr std::string_view kMeta =
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />";
constexpr std::string_view kTitle = "<title>Untitled Document</title>";
constexpr std::string_view kHeadStart = "<head>";
constexpr std::string_view kHeadEnd = "</head>";
constexpr std::string_view kBodyStart = "<body>";
constexpr std::string_view kBodyEnd = "</body>";
constexpr std::string_view kHtmlEnd = "</html>";

constexpr std::size_t kFixedPageLines = 12;
constexpr std::size_t kFixedPageBytes =
    kDoctype.size() + kHtmlStart.size() + kHeadStart.size() + kMeta.size() + kTitle.size() +
    kHeadEnd.size() + kBodyStart.size() + kBodyEnd.size() + kHtmlEnd.size() + 2 * kFixedPageLines;

} // namespace

Lines::Lines(std::initializer_list<std::string_view> lines) {
    std::size_t bytes = 0;
    for (std::string_view line : lines) {
        bytes += line.size() + 2;
    }
    reserve(lines.size(), bytes);
    for (std::string_view line : lines) {
        push_back(line);
    }
}

Lines::Lines(std::size_t count, std::string_view line) {
    reserve(count, count * (line.size() + 2));
    for (std::size_t i = 0; i < count; ++i) {
        push_back(line);
    }
}

Lines::Lines(const Lines& other) noexcept
    : buffer_(other.buffer_), firstLine_(other.firstLine_), lineCount_(other.lineCount_),
      firstByte_(other.firstByte_), byteCount_(other.byteCount_) {
    if (buffer_ != nullptr) {
        buffer_->holders.fetch_add(1, std::memory_order_relaxed);
    }
}

Lines::Lines(Lines&& other) noexcept
    : buffer_(std::exchange(other.buffer_, nullptr)),
      firstLine_(std::exchange(other.firstLine_, 0)),
      lineCount_(std::exchange(other.lineCount_, 0)),
      firstByte_(std::exchange(other.firstByte_, 0)),
      byteCount_(std::exchange(other.byteCount_, 0)) {}

Lines& Lines::operator=(const Lines& other) noexcept {
    if (this != &other) {
        Lines copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Lines& Lines::operator=(Lines&& other) noexcept {
    if (this != &other) {
        Drop();
        buffer_ = std::exchange(other.buffer_, nullptr);
        firstLine_ = std::exchange(other.firstLine_, 0);
        lineCount_ = std::exchange(other.lineCount_, 0);
        firstByte_ = std::exchange(other.firstByte_, 0);
        byteCount_ = std::exchange(other.byteCount_, 0);
    }
    return *this;
}

Lines::~Lines() {
    Drop();
}

void Lines::Drop() noexcept {
    if (buffer_ != nullptr && buffer_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        Release({buffer_->text, buffer_->textCapacity});
        Release({reinterpret_cast<char*>(buffer_->starts),
                 buffer_->startsCapacity * sizeof(std::size_t)});
        delete buffer_;
    }
    buffer_ = nullptr;
}

void Lines::reserve(std::size_t lineCount, std::size_t byteCount) {
    const std::size_t lines = lineCount > lineCount_ ? lineCount - lineCount_ : 0;
    const std::size_t bytes = byteCount > byteCount_ ? byteCount - byteCount_ : 0;
    if ((lines > 0 || bytes > 0) && !HasRoom(lines, bytes)) {
        MakeRoom(lines, bytes, true);
    }
}

void Lines::MakeRoom(std::size_t lines, std::size_t bytes, bool exact) {
    const auto capacity = [exact](std::size_t needed, std::size_t present) {
        return exact ? needed : std::max(needed, 2 * present);
    };
    const std::size_t textNeeded = byteCount_ + bytes;
    const std::size_t startsNeeded = lineCount_ + lines;

    if (OwnsBufferEnd() && firstLine_ == 0 && firstByte_ == 0) {
        // The whole buffer is this list's: only the part that is short of room moves.
        Buffer& b = *buffer_;
        if (textNeeded > b.textCapacity) {
            const Block text = Allocate(capacity(textNeeded, b.textCapacity));
            if (b.textSize > 0) {
                std::memcpy(text.data, b.text, b.textSize);
            }
            Release({b.text, b.textCapacity});
            b.text = text.data;
            b.textCapacity = text.capacity;
        }
        if (startsNeeded > b.startsCapacity) {
            const Block starts =
                Allocate(capacity(startsNeeded, b.startsCapacity) * sizeof(std::size_t));
            if (b.lineCount > 0) {
                std::memcpy(starts.data, b.starts, b.lineCount * sizeof(std::size_t));
            }
            Release({reinterpret_cast<char*>(b.starts), b.startsCapacity * sizeof(std::size_t)});
            b.starts = reinterpret_cast<std::size_t*>(starts.data);
            b.startsCapacity = starts.capacity / sizeof(std::size_t);
        }
        return;
    }

    // A buffer of its own, holding this list's lines at its start.
    const Block text = Allocate(capacity(textNeeded, byteCount_));
    Block starts;
    try {
        starts = Allocate(capacity(startsNeeded, lineCount_) * sizeof(std::size_t));
    } catch (...) {
        Release(text);
        throw;
    }
    auto* fresh = new (std::nothrow) Buffer;
    if (fresh == nullptr) {
        Release(text);
        Release(starts);
        throw std::bad_alloc();
    }
    fresh->text = text.data;
    fresh->textCapacity = text.capacity;
    fresh->starts = reinterpret_cast<std::size_t*>(starts.data);
    fresh->startsCapacity = starts.capacity / sizeof(std::size_t);
    if (lineCount_ > 0) {
        std::memcpy(fresh->text, buffer_->text + firstByte_, byteCount_);
        const std::size_t* from = buffer_->starts + firstLine_;
        for (std::size_t i = 0; i < lineCount_; ++i) {
            fresh->starts[i] = from[i] - firstByte_;
        }
    }
    fresh->textSize = byteCount_;
    fresh->lineCount = lineCount_;
    Drop();
    buffer_ = fresh;
    firstLine_ = 0;
    firstByte_ = 0;
}

void Lines::append(const Lines& other) {
    if (other.empty()) {
        return;
    }
    // Keeps other's lines where they are should other share this list's buffer: adding to
    // this list then moves this list, not them.
    const Lines source = other;
    if (!HasRoom(source.lineCount_, source.byteCount_)) {
        MakeRoom(source.lineCount_, source.byteCount_, false);
    }
    Buffer& b = *buffer_;
    std::memcpy(b.text + b.textSize, source.buffer_->text + source.firstByte_, source.byteCount_);
    const std::size_t* from = source.buffer_->starts + source.firstLine_;
    std::size_t* to = b.starts + b.lineCount;
    for (std::size_t i = 0; i < source.lineCount_; ++i) {
        to[i] = b.textSize + (from[i] - source.firstByte_);
    }
    b.textSize += source.byteCount_;
    b.lineCount += source.lineCount_;
    byteCount_ += source.byteCount_;
    lineCount_ += source.lineCount_;
}

Lines::Appender::Appender(Lines& lines) : lines_(lines) {
    if (!lines_.HasRoom(0, 0)) {
        lines_.MakeRoom(0, 0, true);
    }
    TakeRoom();
}

void Lines::Appender::TakeRoom() noexcept {
    Buffer& b = *lines_.buffer_;
    text_ = b.text;
    out_ = b.text + b.textSize;
    textEnd_ = b.text + b.textCapacity;
    startsOut_ = b.starts + b.lineCount;
    startsEnd_ = b.starts + b.startsCapacity;
}

void Lines::Appender::Commit() noexcept {
    Buffer& b = *lines_.buffer_;
    const auto textSize = static_cast<std::size_t>(out_ - b.text);
    const auto lineCount = static_cast<std::size_t>(startsOut_ - b.starts);
    lines_.byteCount_ += textSize - b.textSize;
    lines_.lineCount_ += lineCount - b.lineCount;
    b.textSize = textSize;
    b.lineCount = lineCount;
}

void Lines::Appender::Grow(std::size_t bytes) {
    Commit();
    lines_.MakeRoom(1, bytes, false);
    TakeRoom();
}

Lines Lines::slice(std::size_t first, std::size_t count) const noexcept {
    assert(first + count <= lineCount_);
    Lines part;
    if (count == 0) {
        return part;
    }
    const std::size_t* starts = buffer_->starts + firstLine_;
    const std::size_t end =
        first + count < lineCount_ ? starts[first + count] : firstByte_ + byteCount_;
    part.buffer_ = buffer_;
    buffer_->holders.fetch_add(1, std::memory_order_relaxed);
    part.firstLine_ = firstLine_ + first;
    part.lineCount_ = count;
    part.firstByte_ = starts[first];
    part.byteCount_ = end - starts[first];
    return part;
}

std::ostream& operator<<(std::ostream& os, const Lines& lines) {
    os << lines.size() << (lines.size() == 1 ? " line" : " lines");
    for (std::string_view line : lines) {
        os << "\n  \"";
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                os << '\\' << c;
            } else if (c == '\t') {
                os << "\\t";
            } else if (byte < 0x20 || byte >= 0x7F) {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
                os << escaped;
            } else {
                os << c;
            }
        }
        os << '"';
    }
    return os;
}

void PrintTo(const Lines& lines, std::ostream* os) {
    *os << lines;
}

Lines AssemblePage(const Lines& headCode, const Lines& bodyCode) {
    return AssembleGeneratedCode(headCode, bodyCode.size(), bodyCode.text().size(),
                                 [&bodyCode](Lines& page) { page.append(bodyCode); })
        .page;
}

GeneratedCode AssembleGeneratedCode(Lines headCode, std::size_t bodyLineCount,
                                    std::size_t bodyByteCount,
                                    const std::function<void(Lines& page)>& appendBody) {
    Lines page;
    page.reserve(kFixedPageLines + headCode.size() + bodyLineCount,
                 kFixedPageBytes + headCode.text().size() + bodyByteCount);
    page.push_back(kDoctype);
    page.push_back(kHtmlStart);
    page.push_back(kHeadStart);
    page.push_back(kMeta);
    page.push_back(kTitle);
    page.emplace_back();
    page.append(headCode);
    page.push_back(kHeadEnd);
    page.push_back(kBodyStart);
    page.emplace_back();
    const std::size_t bodyStart = page.size();
    appendBody(page);
    const std::size_t bodyLines = page.size() - bodyStart;
    page.emplace_back();
    page.push_back(kBodyEnd);
    page.push_back(kHtmlEnd);

    GeneratedCode code;
    code.headCode = std::move(headCode);
    code.bodyCode = page.slice(bodyStart, bodyLines);
    code.page = std::move(page);
    return code;
}

std::string LinesToText(const Lines& lines) {
    return std::string(lines.text());
}

} // namespace larkspan

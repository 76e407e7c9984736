#include "generator/generated_code.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
// that needs that much room. Fresh memory costs a page fault per 4 KiB on first write, which
// for a page of many thousands of lines takes longer than generating it, and the C library
// returns large freed blocks to the system; a rebuild that reuses the previous rebuild's
// buffers writes into memory that is already there.
constexpr std::size_t kCachedMinimum = std::size_t{256} << 10;
constexpr std::size_t kCachedBuffers = 4;
constexpr std::size_t kCachedBytes = std::size_t{64} << 20;

struct Buffer {
    char* data = nullptr;
    std::size_t capacity = 0;
};

// Set once this thread's cache has been destroyed; buffers freed later (by objects with
// static storage duration) go straight back to the C library.
thread_local bool tCacheGone = false;

class BufferCache {
public:
    BufferCache() = default;
    BufferCache(const BufferCache&) = delete;
    BufferCache& operator=(const BufferCache&) = delete;
    ~BufferCache() {
        for (std::size_t i = 0; i < count_; ++i) {
            Unpoison(buffers_[i]);
            std::free(buffers_[i].data);
        }
        tCacheGone = true;
    }

    // The smallest kept buffer of at least capacity bytes, no longer kept; or no buffer.
    Buffer Take(std::size_t capacity) {
        Buffer* best = nullptr;
        for (Buffer* b = buffers_; b != buffers_ + count_; ++b) {
            if (b->capacity >= capacity && (best == nullptr || b->capacity < best->capacity)) {
                best = b;
            }
        }
        if (best == nullptr) {
            return {};
        }
        const Buffer taken = *best;
        *best = buffers_[--count_];
        bytes_ -= taken.capacity;
        Unpoison(taken);
        return taken;
    }

    // Takes buffer over; beyond kCachedBuffers buffers or kCachedBytes bytes, the smallest
    // ones are freed.
    void Keep(Buffer buffer) {
        if (buffer.capacity > kCachedBytes) {
            std::free(buffer.data);
            return;
        }
        ASAN_POISON_MEMORY_REGION(buffer.data, buffer.capacity);
        buffers_[count_++] = buffer;
        bytes_ += buffer.capacity;
        while (count_ > kCachedBuffers || bytes_ > kCachedBytes) {
            Buffer* smallest =
                std::min_element(buffers_, buffers_ + count_, [](const Buffer& a, const Buffer& b) {
                    return a.capacity < b.capacity;
                });
            bytes_ -= smallest->capacity;
            Unpoison(*smallest);
            std::free(smallest->data);
            *smallest = buffers_[--count_];
        }
    }

private:
    static void Unpoison(const Buffer& buffer) {
        ASAN_UNPOISON_MEMORY_REGION(buffer.data, buffer.capacity);
    }

    Buffer buffers_[kCachedBuffers + 1];
    std::size_t count_ = 0;
    std::size_t bytes_ = 0;
};

thread_local BufferCache tCache;

void Release(char* data, std::size_t capacity) {
    if (capacity >= kCachedMinimum && !tCacheGone) {
        tCache.Keep({data, capacity});
    } else {
        std::free(data);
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

Lines::Lines(const Lines& other) : starts_(other.starts_) {
    if (other.size_ > 0) {
        Reallocate(other.size_);
        std::memcpy(data_, other.data_, other.size_);
        size_ = other.size_;
    }
}

Lines::Lines(Lines&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)), starts_(std::move(other.starts_)) {
    other.starts_.clear();
}

Lines& Lines::operator=(const Lines& other) {
    if (this != &other) {
        Lines copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Lines& Lines::operator=(Lines&& other) noexcept {
    if (this != &other) {
        Release(data_, capacity_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        starts_ = std::move(other.starts_);
        other.starts_.clear();
    }
    return *this;
}

Lines::~Lines() {
    Release(data_, capacity_);
}

void Lines::reserve(std::size_t lineCount, std::size_t byteCount) {
    starts_.reserve(lineCount);
    if (byteCount > capacity_) {
        Reallocate(byteCount);
    }
}

void Lines::Grow(std::size_t bytes) {
    Reallocate(std::max(size_ + bytes, 2 * capacity_));
}

void Lines::Reallocate(std::size_t capacity) {
    if (capacity >= kCachedMinimum && !tCacheGone) {
        const Buffer cached = tCache.Take(capacity);
        if (cached.data != nullptr) {
            if (size_ > 0) {
                std::memcpy(cached.data, data_, size_);
            }
            Release(data_, capacity_);
            data_ = cached.data;
            capacity_ = cached.capacity;
            return;
        }
    }
    void* data = std::realloc(data_, capacity);
    if (data == nullptr) {
        throw std::bad_alloc();
    }
    data_ = static_cast<char*>(data);
    capacity_ = capacity;
}

void Lines::append(const Lines& other) {
    if (other.empty()) {
        return;
    }
    const std::size_t base = size_;
    if (other.size_ > capacity_ - size_) {
        Grow(other.size_);
    }
    std::memcpy(data_ + size_, other.data_, other.size_);
    size_ += other.size_;
    const std::size_t first = starts_.size();
    starts_.insert(starts_.end(), other.starts_.begin(), other.starts_.end());
    for (std::size_t i = first; i < starts_.size(); ++i) {
        starts_[i] += base;
    }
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
    Lines page;
    page.reserve(kFixedPageLines + headCode.size() + bodyCode.size(),
                 kFixedPageBytes + headCode.text().size() + bodyCode.text().size());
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
    page.append(bodyCode);
    page.emplace_back();
    page.push_back(kBodyEnd);
    page.push_back(kHtmlEnd);
    return page;
}

std::string LinesToText(const Lines& lines) {
    return std::string(lines.text());
}

} // namespace larkspan

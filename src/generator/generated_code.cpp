#include "generator/generated_code.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <ostream>
#include <string_view>
#include <sys/mman.h>

namespace larkspan {

namespace {

// Buffers of at least this size are mapped directly and backed by huge pages where the system
// allows: a page of many thousands of lines is several megabytes, and touching that much fresh
// memory 4 KiB at a time costs one page fault per 4 KiB, far more than filling it. The
// capacity of a mapped buffer is a multiple of kMappedStep.
constexpr std::size_t kMappedStep = std::size_t{2} << 20;
constexpr std::size_t kMappedMinimum = 2 * kMappedStep;

bool IsMapped(std::size_t capacity) {
    return capacity >= kMappedMinimum;
}

void Release(char* data, std::size_t capacity) {
    if (IsMapped(capacity)) {
        ::munmap(data, capacity);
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
    if (!IsMapped(capacity)) {
        void* data = std::realloc(data_, capacity);
        if (data == nullptr) {
            throw std::bad_alloc();
        }
        data_ = static_cast<char*>(data);
        capacity_ = capacity;
        return;
    }
    capacity = (capacity + kMappedStep - 1) / kMappedStep * kMappedStep;
    void* data = IsMapped(capacity_) ? ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE)
                                     : ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED) {
        throw std::bad_alloc();
    }
    // Only advice: without huge pages the buffer works the same, with more page faults.
    ::madvise(data, capacity, MADV_HUGEPAGE);
    if (!IsMapped(capacity_)) {
        if (size_ > 0) {
            std::memcpy(data, data_, size_);
        }
        std::free(data_);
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

#pragma once

// Whole files read and written byte for byte by the tests that run larkspan-gen on real files.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace larkspan::test {

// The file's bytes; "" when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Makes bytes the whole content of path, creating its missing folders.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace larkspan::test

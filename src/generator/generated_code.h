#pragma once

#include <string>
#include <vector>

namespace larkspan {

using Lines = std::vector<std::string>;

// The three texts of one generator run, each an ordered list of lines without line breaks.
struct GeneratedCode {
    Lines headCode;
    Lines bodyCode;
    Lines page;
};

// Wraps head and body code into the XHTML 1.0 Transitional page (12 fixed lines).
Lines AssemblePage(const Lines& headCode, const Lines& bodyCode);

// Every line followed by "\r\n", the last one too; bytes unchanged.
std::string LinesToText(const Lines& lines);

} // namespace larkspan

/*
 * Prepares text of unknown content for one-line messages. Error's constructor passes its message
 * through OneLine, which walks it one UTF-8 sequence at a time; Excerpt and Quoted shorten a
 * user's text before that, so the escapes can make the final message longer than the limit they
 * cut to.
 */
#include "model/error.h"

#include "model/utf8.h"

#include <cstddef>
#include <cstdint>

namespace larkspan {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Writes exactly digits hex digits, highest first and zero-padded: 0x0B with two digits takes
// shifts 4 and 0 and gives "0B".
void AppendHex(std::string& line, std::uint32_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        line += kHex[(value >> shift) & 0x0F];
    }
}

} // namespace

std::string OneLine(std::string_view message) {
    std::string line;
    line.reserve(message.size());
    for (std::size_t i = 0; i < message.size();) {
        const char c = message[i];
        const auto byte = static_cast<unsigned char>(c);
        const std::size_t length = Utf8SequenceLength(message, i);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else if (length == 0 || byte < 0x20 || byte == 0x7F) {
            // Escapes this one byte and resumes at the next, so a broken sequence comes out byte
            // by byte.
            line += "\\x";
            AppendHex(line, byte, 2);
        } else if (const auto sequence = message.substr(i, length);
                   length > 1 && IsLineLayoutControl(Utf8CodePoint(sequence))) {
            line += "\\u";
            // Four digits suffice, as IsLineLayoutControl accepts nothing above U+2069.
            AppendHex(line, Utf8CodePoint(sequence), 4);
            i += length;
            continue;
        } else {
            line.append(sequence);
            i += length;
            continue;
        }
        ++i;
    }
    return line;
}

std::string Excerpt(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return std::string(text);
    }
    // text[cut] exists because text is longer than maxBytes. Cutting "a€b" at 2 lands on 0x82,
    // backs off to 1 and gives "a…"; the ellipsis comes on top of maxBytes.
    std::size_t cut = maxBytes;
    // Back off over continuation bytes to the start of the sequence that would be split; a
    // sequence has at most three of them.
    for (int k = 0; k < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80;
         ++k) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "\xE2\x80\xA6";
}

std::string Quoted(std::string_view text) {
    return "\"" + Excerpt(text, kQuotedBytes) + "\"";
}

} // namespace larkspan

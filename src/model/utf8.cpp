/*
 * Checks and decodes single UTF-8 sequences, and picks out the characters that disturb a line's
 * layout. Callers first get a length from Utf8SequenceLength and pass only a sequence it accepted
 * to Utf8CodePoint, which checks nothing itself.
 */
#include "model/utf8.h"

namespace larkspan {

// Requires i < text.size(), since the lead byte is read before any test.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and a lead above 0xF4 only code points past
    // U+10FFFF.
    if (length == 0 || lead == 0xC0 || lead == 0xC1 || lead > 0xF4 || i + length > text.size()) {
        return 0;
    }
    if (length == 1) {
        return 1;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    const auto second = static_cast<unsigned char>(text[i + 1]);
    // After these leads the second byte has a narrower range: 0xE0 and 0xF0 exclude overlong
    // forms, 0xED surrogates and 0xF4 values past U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
        return 0;
    }
    return length;
}

std::uint32_t Utf8CodePoint(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) {
        return lead;
    }
    // The mask drops the lead's length bits. For E2 82 AC it is 0x0F, leaving 2; the loop then
    // gives 0x82 and 0x20AC.
    std::uint32_t value = lead & (0xFFu >> (sequence.size() + 1));
    for (std::size_t k = 1; k < sequence.size(); ++k) {
        value = (value << 6) | (static_cast<unsigned char>(sequence[k]) & 0x3Fu);
    }
    return value;
}

bool IsLineLayoutControl(std::uint32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace larkspan

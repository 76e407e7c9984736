/*
 * Feeds the text to nlohmann's SAX parser with a handler whose callbacks return false to end the
 * parse. A matching key arms atFormat_, and the value after it is either stored or ends the search
 * empty-handed. The result of sax_parse is ignored because stopping early is the normal outcome;
 * only the handler's format field tells whether a number was found.
 */
#include "project/declared_format.h"

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace larkspan {

namespace {

// Stops the parse (returns false) once the top-level "format" has been read, or at the limit.
class FormatFinder {
public:
    using Json = nlohmann::json;

    std::optional<std::int64_t> format;

    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(Json::number_integer_t value) {
        return atFormat_ ? Found(static_cast<std::int64_t>(value)) : Value();
    }
    // Non-negative whole numbers arrive here, negative ones in number_integer; 9223372036854775808
    // is capped to 9223372036854775807, since the cast would make it negative.
    bool number_unsigned(Json::number_unsigned_t value) {
        constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
        return atFormat_ ? Found(value > static_cast<std::uint64_t>(kMax)
                                     ? kMax
                                     : static_cast<std::int64_t>(value))
                         : Value();
    }
    bool number_float(Json::number_float_t, const Json::string_t&) { return Value(); }
    bool string(Json::string_t&) { return Value(); }
    bool binary(Json::binary_t&) { return Value(); }
    bool start_object(std::size_t) { return Open(); }
    bool key(Json::string_t& name) {
        // Depth 1 is inside the outermost object, so {"a": {"format": 2}} does not match.
        atFormat_ = depth_ == 1 && name == "format";
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

private:
    bool Found(std::int64_t value) {
        format = value;
        return false;
    }
    // Any other value of "format" is no format number: stop looking.
    bool Value() { return !atFormat_; }
    bool Open() {
        // An object or array as the value of "format" ends the search; 64 open levels are
        // accepted, the 65th is not.
        if (atFormat_ || depth_ == kDeclaredFormatMaxDepth) {
            return false;
        }
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        atFormat_ = false;
        return true;
    }

    int depth_ = 0;
    bool atFormat_ = false;
};

} // namespace

std::optional<std::int64_t> DeclaredFormat(std::string_view json) {
    FormatFinder finder;
    nlohmann::json::sax_parse(json.begin(), json.end(), &finder);
    return finder.format;
}

} // namespace larkspan

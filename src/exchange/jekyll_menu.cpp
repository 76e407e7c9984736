/*
 * Writes a menu tree as YAML text and reads such text back. Writing goes down the tree recursively
 * and escapes each text so that it stays on one line of quoted YAML. Reading runs over the text
 * twice: a first pass over parser events that throws at an alias, then a load into a node
 * document, which a recursive reader turns into menu nodes. The passes must keep that order, since
 * the load follows aliases. Faults found in the text come out as Error with the source name in
 * front.
 */
#include "exchange/jekyll_menu.h"

#include "model/error.h"
#include "model/utf8.h"

#include <cstdio>
#include <sstream>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

namespace larkspan {

namespace {

// The top list has depth 0, so a list at depth 100 is still read and one at 101 is refused, which
// bounds the recursion of Entries.
constexpr std::size_t kDeepestEntry = 100;

// Whether YAML must write the character as an escape: what it may not hold raw (C0 and C1
// controls, DEL, surrogates, U+FFFE and U+FFFF), the byte order mark, the characters YAML 1.1
// readers take as line breaks (NEL, LS, PS) and every other noncharacter, which some readers
// refuse.
bool NeedsEscape(std::uint32_t c) {
    // The last mask drops the lowest bit and the bits above the sixteenth, so U+1FFFE and U+1FFFF
    // match just as U+FFFE and U+FFFF do.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFEFF || c == 0x2028 || c == 0x2029 ||
           (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// The text as a YAML double-quoted scalar that every YAML reader gives back unchanged.
std::string DoubleQuoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            out += "\\uFFFD"; // a byte that is no character: YAML holds characters only
            ++i;
            continue;
        }
        const std::string_view sequence = text.substr(i, length);
        const std::uint32_t c = Utf8CodePoint(sequence);
        i += length;
        switch (c) {
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case '\t':
            out += "\\t";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\r':
            out += "\\r";
            continue;
        default:
            break;
        }
        if (!NeedsEscape(c)) {
            out += sequence;
            continue;
        }
        char escape[16];
        if (c <= 0xFF) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c));
        } else if (c <= 0xFFFF) {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
        } else {
            std::snprintf(escape, sizeof escape, "\\U%08X", static_cast<unsigned>(c));
        }
        out += escape;
    }
    out += '"';
    return out;
}

// Block style, two blanks per level, every text double-quoted.
void WriteEntries(std::string& out, const std::vector<MenuNode>& nodes, const std::string& indent) {
    for (const MenuNode& node : nodes) {
        // The dash and its blank take two columns, so url and children get two blanks more to line
        // up under title; the nested list starts two further in, at indent plus four.
        out += indent + "- title: " + DoubleQuoted(node.caption) + "\n";
        out += indent + "  url: " + DoubleQuoted(node.link) + "\n";
        if (!node.children.empty()) {
            out += indent + "  children:\n";
            WriteEntries(out, node.children, indent + "    ");
        }
    }
}

// Refuses aliases before the document is built: each one repeats a whole subtree, so a few
// lines that alias a list of aliases level after level unfold into millions of entries.
class AliasRefusal : public YAML::EventHandler {
public:
    explicit AliasRefusal(const std::string& sourceName) : source_(sourceName) {}

    void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override {
        throw Error(ExitStatus::kBadInput,
                    source_ + ": line " + std::to_string(mark.line + 1) + ", column " +
                        std::to_string(mark.column + 1) +
                        ": YAML aliases (*name) are not read in menu data, as they can repeat "
                        "lists without end; write the entries out in full");
    }
    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t,
                  const std::string&) override {}
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                         YAML::EmitterStyle::value) override {}
    void OnSequenceEnd() override {}
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                    YAML::EmitterStyle::value) override {}
    void OnMapEnd() override {}

private:
    const std::string& source_;
};

class JekyllMenuReader {
public:
    explicit JekyllMenuReader(const std::string& sourceName) : source_(sourceName) {}

    // The place text grows with each level: the first child of the second entry is called "the
    // menu entry 2 children: entry 1".
    std::vector<MenuNode> Entries(const YAML::Node& list, const std::string& where,
                                  std::size_t depth) {
        if (!list.IsSequence()) {
            Fail(where + " is not a list of entries with title, url and children");
        }
        if (depth > kDeepestEntry) {
            Fail(where + " is nested deeper than " + std::to_string(kDeepestEntry) + " levels");
        }
        std::vector<MenuNode> nodes;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string entry = where + " entry " + std::to_string(i + 1);
            const YAML::Node value = list[i];
            if (!value.IsMap()) {
                Fail(entry + " is not a mapping with title and url");
            }
            // count_ runs on through the nested calls, so the limit holds for the whole document
            // and not for each list.
            if (++count_ > kMostImportedItems) {
                Fail(TooManyItemsMessage());
            }
            MenuNode node{Text(value, "title", entry), Text(value, "url", entry), {}};
            // A missing key and an empty "children:" both leave the entry without children.
            if (const YAML::Node children = value["children"]; children && !children.IsNull()) {
                node.children = Entries(children, entry + " children:", depth + 1);
            }
            nodes.push_back(std::move(node));
        }
        return nodes;
    }

private:
    std::string Text(const YAML::Node& entry, const char* key, const std::string& where) {
        const YAML::Node value = entry[key];
        // An unquoted number such as 2024 is a scalar and passes as its text, while a key with
        // nothing after it is null and refused.
        if (!value || !value.IsScalar()) {
            Fail(where + " needs " + key + " as a text");
        }
        return value.Scalar();
    }

    [[noreturn]] void Fail(const std::string& message) {
        throw Error(ExitStatus::kBadInput, source_ + ": " + message);
    }

    const std::string& source_;
    std::size_t count_ = 0;
};

} // namespace

std::string WriteJekyllMenu(const std::vector<MenuNode>& tree) {
    // Without entries the output would be empty, which YAML reads as null and Entries refuses; an
    // empty list reads back as an empty tree.
    if (tree.empty()) {
        return "[]\n";
    }
    std::string out;
    WriteEntries(out, tree, "");
    return out;
}

std::vector<MenuNode> ReadJekyllMenu(std::string_view yaml, const std::string& sourceName) {
    const std::string text(yaml);
    YAML::Node document;
    try {
        std::istringstream events(text);
        YAML::Parser parser(events);
        AliasRefusal refusal(sourceName);
        // Each document in the text is walked, although the load below takes the first one only.
        while (parser.HandleNextDocument(refusal)) {
        }
        document = YAML::Load(text);
    } catch (const YAML::Exception& error) {
        throw Error(ExitStatus::kBadInput, sourceName + ": invalid YAML: " + error.what());
    }
    return JekyllMenuReader(sourceName).Entries(document, "the menu", 0);
}

} // namespace larkspan

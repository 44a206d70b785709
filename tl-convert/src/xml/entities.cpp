/*
 * Validates XML node names given as options, and converts text to and from the five predefined
 * entity forms. escape_xml replaces &, <, >, " and ' with entities. unescape_xml reverses only
 * those five and leaves any other "&" sequence as written. Both append to the caller's buffer and
 * copy unchanged runs of text with one append each.
 */
#include <cstring>

#include "../text.hpp"
#include "xml.hpp"

namespace tl::convert::xml {

namespace {}  // namespace

// ok starts false for an empty name. The first character must be a letter or "_"; later ones may
// also be digits, "-" or ".". So "1item" is rejected and "item-1" is accepted.
std::optional<ConvertError> check_xml_name(std::string_view name, std::string_view option_key) {
    bool ok = !name.empty() && (ascii::is_letter(name[0]) || name[0] == '_');
    for (std::size_t i = 1; ok && i < name.size(); ++i) {
        char c = name[i];
        ok = ascii::is_letter(c) || ascii::is_digit(c) || c == '-' || c == '.' || c == '_';
    }
    if (ok) return std::nullopt;
    return ConvertError::invalid_option(option_key,
                                        std::string(option_key) + " 不是合法的 XML 节点名：" + std::string(name));
}

void escape_xml(std::string_view text, std::string& out) {
    // run marks the start of pending unchanged text. For "a<b" the function appends "a", then
    // "&lt;", then "b" at the end.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* entity;
        switch (text[i]) {
            case '&': entity = "&amp;"; break;
            case '<': entity = "&lt;"; break;
            case '>': entity = "&gt;"; break;
            case '"': entity = "&quot;"; break;
            case '\'': entity = "&apos;"; break;
            // Any other character stays in the pending run.
            default: continue;
        }
        out.append(text.data() + run, i - run);
        out += entity;
        run = i + 1;
    }
    out.append(text.data() + run, text.size() - run);
}

void unescape_xml(std::string_view text, std::string& out) {
    struct Entity {
        std::string_view name;
        char value;
    };
    static constexpr Entity kEntities[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // memchr jumps to the next "&" instead of testing each character.
        const void* hit = std::memchr(text.data() + i, '&', text.size() - i);
        if (!hit) break;
        i = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        std::string_view rest = text.substr(i + 1);
        bool replaced = false;
        for (const Entity& e : kEntities) {
            // The entity names include ";", so "&amp" without a semicolon is kept. i moves past
            // the whole entity, so "&amp;lt;" decodes once, to "&lt;".
            if (rest.starts_with(e.name)) {
                out.append(text.data() + run, i - run);
                out += e.value;
                i += 1 + e.name.size();
                run = i;
                replaced = true;
                break;
            }
        }
        // An unrecognised "&", such as "&#38;" or "&copy;", stays in the run and is copied
        // verbatim. The search resumes one byte later.
        if (!replaced) ++i;
    }
    out.append(text.data() + run, text.size() - run);
}

}  // namespace tl::convert::xml

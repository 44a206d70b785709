// Fuzzes the strict reader through parse_json, format_json, minify_json and
// diff_json: nothing may crash, errors must point inside the text, every
// success must be valid JSON that reads back to the same compact text and
// stays within the output limit, previews are that text cut, and a document
// does not differ from its own formatted text. fuzz.sh bounds the memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tl/core/diff.hpp"
#include "tl/core/format.hpp"
#include "tl/core/parse.hpp"
#include "tl/core/reader.hpp"
#include "tl/core/writer.hpp"

using namespace tl::core;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    auto raw = read_json(text, {.max_depth = 0});
    auto parsed = parse_json(text);
    if (parsed) {
        check(raw.has_value());
        std::string compact = to_compact_json(parsed->root());
        auto minified = minify_json(text, false);
        check(minified && *minified == compact);
        auto pretty = format_json(text, false, IndentStyle::TwoSpaces);
        check(pretty.has_value() || pretty.error().kind == CoreErrorKind::Serialize);
        if (!pretty) return 0;  // only an output past the limit
        check(pretty->size() <= kMaxOutputBytes);
        // Written while read or through the document: the same text.
        auto through_document = pretty_print(parsed->root(), IndentStyle::TwoSpaces);
        check(through_document && *through_document == *pretty);
        auto again = minify_json(*pretty, false);
        check(again && *again == compact);
        auto sorted = minify_json(text, true);
        check(sorted.has_value());
        check(parse_json(*sorted).has_value());
        for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{80}}) {
            TextPrefix prefix = write_compact_prefix(parsed->root(), n);
            check(compact.starts_with(prefix.text));
            check(prefix.cut == (prefix.text.size() < compact.size()));
        }
        auto same = diff_json(text, *pretty);
        check(same && same->empty());
    } else {
        const ParseError& e = parsed.error();
        check(e.offset <= size && e.line >= 1 && e.column >= 1);
        check(!format_json(text, false, IndentStyle::Tab));
    }
    // The removals must not break anything either.
    auto lenient = parse_json(text, true, true);
    if (!lenient) check(lenient.error().offset <= size);
    return 0;
}

// YAML to JSON: a line pass that finds content and comments, the YAML
// reader, then the JSON writer.
#include <vector>

#include "../converters.hpp"
#include "../option_specs.hpp"
#include "../output.hpp"
#include "../text.hpp"
#include "reader.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/registry.hpp"

namespace tl::convert {

namespace {

// Whether any line has content outside comments and document markers, plus each non-empty comment
// already turned into a "// " line.
struct LineScan {
    bool has_content = false;
    std::vector<std::string> comments;
};

std::size_t leading_blanks(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() && line[n] == ' ') ++n;
    return n;
}

// Ends with "|" or ">" and at most two indicator characters (chomping sign
// or indentation digit).
bool opens_block_scalar(std::string_view content) {
    // Trailing blanks and a CR are trimmed, then at most three final characters are looked at:
    // "key: |+2" opens a block, while "a|b" does not.
    while (!content.empty() && (content.back() == ' ' || content.back() == '\t' || content.back() == '\r'))
        content.remove_suffix(1);
    for (std::size_t extra = 0; extra <= 2 && extra < content.size(); ++extra) {
        char c = content[content.size() - 1 - extra];
        if (c == '|' || c == '>') return true;
        bool indicator = c == '+' || c == '-' || (c >= '0' && c <= '9');
        if (!indicator) return false;
    }
    return false;
}

// Works on lines split at LF, with a CR before the LF dropped, without parsing YAML. Lines inside
// a block scalar are skipped, so a '#' there is not taken for a comment.
LineScan scan_lines(std::string_view input, bool collect_comments) {
    LineScan scan;
    bool in_block = false;
    std::size_t block_indent = 0;
    std::size_t pos = 0;
    // `<=` lets a last line without LF be seen; the breaks at end == size stop the loop after it.
    while (pos <= input.size()) {
        std::size_t end = input.find('\n', pos);
        if (end == std::string_view::npos) end = input.size();
        std::string_view line = input.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r' && end < input.size()) line.remove_suffix(1);
        pos = end + 1;

        std::size_t blanks = leading_blanks(line);
        if (in_block) {
            // A block ends at the first non-blank line indented no deeper than the line that
            // opened it.
            if (blanks > block_indent || is_blank(line)) {
                if (end == input.size()) break;
                continue;
            }
            in_block = false;
        }

        // Find the comment, outside quoted parts.
        std::size_t hash = std::string_view::npos;
        char quote = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            char c = line[i];
            if (quote == '"') {
                // The backslash skips the escaped character, so \" does not end the string.
                if (c == '\\') ++i;
                else if (c == '"') quote = 0;
            } else if (quote == '\'') {
                if (c == '\'') quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                hash = i;
                break;
            }
        }
        std::string_view content = line.substr(0, hash);
        if (hash != std::string_view::npos && collect_comments) {
            std::string_view comment = unicode::trim_unicode_space(line.substr(hash + 1));
            if (!comment.empty()) scan.comments.push_back("// " + std::string(comment));
        }
        std::string_view trimmed = unicode::trim_unicode_space(content);
        // Markers alone are not content, so a stream holding only "---" fails as no_document
        // before any parsing.
        if (!trimmed.empty() && trimmed != "---" && trimmed != "...") {
            scan.has_content = true;
            // Without comments to collect, the first content line settles it.
            if (!collect_comments) break;
        }
        if (opens_block_scalar(content)) {
            in_block = true;
            block_indent = blanks;
        }
        if (end == input.size()) break;
    }
    return scan;
}

}  // namespace

ConvertResult yaml_to_json(std::string_view input, const ConvertOptions& options) {
    if (is_blank(input)) return fail(ConvertError::empty_input(SourceFormat::Yaml));
    std::size_t indent = clamp_indent(read_number(options, kYamlIndent));
    bool preserve_comments = read_bool(options, kYamlPreserveComments);

    LineScan scan = scan_lines(input, preserve_comments);
    // Input holding only comments and markers fails here with no_document, before the reader runs.
    if (!scan.has_content) return fail(ConvertError::no_document(SourceFormat::Yaml));

    auto read = yaml::read_yaml_documents(input);
    if (!read) return fail(std::move(read).error());
    if (read->count == 0) return fail(ConvertError::no_document(SourceFormat::Yaml));
    // The reader stops only at direct nesting, so depth reached through aliases or several
    // documents is checked here.
    if (read->depth > kMaxNestingDepth) return fail(ConvertError::nesting_too_deep(read->depth, kMaxNestingDepth));

    std::string out;
    if (preserve_comments && !scan.comments.empty()) {
        // Comments go first, ahead of the JSON, in the order they appeared.
        for (const std::string& c : scan.comments) {
            out += c;
            out += '\n';
        }
    }
    memory::reserve_large(out, input.size() * 2);
    OutputBudget budget(out);
    write_json_bounded(read->document.root(), 0, true, indent, out, budget);
    return budget.finish();
}

}  // namespace tl::convert

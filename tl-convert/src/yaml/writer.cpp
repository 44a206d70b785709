// JSON to YAML: block mappings and sequences written in one pass into one
// buffer, with an explicit stack instead of recursion.
#include <vector>

#include "../converters.hpp"
#include "../option_specs.hpp"
#include "../output.hpp"
#include "../text.hpp"
#include "scalars.hpp"
#include "tl/convert/json_input.hpp"

namespace tl::convert {

namespace {

using core::JsonType;
using core::JsonValue;

// Implicit keys may span at most 1024 characters up to their colon; longer
// keys are written in the explicit "? key" form.
constexpr std::size_t kMaxImplicitKey = 1000;

// Walks the JSON tree depth-first using stack_, whose frames each hold a container and the index
// of its next entry, so deep nesting costs heap rather than call stack. Scalars and empty
// containers are written as soon as they are met. A non-empty container pushes a frame that run()
// finishes before the parent's next entry.
class YamlWriter {
public:
    YamlWriter(std::size_t indent, std::string& out, OutputBudget& budget)
        : indent_(indent), out_(out), budget_(budget) {}

    void write_root(const JsonValue& root) {
        switch (root.type()) {
            case JsonType::String: {
                std::string_view s = root.as_string();
                if (yaml::is_yaml_block(s)) {
                    out_ += yaml::yaml_block_header(s, indent_);
                    out_ += '\n';
                    yaml::write_yaml_block_lines(s, indent_, out_);
                } else {
                    yaml::write_yaml_inline_string(s, true, out_);
                    out_ += '\n';
                }
                return;
            }
            case JsonType::Array:
            case JsonType::Object:
                if (root.size() == 0) {
                    out_ += root.is_array() ? "[]\n" : "{}\n";
                    return;
                }
                stack_.push_back({&root, 0, 0});
                run();
                return;
            default: write_scalar(root); out_ += '\n';
        }
    }

private:
    // `level` is the column where the container's entries start; `next` counts the entries already
    // written.
    struct Frame {
        const JsonValue* container;
        std::size_t next;
        std::size_t level;
    };

    // attached_ is set by write_value only for a non-empty container inside a sequence, so only
    // that container's first entry skips its indentation.
    void start_line(std::size_t level) {
        if (attached_) {
            // The dash of the enclosing sequence already fills these columns.
            attached_ = false;
            return;
        }
        out_.append(level, ' ');
    }

    // Strings and containers never reach this point, so the default case writes nothing.
    void write_scalar(const JsonValue& v) {
        switch (v.type()) {
            case JsonType::Null: out_ += "null"; break;
            case JsonType::Boolean: out_ += v.as_bool() ? "true" : "false"; break;
            case JsonType::Number: append_number_text(v.number_text(), out_); break;
            default: break;
        }
    }

    void write_key(std::string_view key, bool at_column_zero) {
        if (key == "\"") {
            out_ += "'\"'";
        } else if (yaml::is_plain_yaml_safe(key) &&
                   // At column 0 a key such as "--- a" would start a new document.
                   !(at_column_zero && (key.starts_with("--- ") || key.starts_with("... ") ||
                                        key.starts_with("---\t") || key.starts_with("...\t")))) {
            out_ += key;
        } else {
            out_ += '"';
            yaml::escape_yaml_double_quoted(key, out_);
            out_ += '"';
        }
    }

    // Writes everything after "key:" or "- ": a value on the same line, or
    // opens the nested block at `child_level`.
    void write_value(const JsonValue& v, std::size_t block_column, std::size_t child_level, bool in_sequence) {
        // block_column is where a literal block's lines go and child_level is where nested entries
        // start; the two differ only after a dash.
        switch (v.type()) {
            case JsonType::String: {
                std::string_view s = v.as_string();
                out_ += ' ';
                if (yaml::is_yaml_block(s)) {
                    out_ += yaml::yaml_block_header(s, indent_);
                    out_ += '\n';
                    yaml::write_yaml_block_lines(s, block_column, out_);
                } else {
                    yaml::write_yaml_inline_string(s, false, out_);
                    out_ += '\n';
                }
                return;
            }
            case JsonType::Array:
            case JsonType::Object:
                if (v.size() == 0) {
                    out_ += v.is_array() ? " []\n" : " {}\n";
                    return;
                }
                // After "-" the nested container starts on the same line, as in "- a: 1"; after
                // "key:" it starts on the next line.
                if (in_sequence) {
                    out_ += ' ';
                    attached_ = true;
                } else {
                    out_ += '\n';
                }
                // Only a frame is pushed; being on top, it is worked through by run() before the
                // parent continues.
                stack_.push_back({&v, 0, child_level});
                return;
            default:
                out_ += ' ';
                write_scalar(v);
                out_ += '\n';
        }
    }

    void run() {
        while (!stack_.empty()) {
            budget_.check();
            // `f` refers into stack_ and is not used after write_value, whose push_back may
            // reallocate the vector.
            Frame& f = stack_.back();
            const JsonValue& c = *f.container;
            if (f.next == c.size()) {
                stack_.pop_back();
                continue;
            }
            std::size_t i = f.next++;
            std::size_t level = f.level;
            if (c.is_array()) {
                // With indent 4 at level 0, a mapping item is written as "- a: 1" followed by "
                // b: 2", its entries at level 2.
                start_line(level);
                out_ += '-';
                // A nested block steps by two so that its first entry shares
                // the dash's line.
                write_value(c.items()[i], level + indent_, level + 2, true);
            } else {
                const core::JsonMember& m = c.members()[i];
                // The start before the indentation and the attached state are saved, so an
                // overlong key can be rewritten from scratch.
                std::size_t key_start = out_.size();
                bool was_attached = attached_;
                start_line(level);
                std::size_t text_start = out_.size();
                // Only keys of the root mapping are at column 0; keys of a mapping attached after
                // a dash are not.
                write_key(m.key, level == 0 && stack_.size() == 1);
                // A 1200-character key, for example, is rewritten as "? key" with ":" on its own
                // line at the same level, and the value follows as usual.
                if (out_.size() - text_start > kMaxImplicitKey) {
                    std::string key(out_, text_start);
                    out_.resize(key_start);
                    attached_ = was_attached;
                    start_line(level);
                    out_ += "? ";
                    out_ += key;
                    out_ += '\n';
                    out_.append(level, ' ');
                }
                out_ += ':';
                write_value(m.value, level + indent_, level + indent_, false);
            }
        }
    }

    std::size_t indent_;
    std::string& out_;
    OutputBudget& budget_;
    std::vector<Frame> stack_;
    bool attached_ = false;
};

}  // namespace

ConvertResult json_to_yaml(std::string_view input, const ConvertOptions& options) {
    std::size_t indent = clamp_indent(read_number(options, kYamlIndent));
    (void)read_number(options, kYamlLineWidth);  // offered, never folds lines
    // A parse failure returns before any output is reserved.
    auto doc = parse_json_input(input);
    if (!doc) return fail(std::move(doc).error());
    std::string out;
    memory::reserve_large(out, input.size() * 2 + 16);
    OutputBudget budget(out);
    YamlWriter(indent, out, budget).write_root(doc->root());
    return budget.finish();
}

}  // namespace tl::convert

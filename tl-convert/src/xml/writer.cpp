// JSON to XML: one indented element tree written in a single pass with an
// explicit stack. Arrays are written as repeated elements named by the array
// node name; the wrapping that implies is applied on the fly.
#include <optional>
#include <vector>

#include "../converters.hpp"
#include "../option_specs.hpp"
#include "../output.hpp"
#include "../text.hpp"
#include "tl/convert/json_input.hpp"
#include "xml.hpp"

namespace tl::convert {

namespace {

using core::JsonMember;
using core::JsonType;
using core::JsonValue;

// A value as the writer sees it: an array stands for the object that holds
// it under the array node name (the wrapper).
struct Node {
    const JsonValue* value;
    bool wrapper;
};

Node node_of(const JsonValue& v) { return {&v, v.is_array()}; }

class XmlWriter {
public:
    XmlWriter(std::string_view prefix, std::string_view array_name, std::string& out, OutputBudget& budget)
        : prefix_(prefix), array_name_(array_name), out_(out), budget_(budget) {}

    // Fails with Unsupported at the first member key that cannot be a name.
    std::optional<ConvertError> write(std::string_view root_name, const JsonValue& root) {
        open(root_name, node_of(root), 0);
        run();
        out_ += '\n';
        return std::move(error_);
    }

private:
    // One open element with children; `member` walks its members, and inside
    // an array child `element` walks the elements, nulls first.
    struct Frame {
        std::string_view name;
        Node node;
        std::size_t level;
        std::size_t member = 0;
        std::size_t element = 0;
        int pass = 0;  // 0: the nulls of the current array child, 1: the others
    };

    std::size_t member_count(Node n) const { return n.wrapper ? 1 : n.value->size(); }
    std::string_view member_key(Node n, std::size_t i) const {
        return n.wrapper ? array_name_ : n.value->members()[i].key;
    }
    // The member's value as stored: for the wrapper, the raw array itself.
    const JsonValue& member_value(Node n, std::size_t i) const {
        return n.wrapper ? *n.value : n.value->members()[i].value;
    }

    bool is_attribute(std::string_view key) const { return !prefix_.empty() && key.starts_with(prefix_); }

    // Scalar text: null empty, booleans, numbers as JavaScript prints them,
    // strings as they are, containers as compact JSON (arrays wrapped).
    void scalar_text(Node n, std::string& out) const {
        const JsonValue& v = *n.value;
        switch (v.type()) {
            case JsonType::Null: break;
            case JsonType::Boolean: out += v.as_bool() ? "true" : "false"; break;
            case JsonType::Number: append_number_text(v.number_text(), out); break;
            case JsonType::String: out += v.as_string(); break;
            default: write_wrapped_json(v, out);
        }
    }

    void write_escaped_scalar(Node n) {
        if (n.value->is_string()) {
            xml::escape_xml(n.value->as_string(), out_);
        } else {
            scratch_.clear();
            scalar_text(n, scratch_);
            xml::escape_xml(scratch_, out_);
        }
    }

    // Compact JSON in which every array appears as {"<array node name>": [...]}.
    // `wrap_root` false writes an outermost array plainly (the wrapper's own
    // array, when it is taken for an attribute).
    void write_wrapped_json(const JsonValue& value, std::string& out, bool wrap_root = true) const {
        struct Open {
            const JsonValue* c;
            std::size_t next;
        };
        std::vector<Open> stack;
        auto begin = [&](const JsonValue& v) {
            if (v.is_array() && !wrap_root && stack.empty()) {
                out += '[';
                stack.push_back({&v, 0});
            } else if (v.is_array()) {
                out += '{';
                write_json_string(array_name_, out);
                out += ":[";
                stack.push_back({&v, 0});
            } else if (v.is_object()) {
                out += '{';
                stack.push_back({&v, 0});
            } else {
                write_json(v, 0, false, 0, out);
            }
        };
        begin(value);
        while (!stack.empty()) {
            Open& o = stack.back();
            const JsonValue& c = *o.c;
            if (o.next == c.size()) {
                out += c.is_array() ? (stack.size() == 1 && !wrap_root ? "]" : "]}") : "}";
                stack.pop_back();
                continue;
            }
            if (o.next > 0) out += ',';
            std::size_t i = o.next++;
            if (c.is_array()) {
                begin(c.items()[i]);
            } else {
                write_json_string(c.members()[i].key, out);
                out += ':';
                begin(c.members()[i].value);
            }
        }
    }

    // Writes an element from its start; pushes a frame when children follow.
    void open(std::string_view name, Node n, std::size_t level) {
        const JsonValue& v = *n.value;
        if (!n.wrapper && v.is_null()) {
            out_ += '<';
            out_ += name;
            out_ += "/>";
            return;
        }
        if (!n.wrapper && !v.is_object()) {
            out_ += '<';
            out_ += name;
            out_ += '>';
            write_escaped_scalar(n);
            out_ += "</";
            out_ += name;
            out_ += '>';
            return;
        }
        if (!n.wrapper && !names_usable(v)) return;
        out_ += '<';
        out_ += name;
        const JsonValue* text = nullptr;
        bool has_children = false;
        bool has_lines = false;
        std::size_t count = member_count(n);
        for (std::size_t i = 0; i < count; ++i) {
            std::string_view key = member_key(n, i);
            const JsonValue& mv = member_value(n, i);
            if (is_attribute(key)) {
                if (mv.is_null()) continue;
                out_ += ' ';
                out_ += key.substr(prefix_.size());
                if (mv.is_bool() && mv.as_bool()) continue;
                out_ += "=\"";
                if (n.wrapper) {
                    scratch_.clear();
                    write_wrapped_json(mv, scratch_, false);
                    xml::escape_xml(scratch_, out_);
                } else {
                    write_escaped_scalar(node_of(mv));
                }
                out_ += '"';
            } else if (key == "#text") {
                text = &mv;
            } else {
                has_children = true;
                // In the wrapper the raw array's elements are the lines; a
                // member holding an array is a wrapper element: one line.
                if (!n.wrapper || mv.size() > 0) has_lines = true;
            }
        }
        std::size_t text_start = out_.size() + 1;
        out_ += '>';
        if (text) {
            Node tn = n.wrapper ? Node{text, false} : node_of(*text);
            write_escaped_scalar(tn);
        }
        bool text_written = out_.size() > text_start;
        if (!has_children) {
            out_ += "</";
            out_ += name;
            out_ += '>';
            return;
        }
        if (!has_lines && !text_written) {
            out_ += "</";
            out_ += name;
            out_ += '>';
            return;
        }
        if (text_written) {
            // The text stands on a line of its own, without indentation.
            out_.insert(text_start, 1, '\n');
        }
        stack_.push_back({name, n, level});
    }

    // Member keys become element and attribute names as they are, so a key
    // that would end the tag, start an attribute or another tag, or hold no
    // name at all fails the conversion; all other keys are written unchanged.
    bool names_usable(const JsonValue& object) {
        for (const JsonMember& m : object.members()) {
            std::string_view name = m.key;
            if (is_attribute(name)) name.remove_prefix(prefix_.size());
            else if (name == "#text") continue;
            if (!name.empty() && name[0] != '!' && name.find_first_of("\t\n\r <>/=?\"'") == std::string_view::npos)
                continue;
            std::string shown;
            write_json_string(m.key.substr(0, unicode::utf8_prefix_bytes(m.key, 80)), shown);
            error_ = ConvertError::unsupported("成员名 " + shown + " 不能用作 XML 名称");
            stack_.clear();
            return false;
        }
        return true;
    }

    void run() {
        while (!stack_.empty()) {
            budget_.check();
            Frame& f = stack_.back();
            std::size_t count = member_count(f.node);
            bool opened = false;
            while (!opened && f.member < count) {  // `f` may dangle once a line opened
                std::string_view key = member_key(f.node, f.member);
                if (is_attribute(key) || key == "#text") {
                    ++f.member;
                    continue;
                }
                const JsonValue& mv = member_value(f.node, f.member);
                if (f.node.wrapper) {
                    // The raw array: one line per element, nulls first.
                    const auto items = mv.items();
                    while (f.element < items.size()) {
                        const JsonValue& e = items[f.element++];
                        if (e.is_null() != (f.pass == 0)) continue;
                        line(key, node_of(e), f.level + 1);
                        opened = true;
                        break;
                    }
                    if (opened) break;
                    if (f.pass == 0) {
                        f.pass = 1;
                        f.element = 0;
                        continue;
                    }
                    f.pass = 0;
                    f.element = 0;
                    ++f.member;
                } else {
                    ++f.member;
                    line(key, node_of(mv), f.level + 1);
                    opened = true;
                }
            }
            if (opened) continue;
            Frame done = stack_.back();
            stack_.pop_back();
            out_ += '\n';
            out_.append(2 * done.level, ' ');
            out_ += "</";
            out_ += done.name;
            out_ += '>';
        }
    }

    void line(std::string_view name, Node n, std::size_t level) {
        out_ += '\n';
        out_.append(2 * level, ' ');
        open(name, n, level);
    }

    std::string_view prefix_;
    std::string_view array_name_;
    std::string& out_;
    OutputBudget& budget_;
    std::string scratch_;
    std::vector<Frame> stack_;
    std::optional<ConvertError> error_;
};

}  // namespace

ConvertResult json_to_xml(std::string_view input, const ConvertOptions& options) {
    // Names left blank take the defaults.
    std::string root_name(unicode::trim_unicode_space(read_text(options, kXmlRootName)));
    if (root_name.empty()) root_name = std::get<std::string_view>(kXmlRootName.default_value);
    std::string prefix = read_text(options, kXmlAttributePrefix);
    std::string array_name(unicode::trim_unicode_space(read_text(options, kXmlArrayNodeName)));
    if (array_name.empty()) array_name = std::get<std::string_view>(kXmlArrayNodeName.default_value);
    if (auto e = xml::check_xml_name(root_name, kXmlRootName.key)) return fail(std::move(*e));
    if (auto e = xml::check_xml_name(array_name, kXmlArrayNodeName.key)) return fail(std::move(*e));

    auto doc = parse_json_input(input);
    if (!doc) return fail(std::move(doc).error());
    std::string out;
    // Growing would copy the whole output; reserved room costs nothing.
    memory::reserve_large(out, input.size() * 3 + 64);
    OutputBudget budget(out);
    if (auto error = XmlWriter(prefix, array_name, out, budget).write(root_name, doc->root()))
        return fail(std::move(*error));
    return budget.finish();
}

}  // namespace tl::convert

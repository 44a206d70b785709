// XML to JSON: events from the pull reader build each element's value when
// the element ends (children first, on one pending stack), so no element tree
// is kept and nothing recurses.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "../converters.hpp"
#include "../output.hpp"
#include "../text.hpp"
#include "parser.hpp"
#include "tl/base/text_hash.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/registry.hpp"
#include "xml.hpp"

namespace tl::convert {

namespace {

using core::JsonDocument;
using core::JsonMember;
using core::JsonValue;

// Up to this many children or members a scan beats hashing their names.
constexpr std::size_t kScanLimit = 8;

struct Item {
    std::string_view key;
    JsonValue value;
};

class XmlToJson {
public:
    XmlToJson(std::string_view input, std::string_view prefix, std::string_view array_name)
        : input_(input), prefix_(prefix), array_name_(array_name), reader_(input) {}

    ConvertResult run(std::string_view root_option) {
        while (true) {
            auto event = reader_.next();
            if (!event) return fail(syntax_error(event.error().message, event.error().position));
            const xml::XmlEvent& e = *event;
            switch (e.kind) {
                case xml::XmlEventKind::StartTag:
                case xml::XmlEventKind::EmptyTag: {
                    if (open_ == kMaxNestingDepth) return fail(ConvertError::nesting_too_deep(open_ + 1, kMaxNestingDepth));
                    start_element(e.name);
                    if (e.kind == xml::XmlEventKind::EmptyTag) end_element();
                    break;
                }
                case xml::XmlEventKind::EndTag: end_element(); break;
                case xml::XmlEventKind::Text:
                    if (open_ > 0) {
                        // The five references never decode to white space, so
                        // trimming first gives the same text and skips the
                        // decoding of the blank runs between tags.
                        std::string_view trimmed = trim_unicode_space(e.text);
                        if (!trimmed.empty()) xml::unescape_xml(trimmed, frames_[open_ - 1].text);
                    }
                    break;
                case xml::XmlEventKind::CData:
                    if (open_ > 0) frames_[open_ - 1].text += e.text;
                    break;
                case xml::XmlEventKind::End: return finish(root_option);
                default: break;
            }
        }
    }

private:
    struct Frame {
        std::string_view name;
        std::size_t attributes;  // first of its attributes in attributes_
        std::size_t children;    // first of its children in items_
        std::string text;
    };

    ConvertError syntax_error(std::string message, std::size_t position) const {
        auto [line, column] = line_column_in_chars(input_, position);
        return ConvertError::xml_syntax(line, column, std::move(message));
    }

    void start_element(std::string_view name) {
        if (frames_.size() == open_) frames_.emplace_back();
        Frame& f = frames_[open_++];
        f.name = name;
        f.attributes = attributes_.size();
        f.children = items_.size();
        f.text.clear();
        for (const xml::XmlAttribute& a : reader_.attributes()) {
            scratch_.clear();
            xml::unescape_xml(a.value, scratch_);
            std::string key = prefix_;
            key += a.name;
            attributes_.push_back({doc_.copy_string(key), JsonValue::string(doc_.copy_string(scratch_))});
        }
    }

    void end_element() {
        Frame& f = frames_[--open_];
        JsonValue v = element_value(f);
        attributes_.resize(f.attributes);
        if (open_ > 0) {
            items_.push_back({f.name, v});
        } else {
            if (top_level_ == 0) {
                root_name_ = f.name;
                root_value_ = v;
            }
            ++top_level_;
        }
    }

    // The element's text as a typed scalar: true, false, hexadecimal and
    // decimal numbers; anything else stays a string.
    JsonValue typed_text(std::string_view t) {
        if (t == "true") return JsonValue::boolean(true);
        if (t == "false") return JsonValue::boolean(false);
        if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X') && std::all_of(t.begin() + 2, t.end(), ascii::is_hex_digit)) {
            // Leading zeros do not count against the 64 bits.
            std::string_view digits = t.substr(2);
            while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
            if (digits.size() <= 16) {
                std::uint64_t value = std::strtoull(std::string(digits).c_str(), nullptr, 16);
                return JsonValue::number(doc_.copy_string(std::to_string(value)));
            }
        }
        if (normalize_decimal_number(t, number_)) {
            if (std::isfinite(std::strtod(number_.c_str(), nullptr)))
                return JsonValue::number(doc_.copy_string(number_));
        }
        return JsonValue::string(doc_.copy_string(t));
    }

    JsonValue element_value(Frame& f) {
        std::size_t child_count = items_.size() - f.children;
        std::size_t attr_count = attributes_.size() - f.attributes;
        if (child_count == 0 && attr_count == 0) {
            if (f.text.empty()) return JsonValue::string({});
            return typed_text(f.text);
        }
        members_.clear();
        if (child_count > 0) group_children(f.children);
        if (!f.text.empty()) members_.push_back({"#text", typed_text(f.text)});
        for (std::size_t i = f.attributes; i < attributes_.size(); ++i) members_.push_back(attributes_[i]);
        items_.resize(f.children);
        dedupe_members();
        // A lone group named by the array node name stands for its array.
        if (members_.size() == 1 && members_[0].key == array_name_ && members_[0].value.is_array())
            return members_[0].value;
        JsonMember* out = doc_.allocate_members(members_.size());
        for (std::size_t i = 0; i < members_.size(); ++i) out[i] = {members_[i].key, members_[i].value};
        return JsonValue::object(out, members_.size());
    }

    // Children grouped by name, groups in the order of first occurrence. A
    // group named by the array node name, or of two or more children, is an
    // array; a lone child is its value.
    void group_children(std::size_t start) {
        groups_.clear();
        group_index_.clear();
        which_.clear();
        const bool few = items_.size() - start <= kScanLimit;
        for (std::size_t i = start; i < items_.size(); ++i) {
            std::size_t group = groups_.size();
            if (few) {
                for (std::size_t g = 0; g < groups_.size(); ++g)
                    if (groups_[g].name == items_[i].key) group = g;
            } else {
                group = group_index_.try_emplace(items_[i].key, groups_.size()).first->second;
            }
            if (group == groups_.size()) groups_.push_back({items_[i].key, 0, 0, nullptr, 0});
            ++groups_[group].count;
            which_.push_back(group);
        }
        for (Group& g : groups_) {
            g.member = members_.size();
            if (g.name == array_name_ || g.count >= 2) g.values = doc_.allocate_values(g.count);
            members_.push_back({g.name, JsonValue()});
        }
        for (std::size_t i = start; i < items_.size(); ++i) {
            Group& g = groups_[which_[i - start]];
            if (g.values)
                g.values[g.filled++] = items_[i].value;
            else
                members_[g.member].value = items_[i].value;
        }
        for (const Group& g : groups_)
            if (g.values) members_[g.member].value = JsonValue::array(g.values, g.count);
    }

    // A later member with the same key replaces the earlier one's value and
    // keeps the earlier position.
    void dedupe_members() {
        if (members_.size() < 2) return;
        key_index_.clear();
        const bool few = members_.size() <= kScanLimit;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < members_.size(); ++i) {
            std::size_t at = kept;
            if (few) {
                for (std::size_t k = 0; k < kept; ++k)
                    if (members_[k].key == members_[i].key) at = k;
            } else {
                at = key_index_.try_emplace(members_[i].key, kept).first->second;
            }
            if (at == kept)
                members_[kept++] = members_[i];
            else
                members_[at].value = members_[i].value;
        }
        members_.resize(kept);
    }

    ConvertResult finish(std::string_view root_option) {
        if (top_level_ > 1) return fail(ConvertError::xml_syntax(1, 1, "XML 文档只能有一个根元素"));
        if (top_level_ == 0) return fail(ConvertError::xml_syntax(1, 1, "XML 文档缺少根元素"));
        JsonValue result = root_value_;
        if (!root_option.empty() && root_option != root_name_) {
            JsonMember* m = doc_.allocate_members(1);
            m[0] = {root_name_, root_value_};
            result = JsonValue::object(m, 1);
        }
        std::string out;
        memory::reserve_large(out, input_.size() * 2 + 64);
        OutputBudget budget(out);
        write_json_bounded(result, 0, true, 2, out, budget);
        return budget.finish();
    }

    struct Group {
        std::string_view name;
        std::size_t count;
        std::size_t member;
        JsonValue* values;
        std::size_t filled;
    };

    std::string_view input_;
    std::string prefix_;
    std::string_view array_name_;
    xml::XmlPullReader reader_;
    JsonDocument doc_;
    std::vector<Frame> frames_;
    std::size_t open_ = 0;
    std::vector<Item> items_;
    std::vector<Item> attributes_;
    std::vector<Item> members_;
    std::vector<Group> groups_;
    std::vector<std::size_t> which_;
    std::unordered_map<std::string_view, std::size_t, TextHash> group_index_;
    std::unordered_map<std::string_view, std::size_t, TextHash> key_index_;
    std::string scratch_;
    std::string number_;
    std::size_t top_level_ = 0;
    std::string_view root_name_;
    JsonValue root_value_;
};

}  // namespace

ConvertResult xml_to_json(std::string_view input, const ConvertOptions& options) {
    if (is_blank(input)) return fail(ConvertError::empty_input(SourceFormat::Xml));
    std::string root_name(trim_unicode_space(get_text_option(options, "rootName", "")));
    std::string prefix = get_text_option(options, "attributePrefix", "@_");
    std::string array_name(trim_unicode_space(get_text_option(options, "arrayNodeName", "item")));
    if (array_name.empty()) array_name = "item";
    if (!root_name.empty())
        if (auto e = xml::check_xml_name(root_name, "rootName")) return fail(std::move(*e));
    if (auto e = xml::check_xml_name(array_name, "arrayNodeName")) return fail(std::move(*e));
    // Text is copied into the JSON as it is, so it must be UTF-8; one check
    // here spares the reader its own.
    if (auto bad = unicode::find_utf8_problem(input)) {
        auto [line, column] = line_column_in_chars(input, bad->valid_up_to);
        return fail(ConvertError::xml_syntax(line, column, bad->message()));
    }
    return XmlToJson(input, prefix, array_name).run(root_name);
}

}  // namespace tl::convert

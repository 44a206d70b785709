// XML to JSON: events from the pull reader build each element's value when
// the element ends (children first, on one pending stack), so no element tree
// is kept and nothing recurses.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "../converters.hpp"
#include "../name_index.hpp"
#include "../option_specs.hpp"
#include "../output.hpp"
#include "../text.hpp"
#include "parser.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/registry.hpp"
#include "xml.hpp"

namespace tl::convert {

namespace {

using core::JsonDocument;
using core::JsonMember;
using core::JsonValue;

// Up to this many children or groups a scan beats hashing their names.
constexpr std::size_t kScanLimit = 8;
// Up to this many attributes of an open element wait on a shared stack;
// more go into the document at once.
constexpr std::size_t kStackedAttributes = 64;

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
                    if (open_ == kMaxNestingDepth)
                        return fail(ConvertError::nesting_too_deep(open_ + 1, kMaxNestingDepth));
                    if (e.kind == xml::XmlEventKind::EmptyTag) add_element(e.name, empty_element_value());
                    else start_element(e.name);
                    break;
                }
                case xml::XmlEventKind::EndTag: end_element(); break;
                case xml::XmlEventKind::Text:
                    if (open_ > 0) {
                        // The five references never decode to white space, so
                        // trimming first gives the same text and skips the
                        // decoding of the blank runs between tags.
                        std::string_view trimmed = unicode::trim_unicode_space(e.text);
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
        // A tag with many attributes has them in the document: one slot
        // for "#text", then the attributes. Without children they become
        // its members where they are.
        JsonMember* own = nullptr;
        std::size_t own_count = 0;
        std::string text;
    };

    // Children grouped by name: a group named by the array node name, or of
    // two or more children, is an array; a lone child is its value.
    struct Group {
        std::string_view name;
        std::uint32_t count;
        std::uint32_t filled;
        JsonValue* values;  // null for a lone child's group
    };

    ConvertError syntax_error(std::string message, std::size_t position) const {
        auto [line, column] = line_column_in_chars(input_, position);
        return ConvertError::xml_syntax(line, column, std::move(message));
    }

    // An attribute as a member: the prefixed name, the decoded value as a
    // string. A value without references is the input's own text, which
    // outlives the document.
    JsonMember attribute_member(const xml::XmlAttribute& a) {
        char* key = doc_.allocate_chars(prefix_.size() + a.name.size());
        std::memcpy(key, prefix_.data(), prefix_.size());
        std::memcpy(key + prefix_.size(), a.name.data(), a.name.size());
        std::string_view value = a.value;
        if (value.find('&') != std::string_view::npos) {
            scratch_.clear();
            xml::unescape_xml(value, scratch_);
            value = doc_.copy_string(scratch_);
        }
        return {std::string_view(key, prefix_.size() + a.name.size()), JsonValue::string(value)};
    }

    // Writes the tag's attributes as members from `out` on.
    void write_attributes(JsonMember* out) {
        for (const xml::XmlAttribute& a : reader_.attributes()) *out++ = attribute_member(a);
    }

    // An empty-element tag has neither text nor children, and the reader
    // refuses repeated attributes: its members are its attributes as they
    // come, written straight into the document.
    JsonValue empty_element_value() {
        const std::size_t count = reader_.attributes().size();
        if (count == 0) return JsonValue::string({});
        JsonMember* members = doc_.allocate_members(count);
        write_attributes(members);
        return JsonValue::object(members, count);
    }

    void start_element(std::string_view name) {
        if (frames_.size() == open_) frames_.emplace_back();
        Frame& f = frames_[open_++];
        f.name = name;
        f.attributes = attributes_.size();
        f.children = items_.size();
        f.text.clear();
        const xml::XmlAttributes attributes = reader_.attributes();
        f.own = nullptr;
        f.own_count = 0;
        if (attributes.size() > kStackedAttributes) {
            f.own_count = attributes.size();
            f.own = doc_.allocate_members(f.own_count + 1);
            write_attributes(f.own + 1);
        } else if (!attributes.empty()) {
            for (const xml::XmlAttribute& a : attributes) attributes_.push_back(attribute_member(a));
        }
    }

    void end_element() {
        Frame& f = frames_[--open_];
        JsonValue v = element_value(f);
        attributes_.resize(f.attributes);
        items_.resize(f.children);
        add_element(f.name, v);
    }

    // A finished element goes to the children of the open element, or to the
    // top level.
    void add_element(std::string_view name, JsonValue v) {
        if (open_ > 0) {
            items_.push_back({name, v});
        } else {
            if (top_level_ == 0) {
                root_name_ = name;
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
        if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X') &&
            std::all_of(t.begin() + 2, t.end(), ascii::is_hex_digit)) {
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

    // The members, in this order: one per group of children, "#text", one
    // per attribute. A later member with the same key replaces the earlier
    // one's value and keeps the earlier position. Groups have distinct names
    // and so do attributes (the reader refuses repeats, and the prefix is
    // the same for all), so only a later member is looked up among the
    // groups and "#text": no index of all members is needed.
    JsonValue element_value(const Frame& f) {
        const std::size_t child_count = items_.size() - f.children;
        const JsonMember* attrs = f.own ? f.own + 1 : attributes_.data() + f.attributes;
        const std::size_t attr_count = f.own ? f.own_count : attributes_.size() - f.attributes;
        if (child_count == 0 && attr_count == 0) {
            if (f.text.empty()) return JsonValue::string({});
            return typed_text(f.text);
        }
        const std::size_t group_count = group_children(f.children);
        // A lone group named by the array node name stands for its array.
        if (group_count == 1 && f.text.empty() && attr_count == 0 && groups_[0].name == array_name_) {
            fill_groups(f.children, nullptr);
            return JsonValue::array(groups_[0].values, groups_[0].count);
        }
        const std::size_t text_count = f.text.empty() ? 0 : 1;
        // Without children, attributes already in the document stay where
        // they are (the members are written over them in order, never ahead
        // of the one read).
        JsonMember* out = nullptr;
        if (f.own && child_count == 0) out = f.own + 1 - text_count;
        else out = doc_.allocate_members(group_count + text_count + attr_count);
        fill_groups(f.children, out);
        std::size_t kept = group_count;
        std::size_t text_at = NameIndex::kNone;
        auto place = [&](JsonMember m) {
            std::size_t at = find_group(m.key, group_count);
            if (at == NameIndex::kNone && text_at != NameIndex::kNone && m.key == "#text") at = text_at;
            if (at != NameIndex::kNone) {
                out[at].value = m.value;
                return;
            }
            if (m.key == "#text") text_at = kept;
            out[kept++] = m;
        };
        if (text_count) place({"#text", typed_text(f.text)});
        for (std::size_t i = 0; i < attr_count; ++i) place(attrs[i]);
        if (kept == 1 && out[0].key == array_name_ && out[0].value.is_array()) return out[0].value;
        return JsonValue::object(out, kept);
    }

    // Sorts the children from items_[start] into groups_ (in the order of
    // each name's first occurrence) and gives the number of groups.
    std::size_t group_children(std::size_t start) {
        groups_.clear();
        which_.clear();
        const std::size_t count = items_.size() - start;
        which_.reserve(count);
        groups_.reserve(count);
        const bool few = count <= kScanLimit;
        groups_indexed_ = false;
        const auto name_of = [&](std::size_t g) { return groups_[g].name; };
        std::size_t last = 0;  // runs of one name skip the look-up
        for (std::size_t i = start; i < items_.size(); ++i) {
            const std::string_view name = items_[i].key;
            std::size_t group = groups_.size();
            if (last < groups_.size() && groups_[last].name == name) {
                group = last;
            } else if (few) {
                for (std::size_t g = 0; g < groups_.size(); ++g)
                    if (groups_[g].name == name) group = g;
            } else {
                // Indexed from the first name that breaks a run, sized for
                // every child at once rather than grown.
                if (!groups_indexed_) {
                    group_index_.reset(count);
                    for (std::size_t g = 0; g < groups_.size(); ++g)
                        group_index_.find_or_add(groups_[g].name, g, name_of);
                    groups_indexed_ = true;
                }
                group = group_index_.find_or_add(name, groups_.size(), name_of);
            }
            if (group == groups_.size()) groups_.push_back({name, 0, 0, nullptr});
            ++groups_[group].count;
            which_.push_back(static_cast<std::uint32_t>(group));
            last = group;
        }
        return groups_.size();
    }

    // Writes the grouped children: each group's array or lone value, and
    // (when `out` is given) one member per group.
    void fill_groups(std::size_t start, JsonMember* out) {
        for (Group& g : groups_)
            if (g.name == array_name_ || g.count >= 2) g.values = doc_.allocate_values(g.count);
        for (std::size_t i = start; i < items_.size(); ++i) {
            Group& g = groups_[which_[i - start]];
            if (g.values) g.values[g.filled++] = items_[i].value;
            else if (out) out[which_[i - start]].value = items_[i].value;
        }
        if (!out) return;
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            out[g].key = groups_[g].name;
            if (groups_[g].values) out[g].value = JsonValue::array(groups_[g].values, groups_[g].count);
        }
    }

    // The group named `name` among the first `count` groups, or kNone.
    std::size_t find_group(std::string_view name, std::size_t count) const {
        if (count == 0) return NameIndex::kNone;
        if (groups_indexed_) return group_index_.find(name, [&](std::size_t g) { return groups_[g].name; });
        for (std::size_t g = 0; g < count; ++g)
            if (groups_[g].name == name) return g;
        return NameIndex::kNone;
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
        // The building stacks are done with: give them back before the
        // output takes its room.
        const auto release = [](auto& stack) {
            stack.clear();
            stack.shrink_to_fit();
        };
        release(frames_);
        release(items_);
        release(attributes_);
        release(groups_);
        release(which_);
        group_index_.reset();
        std::string out;
        memory::reserve_large(out, input_.size() * 2 + 64);
        OutputBudget budget(out);
        write_json_bounded(result, 0, true, 2, out, budget);
        return budget.finish();
    }

    std::string_view input_;
    std::string prefix_;
    std::string_view array_name_;
    xml::XmlPullReader reader_;
    JsonDocument doc_;
    std::vector<Frame> frames_;
    std::size_t open_ = 0;
    template <class T>
    using Stack = std::vector<T, core::detail::StackAllocator<T>>;
    Stack<JsonMember> items_;       // finished children of the open elements
    Stack<JsonMember> attributes_;  // attributes of the open elements
    Stack<Group> groups_;
    Stack<std::uint32_t> which_;  // the group of each child being grouped
    NameIndex group_index_;
    bool groups_indexed_ = false;  // group_index_ holds the groups of the element being built
    std::string scratch_;
    std::string number_;
    std::size_t top_level_ = 0;
    std::string_view root_name_;
    JsonValue root_value_;
};

}  // namespace

ConvertResult xml_to_json(std::string_view input, const ConvertOptions& options) {
    if (is_blank(input)) return fail(ConvertError::empty_input(SourceFormat::Xml));
    // Read back, the root name has no default: without one the root element
    // is not wrapped.
    std::string root_name(unicode::trim_unicode_space(get_text_option(options, kXmlRootName.key, "")));
    std::string prefix = read_text(options, kXmlAttributePrefix);
    const std::string_view default_array_name = std::get<std::string_view>(kXmlArrayNodeName.default_value);
    std::string array_name(unicode::trim_unicode_space(read_text(options, kXmlArrayNodeName)));
    if (array_name.empty()) array_name = default_array_name;
    if (!root_name.empty())
        if (auto e = xml::check_xml_name(root_name, kXmlRootName.key)) return fail(std::move(*e));
    if (auto e = xml::check_xml_name(array_name, kXmlArrayNodeName.key)) return fail(std::move(*e));
    // Text is copied into the JSON as it is, so it must be UTF-8; one check
    // here spares the reader its own.
    if (auto bad = unicode::find_utf8_problem(input)) {
        auto [line, column] = line_column_in_chars(input, bad->valid_up_to);
        return fail(ConvertError::xml_syntax(line, column, bad->message()));
    }
    return XmlToJson(input, prefix, array_name).run(root_name);
}

}  // namespace tl::convert

// A small XML pull reader. It hands out start, end and empty-element tags
// with their attributes in order, character data left undecoded, CDATA
// sections, comments, the XML declaration, processing instructions, the
// document type declaration (internal subset included) and the end of input.
// It checks that end tags match their start tags and that attributes are
// well formed and unique; every error carries the byte position where it was
// found. Elements still open at the end of input are not an error here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "../name_index.hpp"
#include "tl/base/result.hpp"

namespace tl::convert::xml {

enum class XmlEventKind : std::uint8_t {
    StartTag,
    EmptyTag,
    EndTag,
    Text,
    CData,
    Comment,
    Declaration,
    ProcessingInstruction,
    Doctype,
    End,
};

struct XmlAttribute {
    std::string_view name;
    std::string_view value;  // undecoded; empty for an attribute without a value
};

struct XmlEvent {
    XmlEventKind kind = XmlEventKind::End;
    std::string_view name;  // tags; the target of a processing instruction
    std::string_view text;  // character data, CDATA, comment or declaration body
    std::size_t position = 0;
};

// The attributes of one tag, read again from the tag's text on every walk
// (the reader checked them when it read the tag), so that a tag with a
// million attributes needs no list of them.
class XmlAttributes {
public:
    class iterator {
    public:
        using value_type = XmlAttribute;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        // At the first attribute from `pos` on.
        iterator(std::string_view tag, std::size_t pos) : tag_(tag), pos_(pos) { read(); }
        // Past the last attribute.
        explicit iterator(std::string_view tag) : tag_(tag), pos_(tag.size()), next_(tag.size()) {}

        const XmlAttribute& operator*() const { return current_; }
        const XmlAttribute* operator->() const { return &current_; }
        iterator& operator++() {
            pos_ = next_;
            read();
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return pos_ == other.pos_; }

    private:
        void read();

        std::string_view tag_;  // from the first attribute to the tag's end
        std::size_t pos_ = 0;
        std::size_t next_ = 0;
        XmlAttribute current_;
    };

    XmlAttributes() = default;
    XmlAttributes(std::string_view tag, std::size_t count) : tag_(tag), count_(count) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    iterator begin() const { return count_ ? iterator(tag_, 0) : end(); }
    iterator end() const { return iterator(tag_); }

private:
    std::string_view tag_;
    std::size_t count_ = 0;
};

struct XmlReadError {
    std::string message;
    std::size_t position = 0;
};

class XmlPullReader {
public:
    explicit XmlPullReader(std::string_view input) : in_(input) {}

    Result<XmlEvent, XmlReadError> next();

    // The attributes of the last start or empty-element tag, valid until the
    // next call of next().
    XmlAttributes attributes() const { return {attributes_, attribute_count_}; }

private:
    Result<XmlEvent, XmlReadError> read_markup();
    Result<XmlEvent, XmlReadError> read_start_tag(std::size_t start);
    Result<XmlEvent, XmlReadError> read_end_tag(std::size_t start);
    Result<XmlEvent, XmlReadError> read_doctype(std::size_t start);
    std::string_view read_name();
    void skip_space();
    bool is_duplicate(std::string_view name, std::size_t count);
    std::string_view name_at(std::size_t position) const;

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<std::string_view> open_;
    std::string_view attributes_;  // the last tag's text from its first attribute
    std::size_t attribute_count_ = 0;
    // The tag's first attribute names; past them, an index of the names by
    // their positions in the input.
    std::vector<std::string_view> first_names_;
    NameIndex attribute_index_;
};

}  // namespace tl::convert::xml

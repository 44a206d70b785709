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
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "tl/base/result.hpp"
#include "tl/base/text_hash.hpp"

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

struct XmlReadError {
    std::string message;
    std::size_t position = 0;
};

class XmlPullReader {
public:
    explicit XmlPullReader(std::string_view input) : in_(input) {}

    Result<XmlEvent, XmlReadError> next();

    // The attributes of the last start or empty-element tag.
    std::span<const XmlAttribute> attributes() const { return attributes_; }

private:
    Result<XmlEvent, XmlReadError> read_markup();
    Result<XmlEvent, XmlReadError> read_start_tag(std::size_t start);
    Result<XmlEvent, XmlReadError> read_end_tag(std::size_t start);
    Result<XmlEvent, XmlReadError> read_doctype(std::size_t start);
    std::string_view read_name();
    void skip_space();
    bool is_duplicate(std::string_view name);

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<std::string_view> open_;
    std::vector<XmlAttribute> attributes_;
    std::unordered_set<std::string_view, TextHash> attribute_index_;
};

}  // namespace tl::convert::xml

/*
 * Reads XML one event per next() call. An event is either a text run up to the next "<" or a
 * markup construct, dispatched by its opening characters to the comment, CDATA, doctype,
 * processing instruction, end tag or start tag reader. pos_ is the single cursor, and event names
 * and texts are views into the input. open_ stacks start-tag names so end tags can be matched. A
 * start tag records the span and count of its attributes, which XmlAttributes::iterator::read
 * parses again on each walk.
 */
#include "parser.hpp"

#include <cstring>

namespace tl::convert::xml {

namespace {

// Only these four characters are blanks; any other byte counts as part of a name or text.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Characters that end a name.
bool ends_name(char c) {
    // Stopping at "<", quotes and "?" ends a name at markup that cannot belong to it. For example,
    // "<?xml?>" yields the target "xml".
    return is_space(c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"' || c == '\'' || c == '?';
}

// Names are read leniently (a digit may start one), so that every tag the
// JSON to XML writer produces reads back.
bool starts_name(char c) { return !ends_name(c) && c != '!'; }

XmlReadError error(std::string message, std::size_t position) { return {std::move(message), position}; }

// Up to this many attributes of a tag a scan finds a repeated name; past
// them the names are indexed, so that a tag with very many attributes stays
// linear.
constexpr std::size_t kIndexFrom = 16;

}  // namespace

// Sets current_ to the attribute at or after pos_, and next_ to where the search for the following
// one starts. At the end, pos_ becomes the tag's size so the iterator compares equal to end().
void XmlAttributes::iterator::read() {
    // The tag was checked when it was read: blanks, a name, and either an
    // "=" with a quoted value or nothing.
    auto skip = [&](std::size_t i) {
        while (i < tag_.size() && is_space(tag_[i])) ++i;
        return i;
    };
    std::size_t i = skip(pos_);
    if (i >= tag_.size()) {
        pos_ = next_ = tag_.size();
        return;
    }
    std::size_t name_start = i;
    while (i < tag_.size() && !ends_name(tag_[i])) ++i;
    current_.name = tag_.substr(name_start, i - name_start);
    current_.value = {};
    std::size_t after_name = i;
    i = skip(i);
    if (i < tag_.size() && tag_[i] == '=') {
        i = skip(i + 1);
        // tag_[i] is the opening quote; the search for the same character gives the closing quote.
        std::size_t end = tag_.find(tag_[i], i + 1);
        current_.value = tag_.substr(i + 1, end - i - 1);
        next_ = end + 1;
    } else {
        // For a valueless attribute, as in "<x a b>", the next search resumes right after "a".
        next_ = after_name;
    }
}

void XmlPullReader::skip_space() {
    while (pos_ < in_.size() && is_space(in_[pos_])) ++pos_;
}

// Returns an empty view without moving the cursor when the current byte cannot start a name; each
// caller turns that into an error.
std::string_view XmlPullReader::read_name() {
    std::size_t start = pos_;
    if (pos_ >= in_.size() || !starts_name(in_[pos_])) return {};
    while (pos_ < in_.size() && !ends_name(in_[pos_])) ++pos_;
    return in_.substr(start, pos_ - start);
}

Result<XmlEvent, XmlReadError> XmlPullReader::next() {
    // Cleared on every call, so attributes() is empty after any event that is not a tag.
    attributes_ = {};
    attribute_count_ = 0;
    // Every call at the end of input returns End again, positioned at the input's size.
    if (pos_ >= in_.size()) return XmlEvent{XmlEventKind::End, {}, {}, in_.size()};
    if (in_[pos_] != '<') {
        std::size_t start = pos_;
        const void* lt = std::memchr(in_.data() + pos_, '<', in_.size() - pos_);
        // Text with no later "<" runs to the end of input. Entities are left undecoded.
        pos_ = lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - in_.data()) : in_.size();
        return XmlEvent{XmlEventKind::Text, {}, in_.substr(start, pos_ - start), start};
    }
    return read_markup();
}

Result<XmlEvent, XmlReadError> XmlPullReader::read_markup() {
    std::size_t start = pos_;
    std::string_view rest = in_.substr(pos_);
    // The event text lies between body and the terminator, and pos_ moves past the terminator. For
    // example, "<!--x-->" gives "x". A missing terminator reports the markup's start.
    auto until = [&](std::size_t body, std::string_view close, XmlEventKind kind,
                     const char* unclosed) -> Result<XmlEvent, XmlReadError> {
        std::size_t end = in_.find(close, body);
        if (end == std::string_view::npos) return fail(error(unclosed, start));
        pos_ = end + close.size();
        return XmlEvent{kind, {}, in_.substr(body, end - body), start};
    };
    if (rest.starts_with("<!--")) return until(start + 4, "-->", XmlEventKind::Comment, "unclosed comment");
    if (rest.starts_with("<![CDATA[")) return until(start + 9, "]]>", XmlEventKind::CData, "unclosed CDATA section");
    // Tested before the general "<!" case, which would reject it.
    if (rest.starts_with("<!DOCTYPE")) return read_doctype(start);
    if (rest.starts_with("<!")) return fail(error("unknown markup declaration", start));
    if (rest.starts_with("<?")) {
        pos_ = start + 2;
        std::string_view target = read_name();
        if (target.empty()) return fail(error("invalid processing instruction target", pos_));
        // Only a target of exactly "xml" is the declaration. read_name takes the whole name, so
        // "xml-stylesheet" is a processing instruction.
        XmlEventKind kind = target == "xml" ? XmlEventKind::Declaration : XmlEventKind::ProcessingInstruction;
        auto event = until(pos_, "?>", kind, "unclosed processing instruction");
        // The body starts right after the target, so it keeps the leading blank, as in "
        // version=\"1.0\"".
        if (event) event->name = target;
        return event;
    }
    if (rest.starts_with("</")) return read_end_tag(start);
    return read_start_tag(start);
}

Result<XmlEvent, XmlReadError> XmlPullReader::read_doctype(std::size_t start) {
    pos_ = start + 9;
    // subset is the bracket depth of the internal subset, so a ">" that closes a declaration
    // inside it does not end the doctype.
    int subset = 0;
    while (pos_ < in_.size()) {
        char c = in_[pos_];
        // Quoted literals are skipped whole, so brackets and ">" inside them do not count. An
        // unclosed quote ends in the unclosed error.
        if (c == '"' || c == '\'') {
            std::size_t end = in_.find(c, pos_ + 1);
            if (end == std::string_view::npos) break;
            pos_ = end + 1;
            continue;
        }
        // Comments are recognised only inside the subset, and their contents are skipped.
        if (subset > 0 && in_.substr(pos_).starts_with("<!--")) {
            std::size_t end = in_.find("-->", pos_ + 4);
            if (end == std::string_view::npos) break;
            pos_ = end + 3;
            continue;
        }
        ++pos_;
        if (c == '[') {
            ++subset;
        } else if (c == ']') {
            // A stray "]" at depth 0 is ignored rather than driving the depth negative.
            if (subset > 0) --subset;
        } else if (c == '>' && subset == 0) {
            // The text lies between "<!DOCTYPE" and the final ">", which pos_ has already passed.
            return XmlEvent{XmlEventKind::Doctype, {}, in_.substr(start + 9, pos_ - 1 - (start + 9)), start};
        }
    }
    return fail(error("unclosed document type declaration", start));
}

Result<XmlEvent, XmlReadError> XmlPullReader::read_end_tag(std::size_t start) {
    pos_ = start + 2;
    std::string_view name = read_name();
    if (name.empty()) return fail(error("invalid end tag name", pos_));
    skip_space();
    if (pos_ >= in_.size()) return fail(error("unclosed end tag", start));
    if (in_[pos_] != '>') return fail(error("expected '>' in end tag", pos_));
    ++pos_;
    // The end tag is read completely first, so its syntax errors are reported before any mismatch.
    if (open_.empty()) return fail(error("unexpected end tag </" + std::string(name) + ">", start));
    if (open_.back() != name)
        return fail(error(
            "mismatched end tag: expected </" + std::string(open_.back()) + ">, found </" + std::string(name) + ">",
            start));
    // Elements still open at the end of input are not checked here.
    open_.pop_back();
    return XmlEvent{XmlEventKind::EndTag, name, {}, start};
}

// Recovers a name from its input position by scanning to the same ends_name stop that read_name
// uses.
std::string_view XmlPullReader::name_at(std::size_t position) const {
    std::size_t end = position;
    while (end < in_.size() && !ends_name(in_[end])) ++end;
    return in_.substr(position, end - position);
}

// Whether the tag's first `count` attributes had `name` already; if not, it
// is noted. The name is a view of the input.
bool XmlPullReader::is_duplicate(std::string_view name, std::size_t count) {
    // The index stores input offsets rather than strings; it turns them back into names through
    // name_at.
    const auto position_of = [&](std::string_view n) { return static_cast<std::size_t>(n.data() - in_.data()); };
    const auto name_of = [&](std::size_t position) { return name_at(position); };
    // Attributes 1 to 16 (count 0 to 15) are checked by a linear scan of first_names_.
    if (count < kIndexFrom) {
        for (std::string_view n : first_names_)
            if (n == name) return true;
        first_names_.push_back(name);
        return false;
    }
    // At the 17th attribute the index is rebuilt from the sixteen noted names. For this tag,
    // first_names_ is not consulted after that point.
    if (count == kIndexFrom) {
        attribute_index_.reset(kIndexFrom * 2);
        for (std::string_view n : first_names_) attribute_index_.find_or_add(n, position_of(n), name_of);
    }
    const std::size_t position = position_of(name);
    // A stored position other than this name's own position means an equal name was indexed
    // earlier.
    return attribute_index_.find_or_add(name, position, name_of) != position;
}

Result<XmlEvent, XmlReadError> XmlPullReader::read_start_tag(std::size_t start) {
    pos_ = start + 1;
    std::string_view name = read_name();
    if (name.empty()) return fail(error("invalid tag name", pos_));
    // Starts right after the tag name, so the attribute span may begin with blanks, which read()
    // skips.
    const std::size_t first_attribute = pos_;
    std::size_t count = 0;
    // Cleared for each tag. The index is rebuilt only when a tag reaches 16 attributes, so a
    // smaller tag never consults it.
    first_names_.clear();
    // Called where the tag's attributes end, at its "/" or ">".
    const auto keep_attributes = [&] {
        attributes_ = in_.substr(first_attribute, pos_ - first_attribute);
        attribute_count_ = count;
    };
    while (true) {
        std::size_t before = pos_;
        skip_space();
        if (pos_ >= in_.size()) return fail(error("unclosed tag", start));
        char c = in_[pos_];
        if (c == '>') {
            keep_attributes();
            ++pos_;
            // Only a start tag is pushed; an empty-element tag needs no end tag.
            open_.push_back(name);
            return XmlEvent{XmlEventKind::StartTag, name, {}, start};
        }
        if (c == '/') {
            if (pos_ + 1 < in_.size() && in_[pos_ + 1] == '>') {
                keep_attributes();
                pos_ += 2;
                return XmlEvent{XmlEventKind::EmptyTag, name, {}, start};
            }
            // A "/" not followed by ">", as in "<a / >", is an error reported at the byte after
            // "/".
            return fail(error("expected '>' after '/' in tag", pos_ + 1));
        }
        // An unchanged cursor means no blank since the last attribute, so "<a x=\"1\"y=\"2\">" is
        // rejected. The first attribute is exempt because the tag name ended at a stop character.
        if (pos_ == before && count > 0) return fail(error("expected white space between attributes", pos_));
        std::size_t attr_start = pos_;
        std::string_view attr = read_name();
        // c was read before read_name, so "<a =1>" reports the "=".
        if (attr.empty()) return fail(error(std::string("unexpected character '") + c + "' in tag", pos_));
        if (is_duplicate(attr, count))
            return fail(error("duplicate attribute \"" + std::string(attr) + "\"", attr_start));
        std::size_t after_name = pos_;
        skip_space();
        if (pos_ < in_.size() && in_[pos_] == '=') {
            ++pos_;
            skip_space();
            if (pos_ >= in_.size()) return fail(error("unclosed tag", start));
            char quote = in_[pos_];
            // Unquoted values such as a=1 are rejected.
            if (quote != '"' && quote != '\'') return fail(error("attribute value must be quoted", pos_));
            std::size_t end = in_.find(quote, pos_ + 1);
            if (end == std::string_view::npos) return fail(error("unclosed attribute value", pos_));
            std::string_view value = in_.substr(pos_ + 1, end - pos_ - 1);
            // The error points at the "<" itself; ">" is allowed in values.
            if (value.find('<') != std::string_view::npos)
                return fail(error("'<' is not allowed in attribute values", pos_ + 1 + value.find('<')));
            pos_ = end + 1;
        } else {
            // An attribute without a value; the blanks after it belong to
            // the separator.
            pos_ = after_name;
        }
        // count feeds is_duplicate for the next name and becomes attribute_count_.
        ++count;
    }
}

}  // namespace tl::convert::xml

/*
 * Gives each ParseErrorKind a printable name and formats a ParseError as one display line: kind
 * name, then line, column and byte offset, then the message.
 */
#include <fmt/format.h>

#include <string>

#include "tl/core/parse.hpp"

namespace tl::core {

std::string_view parse_error_kind_name(ParseErrorKind kind) {
    switch (kind) {
        case ParseErrorKind::UnexpectedToken: return "UnexpectedToken";
        case ParseErrorKind::UnexpectedEnd: return "UnexpectedEnd";
        case ParseErrorKind::TrailingComma: return "TrailingComma";
        case ParseErrorKind::CommentNotAllowed: return "CommentNotAllowed";
        case ParseErrorKind::SingleQuote: return "SingleQuote";
        case ParseErrorKind::NestingTooDeep: return "NestingTooDeep";
        case ParseErrorKind::TooLarge: return "TooLarge";
    }
    // A kind value outside the listed enumerators leaves the switch and is named UnexpectedToken.
    return "UnexpectedToken";
}

std::string ParseError::display_text() const {
    return fmt::format("{}（第 {} 行第 {} 列，偏移 {}）：{}", parse_error_kind_name(kind), line, column, offset,
                       message);
}

}  // namespace tl::core

/*
 * Builds ConvertError values and turns them into the text shown to users. Each public factory sets
 * the kind through make and then fills only the fields that kind needs, using one of four helpers:
 * a position with a message, a size with its limit, a source format, or a message alone.
 * display_text later reads only those fields for the same kind, so a factory and its case in the
 * switch must agree on which fields carry meaning.
 */
#include "tl/convert/error.hpp"

#include <fmt/format.h>

namespace tl::convert {

// Gives the format's name for use inside messages; a value outside the four cases falls through to
// "JSON" rather than leaving the function without a return.
std::string_view display_text(SourceFormat format) {
    switch (format) {
        case SourceFormat::Json: return "JSON";
        case SourceFormat::Yaml: return "YAML";
        case SourceFormat::Xml: return "XML";
        case SourceFormat::Csv: return "CSV";
    }
    return "JSON";
}

namespace {

// Every field other than kind keeps what ConvertError's default construction gives it.
ConvertError make(ConvertError::Kind kind) {
    ConvertError e;
    e.kind = kind;
    return e;
}

// Shared by the four syntax errors; the CSV one passes column 0 because it knows only a record
// number.
ConvertError positioned(ConvertError::Kind kind, std::uint64_t line, std::uint64_t column, std::string message) {
    ConvertError e = make(kind);
    e.line = line;
    e.column = column;
    e.message = std::move(message);
    return e;
}

// value is the measured amount, in bytes or in nesting levels, and is printed next to limit.
ConvertError sized(ConvertError::Kind kind, std::uint64_t value, std::uint64_t limit) {
    ConvertError e = make(kind);
    e.value = value;
    e.limit = limit;
    return e;
}

ConvertError with_format(ConvertError::Kind kind, SourceFormat format) {
    ConvertError e = make(kind);
    e.format = format;
    return e;
}

ConvertError with_message(ConvertError::Kind kind, std::string message) {
    ConvertError e = make(kind);
    e.message = std::move(message);
    return e;
}

}  // namespace

ConvertError ConvertError::unknown_converter(std::string_view id) {
    return with_message(Kind::UnknownConverter, std::string(id));
}
// clang-format off
ConvertError ConvertError::empty_input(SourceFormat format) { return with_format(Kind::EmptyInput, format); }
ConvertError ConvertError::no_document(SourceFormat format) { return with_format(Kind::NoDocument, format); }
ConvertError ConvertError::input_too_large(std::uint64_t size, std::uint64_t limit) { return sized(Kind::InputTooLarge, size, limit); }
ConvertError ConvertError::output_too_large(std::uint64_t size, std::uint64_t limit) { return sized(Kind::OutputTooLarge, size, limit); }
ConvertError ConvertError::nesting_too_deep(std::uint64_t depth, std::uint64_t limit) { return sized(Kind::NestingTooDeep, depth, limit); }
// clang-format on
ConvertError ConvertError::json_syntax(std::uint64_t line, std::uint64_t column, std::string message) {
    return positioned(Kind::JsonSyntax, line, column, std::move(message));
}
ConvertError ConvertError::yaml_syntax(std::uint64_t line, std::uint64_t column, std::string message) {
    return positioned(Kind::YamlSyntax, line, column, std::move(message));
}
ConvertError ConvertError::xml_syntax(std::uint64_t line, std::uint64_t column, std::string message) {
    return positioned(Kind::XmlSyntax, line, column, std::move(message));
}
// line is the reader's record number, the count of records kept so far plus 1; with two records
// kept, an unterminated quote reports 3, however many blank records were dropped before it.
ConvertError ConvertError::csv_syntax(std::uint64_t line, std::string message) {
    return positioned(Kind::CsvSyntax, line, 0, std::move(message));
}
// The option name is stored apart from the message, so the text can show both.
ConvertError ConvertError::invalid_option(std::string_view option, std::string message) {
    ConvertError e = with_message(Kind::InvalidOption, std::move(message));
    e.option = option;
    return e;
}
ConvertError ConvertError::unsupported(std::string message) {
    return with_message(Kind::Unsupported, std::move(message));
}
ConvertError ConvertError::failed(std::string message) { return with_message(Kind::Failed, std::move(message)); }

// Picks one wording per kind; a kind value with no case falls back to the same wording as Failed.
std::string ConvertError::display_text() const {
    switch (kind) {
        case Kind::UnknownConverter: return fmt::format("未知的转换器：{}", message);
        case Kind::EmptyInput: return fmt::format("{} 输入为空", convert::display_text(format));
        case Kind::NoDocument: return fmt::format("{} 未解析到任何文档", convert::display_text(format));
        case Kind::InputTooLarge: return fmt::format("输入过大：{} 字节，上限 {} 字节", value, limit);
        case Kind::OutputTooLarge: return fmt::format("输出过大：{} 字节，上限 {} 字节", value, limit);
        case Kind::NestingTooDeep: return fmt::format("嵌套过深：{} 层，上限 {} 层", value, limit);
        case Kind::JsonSyntax: return fmt::format("JSON 解析失败（第 {} 行第 {} 列）：{}", line, column, message);
        case Kind::YamlSyntax: return fmt::format("YAML 解析失败（第 {} 行第 {} 列）：{}", line, column, message);
        case Kind::XmlSyntax: return fmt::format("XML 解析失败（第 {} 行第 {} 列）：{}", line, column, message);
        // Only the line is shown, because csv_syntax always stores column 0.
        case Kind::CsvSyntax: return fmt::format("CSV 解析失败（第 {} 行）：{}", line, message);
        case Kind::InvalidOption: return fmt::format("选项 {} 非法：{}", option, message);
        case Kind::Unsupported: return fmt::format("输入结构不支持该转换：{}", message);
        case Kind::Failed: return fmt::format("转换失败：{}", message);
    }
    return fmt::format("转换失败：{}", message);
}

}  // namespace tl::convert

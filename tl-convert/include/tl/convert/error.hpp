// The one error type of every conversion. Each kind has a fixed Chinese
// display text; the payload fields used by a kind are listed next to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tl::convert {

// The input format named by an error.
enum class SourceFormat : std::uint8_t { Json = 0, Yaml = 1, Xml = 2, Csv = 3 };

// "JSON", "YAML", "XML" or "CSV".
std::string_view display_text(SourceFormat format);

struct ConvertError {
    enum class Kind : std::uint8_t {
        UnknownConverter = 0,  // message = the identifier passed
        EmptyInput = 1,        // format
        NoDocument = 2,        // format
        InputTooLarge = 3,     // value = size, limit
        OutputTooLarge = 4,    // value = size, limit
        NestingTooDeep = 5,    // value = depth, limit
        JsonSyntax = 6,        // line, column, message
        YamlSyntax = 7,        // line, column, message
        XmlSyntax = 8,         // line, column, message
        CsvSyntax = 9,         // line, message
        InvalidOption = 10,    // option, message
        Unsupported = 11,      // message
        Failed = 12,           // message
    };

    Kind kind = Kind::Failed;
    SourceFormat format = SourceFormat::Json;
    std::uint64_t value = 0;
    std::uint64_t limit = 0;
    std::uint64_t line = 0;
    std::uint64_t column = 0;
    std::string_view option;  // a static option key
    std::string message;

    static ConvertError unknown_converter(std::string_view id);
    static ConvertError empty_input(SourceFormat format);
    static ConvertError no_document(SourceFormat format);
    static ConvertError input_too_large(std::uint64_t size, std::uint64_t limit);
    static ConvertError output_too_large(std::uint64_t size, std::uint64_t limit);
    static ConvertError nesting_too_deep(std::uint64_t depth, std::uint64_t limit);
    static ConvertError json_syntax(std::uint64_t line, std::uint64_t column, std::string message);
    static ConvertError yaml_syntax(std::uint64_t line, std::uint64_t column, std::string message);
    static ConvertError xml_syntax(std::uint64_t line, std::uint64_t column, std::string message);
    static ConvertError csv_syntax(std::uint64_t line, std::string message);
    static ConvertError invalid_option(std::string_view option, std::string message);
    static ConvertError unsupported(std::string message);
    static ConvertError failed(std::string message);

    // The text the user sees, such as "输入过大：33554433 字节，上限 33554432 字节".
    std::string display_text() const;

    friend bool operator==(const ConvertError&, const ConvertError&) = default;
};

}  // namespace tl::convert

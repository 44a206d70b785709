// The JSON reader under every JSON text the program reads: the strict parse,
// the converters' JSON input, the catalogues and the persisted files.
//
// It keeps object members in source order (a repeated key keeps the position
// of its first occurrence and the value of its last), keeps number text as
// written, unescapes strings, and reports one error with the reader's line
// (counted from 1 by LF bytes) and byte column (see ReaderError).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tl/base/result.hpp"
#include "tl/core/value.hpp"

namespace tl::core {

struct ReaderError {
    // The bare reader message, such as "EOF while parsing a list".
    std::string message;
    // Counted from 1 by LF bytes; 0 when the error carries no position.
    std::uint32_t line = 0;
    // Bytes from the start of that line up to and including the byte at which
    // the reader stopped; at the end of the input, up to the end.
    std::uint64_t column = 0;

    // "{message} at line {line} column {column}", or the bare message when
    // the error has no position.
    std::string display_text() const;
};

struct ReaderOptions {
    // Deepest nesting accepted; 0 switches the limit off. The default of 128
    // is the one the catalogues and persisted files are read with.
    std::uint32_t max_depth = 128;
};

struct ReadOutcome {
    JsonDocument document;
    bool saw_duplicate_key = false;
};

// Reads one JSON text. Only blanks, TAB, LF and CR may follow the value.
// The text is adopted by the document so that plain strings and numbers point
// into it without copies.
Result<ReadOutcome, ReaderError> read_json(std::string text, const ReaderOptions& options = {});
// The same over a borrowed text (copied once into the document).
Result<ReadOutcome, ReaderError> read_json(std::string_view text, const ReaderOptions& options = {});
Result<ReadOutcome, ReaderError> read_json(const char* text, const ReaderOptions& options = {});

}  // namespace tl::core

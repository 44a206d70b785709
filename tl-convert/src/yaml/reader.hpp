// The YAML reader: libyaml's event stream turned into document values by our
// own builder, without recursion on the nesting depth.
//
// Plain scalars are resolved by the YAML 1.2 core schema (null, booleans,
// decimal, octal 0o and hexadecimal 0x integers, floats; .inf and .nan become
// null as JSON has no such numbers); quoted and block scalars are strings; the
// standard tags !!str, !!null, !!bool, !!int, !!float, !!seq and !!map are
// honoured, other tags leave scalars as strings. Numbers are handed over as
// decimal JSON number text. Aliases share the anchored value; their expanded
// size is limited by a budget so that a few nested aliases cannot blow up.
#pragma once

#include <cstddef>
#include <string_view>

#include "tl/base/result.hpp"
#include "tl/convert/error.hpp"
#include "tl/core/value.hpp"

namespace tl::convert::yaml {

struct YamlDocuments {
    core::JsonDocument document;
    // Every document's value in order, as the elements of the root array.
    std::size_t count = 0;
    // The nesting depth of the value a caller makes of them: the single
    // document's value, or the array of all documents when there are several.
    std::size_t depth = 0;
};

// Reads every document of `text`. Syntax errors, undefined aliases, values
// that do not fit their tag and an exceeded alias budget give YamlSyntax with
// a position counted from 1; a 513th nested collection gives NestingTooDeep
// at once (deeper nesting reached through aliases or several documents is
// left to the caller's check of `depth`).
Result<YamlDocuments, ConvertError> read_yaml_documents(std::string_view text);

}  // namespace tl::convert::yaml

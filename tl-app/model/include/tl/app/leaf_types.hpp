// The types of the leaf packages that the application's public headers use,
// under the names the application code refers to them by.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tl/core/value.hpp"
// The remaining includes are the leaf packages' public headers.
#include "tl/app/leaf_includes.hpp"

namespace tl::app {

using core::JsonDocument;
using core::JsonValue;
using core::IndentStyle;
using core::ParseError;
using core::CoreError;
using convert::ConvertOptions;
using convert::ConvertError;
using convert::OptionValue;
using i18n::Catalog;
using i18n::Locale;
using platform::Settings;
using platform::WindowState;
using platform::HistoryRecord;
using platform::HistoryStore;
using platform::InstanceLock;
using platform::PlatformError;
using platform::UserDirs;

// Translation arguments: (placeholder name, value) pairs.
using TrArgs = std::vector<std::pair<std::string, std::string>>;

// settings.indentSize: 0 gives Tab, 4 gives FourSpaces, anything else TwoSpaces.
using core::indent_from_size;

}  // namespace tl::app

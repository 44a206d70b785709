// The leaf packages' public headers used by the application's headers.
#pragma once

#include "tl/convert/error.hpp"
#include "tl/core/format.hpp"
#include "tl/core/parse.hpp"
#include "tl/convert/options.hpp"
#include "tl/i18n/catalog.hpp"
#include "tl/i18n/locale.hpp"
#include "tl/platform/dirs.hpp"
#include "tl/platform/error.hpp"
#include "tl/platform/history.hpp"
#include "tl/platform/settings.hpp"
#include "tl/platform/single_instance.hpp"

// Readable failure output for the conversion tests.
#pragma once

#include <ostream>

#include "tl/convert/error.hpp"

namespace tl::convert {

inline void PrintTo(const ConvertError& e, std::ostream* os) { *os << e.display_text(); }

}  // namespace tl::convert

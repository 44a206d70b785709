// The application's reading of the JSON core's error values.
#pragma once

#include <optional>

#include "tl/app/app/jobs.hpp"

namespace tl::app {

// The parse error a job failure carries (strict parse or JSON5), if any.
std::optional<core::ParseError> job_error_position(const JobError& error);

}  // namespace tl::app

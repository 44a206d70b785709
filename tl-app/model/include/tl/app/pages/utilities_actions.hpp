// The buttons of the utilities page and what each does to the application's
// utilities texts. The page records which button was clicked while drawing
// and runs it right after.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tl/app/app/app_state.hpp"
#include "tl/app/lib/system_time.hpp"

namespace tl::app {

enum class UtilitiesAction : std::uint8_t {
    EncodeUrl,         // url_output = url_input percent-encoded
    DecodeUrl,         // url_output = url_input decoded, or the failure text
    CopyUrl,           // url_output to the clipboard, the outcome ignored
    EncodeBase64,      // base64_output = base64_input in Base64
    DecodeBase64,      // base64_output = base64_input decoded, or the failure text
    CopyBase64,        // base64_output to the clipboard, the outcome ignored
    ConvertTimestamp,  // timestamp_output = the local and UTC lines; a failure is a toast
    CurrentTime,       // timestamp_input = the system clock in Unix seconds
    GenerateUuids,     // uuids = five new version-4 UUIDs
    CopyUuids,         // the UUIDs, one a line, to the clipboard, the outcome ignored
};

// How many UUIDs one click generates.
inline constexpr std::size_t kUuidBatch = 5;

// Runs one button on app.utilities. `time` gives the system clock and the
// local offset of the current instant (zero when the system reports none).
void run_utilities_action(AppState& app, UtilitiesAction action, const SystemTime& time);

}  // namespace tl::app

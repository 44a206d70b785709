/*
 * Carries out the utilities page's actions on AppState.utilities: URL and Base64 encode and
 * decode, timestamp conversion, the current time, UUID generation, and copying each output. Decode
 * failures are written into the output field, and timestamp and UUID failures show an error toast
 * and leave the earlier output as it was.
 */
#include "tl/app/pages/utilities_actions.hpp"

#include "tl/app/lib/date_time.hpp"
#include "tl/app/lib/text_codecs.hpp"
#include "tl/app/lib/uuid.hpp"

namespace tl::app {

namespace {

// Wraps an error message in the translated failure template.
std::string failure_text(const AppState& app, const std::string& message) {
    return app.texts.tr("desktop.utilities.failed", {{"message", message}});
}

// A decoder's result, or its failure shown in the output field itself.
std::string decoded_or_failure(const AppState& app, Result<std::string, DecodeError> decoded) {
    if (!decoded) return failure_text(app, decoded.error().display_text());
    return std::move(*decoded);
}

// On failure the earlier timestamp output is kept. On success the output holds two labelled lines,
// local time first and then UTC.
void convert(AppState& app, const SystemTime& time) {
    UtilitiesFields& fields = app.utilities;
    // The offset of this moment, not of the converted instant.
    const std::int64_t offset = time.utc_offset_at(time.unix_seconds()).value_or(0);
    auto texts = convert_timestamp(fields.timestamp_input, offset);
    if (!texts) {
        app.push_toast(ToastKind::Error, failure_text(app, texts.error().display_text()));
        return;
    }
    fields.timestamp_output = app.texts.tr("desktop.utilities.localTime") + ": " + texts->local + "\n" +
                              app.texts.tr("desktop.utilities.utcTime") + ": " + texts->utc;
}

// Joins with newlines and adds none at the end; an empty list gives an empty string.
std::string joined_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

}  // namespace

// The copy actions discard the clipboard result, so they show no toast. CurrentTime only fills the
// input, so ConvertTimestamp must run afterwards to convert it. GenerateUuids replaces the list
// only on success.
void run_utilities_action(AppState& app, UtilitiesAction action, const SystemTime& time) {
    UtilitiesFields& fields = app.utilities;
    switch (action) {
        case UtilitiesAction::EncodeUrl: fields.url_output = percent_encode(fields.url_input); break;
        case UtilitiesAction::DecodeUrl:
            fields.url_output = decoded_or_failure(app, percent_decode(fields.url_input));
            break;
        case UtilitiesAction::CopyUrl: (void)app.copy_to_clipboard(fields.url_output); break;
        case UtilitiesAction::EncodeBase64: fields.base64_output = base64_encode(fields.base64_input); break;
        case UtilitiesAction::DecodeBase64:
            fields.base64_output = decoded_or_failure(app, base64_decode(fields.base64_input));
            break;
        case UtilitiesAction::CopyBase64: (void)app.copy_to_clipboard(fields.base64_output); break;
        case UtilitiesAction::ConvertTimestamp: convert(app, time); break;
        case UtilitiesAction::CurrentTime: fields.timestamp_input = std::to_string(time.unix_seconds()); break;
        case UtilitiesAction::GenerateUuids: {
            auto uuids = random_uuids(kUuidBatch);
            if (!uuids) {
                app.push_toast(ToastKind::Error, failure_text(app, uuids.error().text()));
                break;
            }
            fields.uuids = std::move(*uuids);
            break;
        }
        case UtilitiesAction::CopyUuids: (void)app.copy_to_clipboard(joined_lines(fields.uuids)); break;
    }
}

}  // namespace tl::app

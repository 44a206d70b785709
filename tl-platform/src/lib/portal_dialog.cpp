/*
 * Shows a file chooser through the desktop portal's FileChooser interface on the user's session
 * bus. portal_file_dialog opens a connection and subscribes to two signals: Response at the
 * request path it predicts from its own handle token, and NameOwnerChanged. It then calls OpenFile
 * or SaveFile with the options from append_options. Both handlers share one Waiting record through
 * userdata, and the loop pumps the bus until a handler sets done. Failures before the portal
 * accepts the request return a default-constructed answer; after that, any failure counts as
 * Cancelled.
 */
#include <fmt/format.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "dialog_backends.hpp"

namespace tl::platform::detail {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";

// Owns the connection; flushing before closing sends any queued outgoing messages.
struct Bus {
    sd_bus* bus = nullptr;
    ~Bus() {
        if (bus != nullptr) sd_bus_flush_close_unref(bus);
    }
};

// Owns a signal match; dropping the slot removes the subscription, and reset does this before
// resubscribing.
struct Slot {
    sd_bus_slot* slot = nullptr;
    ~Slot() { reset(); }
    void reset() {
        if (slot != nullptr) sd_bus_slot_unref(slot);
        slot = nullptr;
    }
};

struct Message {
    sd_bus_message* m = nullptr;
    ~Message() {
        if (m != nullptr) sd_bus_message_unref(m);
    }
};

// Filled in by the signal handlers; done ends the wait loop in portal_file_dialog.
struct Waiting {
    bool done = false;
    PortalAnswer answer;
};

// The Response signal of our request: (u response, a{sv} results).
int on_response(sd_bus_message* message, void* userdata, sd_bus_error*) {
    auto& waiting = *static_cast<Waiting*>(userdata);
    waiting.done = true;
    // Cancelled is set first, so each early return below leaves a finished, cancelled answer.
    waiting.answer.outcome = PortalOutcome::Cancelled;
    std::uint32_t response = 2;
    // Only response 0 means something was chosen; any other value, or one that cannot be read,
    // stays Cancelled.
    if (sd_bus_message_read(message, "u", &response) < 0 || response != 0) return 0;
    if (sd_bus_message_enter_container(message, 'a', "{sv}") < 0) return 0;
    // Walks each dictionary entry, reading its key and skipping the value of every key except
    // "uris".
    while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
        const char* key = nullptr;
        if (sd_bus_message_read(message, "s", &key) < 0) return 0;
        if (std::string_view(key) == "uris") {
            if (sd_bus_message_enter_container(message, 'v', "as") < 0) return 0;
            if (sd_bus_message_enter_container(message, 'a', "s") < 0) return 0;
            const char* uri = nullptr;
            // Only the first URI is taken, and it counts as Chosen only when path_from_file_uri
            // converts it.
            if (sd_bus_message_read(message, "s", &uri) > 0 && uri != nullptr) {
                if (auto path = path_from_file_uri(uri)) {
                    waiting.answer.outcome = PortalOutcome::Chosen;
                    waiting.answer.path = *path;
                }
            }
            return 0;
        }
        if (sd_bus_message_skip(message, "v") < 0) return 0;
        if (sd_bus_message_exit_container(message) < 0) return 0;
    }
    return 0;
}

// The portal leaving the bus while we wait: nobody will answer.
int on_owner_changed(sd_bus_message* message, void* userdata, sd_bus_error*) {
    const char* name = nullptr;
    const char* old_owner = nullptr;
    const char* new_owner = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &old_owner, &new_owner) < 0) return 0;
    // An empty new owner means the portal's name was released; an answer already recorded is kept.
    if (std::string_view(name) == kPortalName && (new_owner == nullptr || new_owner[0] == '\0')) {
        auto& waiting = *static_cast<Waiting*>(userdata);
        if (!waiting.done) {
            waiting.done = true;
            waiting.answer.outcome = PortalOutcome::Cancelled;
        }
    }
    return 0;
}

int append_options(sd_bus_message* m, const DialogRequest& request, const std::string& token) {
    int r = sd_bus_message_open_container(m, 'a', "{sv}");
    if (r < 0) return r;
    // handle_token fixes the last part of the request path, which request_path predicts.
    r = sd_bus_message_append(m, "{sv}", "handle_token", "s", token.c_str());
    if (r < 0) return r;
    r = sd_bus_message_append(m, "{sv}", "modal", "b", 1);
    if (r < 0) return r;
    // Only SaveFile gets a suggested file name.
    if (request.save) {
        r = sd_bus_message_append(m, "{sv}", "current_name", "s", request.default_name.c_str());
        if (r < 0) return r;
    }
    // "filters": a(sa(us)), each pattern of kind 0 (a glob).
    if ((r = sd_bus_message_open_container(m, 'e', "sv")) < 0) return r;
    if ((r = sd_bus_message_append(m, "s", "filters")) < 0) return r;
    if ((r = sd_bus_message_open_container(m, 'v', "a(sa(us))")) < 0) return r;
    if ((r = sd_bus_message_open_container(m, 'a', "(sa(us))")) < 0) return r;
    for (const auto& filter : dialog_filters()) {
        if ((r = sd_bus_message_open_container(m, 'r', "sa(us)")) < 0) return r;
        if ((r = sd_bus_message_append(m, "s", filter.name.c_str())) < 0) return r;
        if ((r = sd_bus_message_open_container(m, 'a', "(us)")) < 0) return r;
        for (const auto& pattern : filter.patterns) {
            if ((r = sd_bus_message_append(m, "(us)", 0u, pattern.c_str())) < 0) return r;
        }
        // Closes the pattern array, then the filter struct.
        if ((r = sd_bus_message_close_container(m)) < 0) return r;
        if ((r = sd_bus_message_close_container(m)) < 0) return r;
    }
    // Closes the filter array, the variant, the dictionary entry and finally the options
    // dictionary, matching the four containers opened above.
    if ((r = sd_bus_message_close_container(m)) < 0) return r;
    if ((r = sd_bus_message_close_container(m)) < 0) return r;
    if ((r = sd_bus_message_close_container(m)) < 0) return r;
    return sd_bus_message_close_container(m);
}

std::string request_path(const char* unique_name, const std::string& token) {
    // ":1.42" → "1_42"
    std::string sender = unique_name[0] == ':' ? unique_name + 1 : unique_name;
    for (char& c : sender)
        if (c == '.') c = '_';
    // Example: ":1.42" with token "travlo_10_20" gives
    // /org/freedesktop/portal/desktop/request/1_42/travlo_10_20.
    return fmt::format("{}/request/{}/{}", kPortalPath, sender, token);
}

}  // namespace

PortalAnswer portal_file_dialog(const DialogRequest& request) {
    Bus bus;
    if (sd_bus_open_user(&bus.bus) < 0) return {};
    const char* unique_name = nullptr;
    if (sd_bus_get_unique_name(bus.bus, &unique_name) < 0) return {};

    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The process ID together with the steady-clock count keeps tokens from repeating across calls
    // and processes.
    const std::string token = fmt::format("travlo_{}_{}", ::getpid(), stamp);
    std::string handle = request_path(unique_name, token);

    // Subscribe before calling, so that an early answer is not missed.
    Waiting waiting;
    Slot response_slot;
    if (sd_bus_match_signal(bus.bus, &response_slot.slot, nullptr, handle.c_str(), kRequest, "Response", on_response,
                            &waiting) < 0)
        return {};
    Slot owner_slot;
    sd_bus_match_signal(bus.bus, &owner_slot.slot, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                        "org.freedesktop.DBus", "NameOwnerChanged", on_owner_changed, &waiting);

    Message call;
    if (sd_bus_message_new_method_call(bus.bus, &call.m, kPortalName, kPortalPath, kChooser,
                                       request.save ? "SaveFile" : "OpenFile") < 0)
        return {};
    // The first argument, the parent window identifier, is left empty.
    if (sd_bus_message_append(call.m, "ss", "", request.title.c_str()) < 0) return {};
    if (append_options(call.m, request, token) < 0) return {};

    sd_bus_error error = SD_BUS_ERROR_NULL;
    Message reply;
    // Timeout 0 lets sd-bus use its default; the error detail is not used, so it is freed at once.
    const int called = sd_bus_call(bus.bus, call.m, 0, &error, &reply.m);
    sd_bus_error_free(&error);
    if (called < 0) return {};
    const char* returned = nullptr;
    if (sd_bus_message_read(reply.m, "o", &returned) < 0) return {};
    if (returned != nullptr && handle != returned) {
        // An older portal chose its own request path.
        handle = returned;
        // The old subscription is dropped before matching the returned path.
        response_slot.reset();
        if (sd_bus_match_signal(bus.bus, &response_slot.slot, nullptr, handle.c_str(), kRequest, "Response",
                                on_response, &waiting) < 0)
            return {};
    }

    // The portal has the request: from here on, no answer counts as a cancel.
    while (!waiting.done) {
        const int processed = sd_bus_process(bus.bus, nullptr);
        // A positive return means work was handled, so processing repeats before any wait; 0 means
        // nothing is pending.
        if (processed < 0) return PortalAnswer{PortalOutcome::Cancelled, {}};
        if (processed > 0) continue;
        // UINT64_MAX waits without a timeout until the bus has something to process.
        if (sd_bus_wait(bus.bus, UINT64_MAX) < 0) return PortalAnswer{PortalOutcome::Cancelled, {}};
    }
    return waiting.answer;
}

}  // namespace tl::platform::detail

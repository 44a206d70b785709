// Fakes of the window, clock, dialogs and clipboard, and a fixture that builds
// an application object over a temporary home folder.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <thread>

#include "temp_dir.hpp"
#include "tl/app/app/app_state.hpp"
#include "tl/app/lib/system_time.hpp"

namespace tl::app {

// A clock that moves only when a test calls advance or writes time.
class FakeClock : public ClockSource {
public:
    Instant now() const override { return time; }
    void advance(Millis delay) { time += delay; }
    // Starting an hour past the epoch leaves room to subtract delays without going before it.
    Instant time = Instant{} + std::chrono::hours(1);
};

// A calendar clock standing still and a time zone of a fixed offset, or of
// an offset chosen per instant.
class FakeSystemTime : public SystemTime {
public:
    // Stays fixed unless the test writes now.
    std::int64_t unix_seconds() const override { return now; }
    std::optional<std::int64_t> utc_offset_at(std::int64_t instant) const override {
        // offset_at wins when it is set; otherwise the fixed offset is used, and a test can set it
        // to nullopt.
        return offset_at ? offset_at(instant) : offset;
    }
    std::int64_t now = 1'700'000'000;
    std::optional<std::int64_t> offset = 0;
    std::function<std::optional<std::int64_t>(std::int64_t)> offset_at;
};

class FakeHost : public Host {
public:
    // Counts repaint requests so tests can check that one was made.
    void request_repaint() override { ++repaints; }
    // Records each delayed repaint request, in order.
    void request_repaint_after(Millis delay) override { repaint_after.push_back(delay); }
    std::optional<InnerSize> inner_size() const override { return size; }
    // Each call hands over the queued files and empties the list, so a second call gets none.
    std::vector<std::filesystem::path> take_dropped_files() override {
        std::vector<std::filesystem::path> out;
        out.swap(dropped);
        return out;
    }
    // Records every theme applied, with its scale.
    void apply_theme(ThemeChoice choice, float scale) override { themes.emplace_back(choice, scale); }

    int repaints = 0;
    std::vector<Millis> repaint_after;
    std::optional<InnerSize> size;
    std::vector<std::filesystem::path> dropped;
    std::vector<std::pair<ThemeChoice, float>> themes;
};

class FakeDialogs : public Dialogs {
public:
    // Counts the call, keeps the title and answers with open_answer; an unset answer means no file
    // was picked.
    std::optional<std::filesystem::path> pick_open_file(const std::string& title) override {
        ++opens;
        last_title = title;
        return open_answer;
    }
    std::optional<std::filesystem::path> pick_save_file(const std::string& title,
                                                        const std::string& default_name) override {
        ++saves;
        last_title = title;
        last_default_name = default_name;
        return save_answer;
    }
    std::optional<std::filesystem::path> open_answer;
    std::optional<std::filesystem::path> save_answer;
    int opens = 0;
    int saves = 0;
    std::string last_title;
    std::string last_default_name;
};

class FakeClipboard : public Clipboard {
public:
    std::optional<std::string> copy_text(std::string_view text) override {
        // A set failure is returned as the error, and nothing is copied.
        if (failure) return failure;
        copied = std::string(text);
        return std::nullopt;
    }
    std::optional<std::string> copy_shared(SharedText text) override {
        if (failure) return failure;
        // Keeps both a plain copy and the shared handle it was given.
        copied = *text;
        shared = std::move(text);
        return std::nullopt;
    }
    std::optional<std::string> failure;
    std::string copied;
    SharedText shared;  // the bytes a shared copy handed over
};

class AppFixture : public ::testing::Test {
protected:
    // Points home and the XDG folders into the temporary folder, so the app reads and writes only
    // there. The locale is set to en-US so tests can match English texts.
    void start(platform::Settings settings = {}) {
        platform::EnvVars env;
        env.home = home.path().string();
        env.xdg_config_home = (home.path() / "config").string();
        env.xdg_data_home = (home.path() / "data").string();
        env.xdg_cache_home = (home.path() / "cache").string();
        dirs = platform::resolve_user_dirs(env);
        AppInit init;
        init.catalogue = i18n::Catalog::load();
        init.catalogue.current = i18n::Locale::EnUs;
        settings.locale = "en-US";
        init.settings = std::move(settings);
        init.dirs = dirs;
        // The services point at the fixture's own fakes, which must outlive app.
        app = std::make_unique<AppState>(std::move(init), Services{&clock, &host, &dialogs, &clipboard}, 2);
    }

    // Runs frames (the workers run in real time) until no tab is running
    // and the history requests and the file reads and writes are through,
    // their outcomes taken.
    void settle() {
        // Quiet means no tab running and no history or file job busy.
        auto quiet = [&] { return !app->tabs.any_running() && !app->history.busy() && !app->files.busy(); };
        // With a 1 ms sleep per frame this waits at least 5 seconds before it fails.
        for (int i = 0; i < 5000; ++i) {
            app->frame_logic();
            if (quiet()) {
                // Once quiet, waits for history to finish, runs one more frame to take its
                // outcomes, then checks again.
                app->history.wait_until_idle();
                app->frame_logic();
                if (quiet()) return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FAIL() << "jobs did not finish";
    }
    // Runs frames for a while of real time (lets stray results arrive).
    void pump(int millis) {
        // Runs about one frame per millisecond for millis frames.
        for (int i = 0; i < millis; ++i) {
            app->frame_logic();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Lets the validation deadline pass and waits for the result.
    void validate() {
        // schedule_validation set the deadline to now + kValidationDelay, so this makes it due
        // exactly.
        clock.advance(kValidationDelay);
        settle();
    }

    // Requires an active tab.
    Tab& tab() { return *app->tabs.active(); }
    // Gives an empty string when there is no toast.
    std::string last_toast() const { return app->toasts.empty() ? std::string() : app->toasts.items().back().message; }
    // Requires at least one toast.
    ToastKind last_toast_kind() const { return app->toasts.items().back().kind; }
    // Writes the bytes as given in binary mode, under home/files, creating the folders first.
    std::filesystem::path write_file(const std::string& name, const std::string& text) {
        std::filesystem::path path = home.path() / "files" / name;
        std::filesystem::create_directories(path.parent_path());
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        return path;
    }

    TempDir home;
    platform::UserDirs dirs;
    FakeClock clock;
    FakeHost host;
    FakeDialogs dialogs;
    FakeClipboard clipboard;
    // Declared last, so it is destroyed before the fakes and the folder it uses.
    std::unique_ptr<AppState> app;
};

}  // namespace tl::app

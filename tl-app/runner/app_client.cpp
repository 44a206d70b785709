#include "runner/app_client.hpp"

#include <algorithm>
#include <chrono>
#include <string>

#include "pages/editor_pane/code_editor_slot.hpp"
#include "shell/layout.hpp"
#include "tl/app/app/startup.hpp"
#include "tl/app/lib/text_cut.hpp"
#include "tl/app/shell/tab_strip.hpp"
#include "tl/platform/dialogs.hpp"
#include "widgets/text_field.hpp"
#include "widgets/toast_view.hpp"
#include "widgets/tooltip.hpp"

namespace tl::app::runner {

using platform::InstanceLock;

namespace {

class PlatformDialogs final : public Dialogs {
public:
    std::optional<std::filesystem::path> pick_open_file(const std::string& title) override {
        return platform::pick_open_file(title);
    }
    std::optional<std::filesystem::path> pick_save_file(const std::string& title,
                                                        const std::string& default_name) override {
        return platform::pick_save_file(title, default_name);
    }
};

class AppClient final : public FrameClient {
public:
    explicit AppClient(Runner& runner) : runner_(runner) { fields_.store().set_clipboard(&runner.clipboard()); }

    void start(std::optional<InstanceLock> lock, const std::vector<std::filesystem::path>& files) {
        app_ = create_app(Services{&runner_.clock(), &runner_, &dialogs_, &runner_.clipboard()});
        finish_start(*app_, std::move(lock), files);
    }

    void frame() override {
        app_->frame_logic();
        fields_.begin_frame(runner_.take_text_input());
        // File names and messages may hold characters that the atlas does
        // not have yet: an embedded or a system font may have them. Only
        // what is shown counts (labels are cut past 2,000 characters).
        for (const Tab& tab : app_->tabs.all()) runner_.want_glyphs(tab_title_label(tab));
        for (const Toast& toast : app_->toasts.items())
            runner_.want_glyphs(cut_chars(toast.message, kMaxLabelChars).head);
        for (const std::string& path : app_->prefs.settings().recent_files) {
            runner_.want_glyphs(cut_chars(path, kMaxLabelChars).head);
        }
        // A bar that changed its height is placed right in the next frame.
        if (shell::layout_ui(*app_, ui_, shell_)) runner_.request_repaint();
        // A tooltip waits for the pointer to rest: one frame when it is due.
        if (const std::optional<float> due = widgets::tooltip_due_in()) {
            runner_.request_repaint_after(std::chrono::ceil<Millis>(std::chrono::duration<float>(*due)));
        }
        app_->expire_toasts();
        widgets::show_toasts(app_->toasts);
        forget_closed_tabs();
    }
    void save() override { app_->save_hook(); }
    bool key(const KeyEvent& event) override { return app_->on_key(event); }
    std::optional<Instant> next_wakeup() const override { return app_->next_wakeup(); }

private:
    // The editors of closed tabs give back their carets, undo and caches.
    void forget_closed_tabs() {
        std::vector<std::uint64_t> open;
        open.reserve(app_->tabs.all().size());
        for (const Tab& tab : app_->tabs.all()) open.push_back(tab.id);
        for (std::uint64_t id : open_tabs_) {
            if (std::find(open.begin(), open.end(), id) == open.end())
                fields_.store().forget(pages::code_editor_id(id));
        }
        open_tabs_ = std::move(open);
    }

    Runner& runner_;
    PlatformDialogs dialogs_;
    widgets::TextFields fields_;
    widgets::UiContext ui_{fields_};
    shell::ShellState shell_;
    std::vector<std::uint64_t> open_tabs_;
    // Declared last: destroyed first, while the services above still exist.
    std::unique_ptr<AppState> app_;
};

}  // namespace

std::unique_ptr<FrameClient> make_app_client(Runner& runner, std::optional<InstanceLock> lock,
                                             const std::vector<std::filesystem::path>& files) {
    auto client = std::make_unique<AppClient>(runner);
    client->start(std::move(lock), files);
    return client;
}

}  // namespace tl::app::runner

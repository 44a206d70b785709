// Rebuilds the font atlas on a helper thread when characters were added to
// the font set, so a document's new characters never stall a frame: the
// runner keeps drawing with the atlas it has and swaps the new one in
// between frames, and the atlas it swapped out is freed off the frame too.
#pragma once

#include <imgui.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "runner/font_texture.hpp"
#include "theme/fonts.hpp"

namespace tl::app::runner {

struct BuiltAtlas {
    std::unique_ptr<ImFontAtlas> atlas;
    // The characters it was built with: the atlas keeps pointing at them.
    std::shared_ptr<const std::vector<ImWchar>> ranges;
    float scale = 1.0f;
    bool built = false;
};

class AtlasRebuild {
public:
    AtlasRebuild() = default;
    ~AtlasRebuild();
    AtlasRebuild(const AtlasRebuild&) = delete;
    AtlasRebuild& operator=(const AtlasRebuild&) = delete;

    bool busy() const { return pending_.valid(); }
    // A build has finished and waits to be taken.
    bool ready() const {
        return pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // Starts a build of the set's fonts with a snapshot of its characters,
    // its pixels made ready for the texture; `done` runs on the helper thread
    // when the atlas is ready (to wake the event loop). The set's fonts must
    // not change meanwhile (only its characters may).
    void start(const theme::FontSet& set, float scale, TexturePixels pixels, std::function<void()> done);
    // The finished atlas, once; nothing while the build runs or when none was
    // started.
    std::optional<BuiltAtlas> take();
    // Frees an atlas that is no longer drawn with, on a helper thread: its
    // pixels are megabytes handed back to the system, which may wait for
    // the memory map while the workers allocate.
    void retire(std::unique_ptr<ImFontAtlas> atlas, std::shared_ptr<const std::vector<ImWchar>> ranges);
    // Waits for a build in flight and drops its atlas, and for an atlas
    // being freed.
    void take_when_done();

private:
    std::future<BuiltAtlas> pending_;
    std::thread thread_;
    std::thread retiring_;
};

}  // namespace tl::app::runner

#include "runner/atlas_rebuild.hpp"

#include <thread>

namespace tl::app::runner {

AtlasRebuild::~AtlasRebuild() { take_when_done(); }

void AtlasRebuild::take_when_done() {
    if (pending_.valid()) pending_.get();
    if (thread_.joinable()) thread_.join();
    if (retiring_.joinable()) retiring_.join();
}

void AtlasRebuild::start(const theme::FontSet& set, float scale, TexturePixels pixels, std::function<void()> done) {
    if (thread_.joinable()) thread_.join();
    auto ranges = std::make_shared<const std::vector<ImWchar>>(set.glyph_ranges);
    std::promise<BuiltAtlas> promise;
    pending_ = promise.get_future();
    thread_ =
        std::thread([&set, ranges, scale, pixels, done = std::move(done), promise = std::move(promise)]() mutable {
            BuiltAtlas out;
            out.atlas = std::make_unique<ImFontAtlas>();
            out.ranges = ranges;
            out.scale = scale;
            out.built = theme::build_font_atlas(*out.atlas, set, scale, *ranges);
            if (out.built && pixels == TexturePixels::Rgba32) {
                // Converted here, so the frame that swaps the atlas in only
                // uploads them.
                unsigned char* rgba = nullptr;
                int width = 0;
                int height = 0;
                out.atlas->GetTexDataAsRGBA32(&rgba, &width, &height);
            }
            // The result first, then the wake-up: the woken loop must find it.
            promise.set_value(std::move(out));
            done();
        });
}

void AtlasRebuild::retire(std::unique_ptr<ImFontAtlas> atlas, std::shared_ptr<const std::vector<ImWchar>> ranges) {
    if (retiring_.joinable()) retiring_.join();
    retiring_ = std::thread([atlas = std::move(atlas), ranges = std::move(ranges)]() mutable {
        // The atlas first: its fonts point into the ranges.
        atlas.reset();
        ranges.reset();
    });
}

std::optional<BuiltAtlas> AtlasRebuild::take() {
    if (!ready()) return std::nullopt;
    return pending_.get();
}

}  // namespace tl::app::runner

#include "runner/atlas_rebuild.hpp"

#include <thread>

namespace tl::app::runner {

AtlasRebuild::~AtlasRebuild() { take_when_done(); }

void AtlasRebuild::take_when_done() {
    if (pending_.valid()) pending_.get();
    if (thread_.joinable()) thread_.join();
}

void AtlasRebuild::start(const theme::FontSet& set, float scale, std::function<void()> done) {
    if (thread_.joinable()) thread_.join();
    auto ranges = std::make_shared<const std::vector<ImWchar>>(set.glyph_ranges);
    std::promise<BuiltAtlas> promise;
    pending_ = promise.get_future();
    thread_ = std::thread([&set, ranges, scale, done = std::move(done), promise = std::move(promise)]() mutable {
        BuiltAtlas out;
        out.atlas = std::make_unique<ImFontAtlas>();
        out.ranges = ranges;
        out.scale = scale;
        out.built = theme::build_font_atlas(*out.atlas, set, scale, *ranges);
        if (out.built) {
            // The texture's pixels are converted here too, so the frame that
            // swaps the atlas in only uploads them.
            unsigned char* pixels = nullptr;
            int width = 0;
            int height = 0;
            out.atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
        }
        // The result first, then the wake-up: the woken loop must find it.
        promise.set_value(std::move(out));
        done();
    });
}

std::optional<BuiltAtlas> AtlasRebuild::take() {
    if (!ready()) return std::nullopt;
    return pending_.get();
}

}  // namespace tl::app::runner

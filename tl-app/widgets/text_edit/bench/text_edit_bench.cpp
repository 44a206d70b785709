// Frame times of the text widget, headless: the application's share of a
// frame (NewFrame, the widget, Render) on 2 MiB JSON documents, one
// pretty-printed and one minified to a single line, for idle frames, a
// character typed per frame at the start, middle and end, and wheel
// scrolling; then a 60 MiB plain text as the diff page holds it.
//
// Usage: tl-text-edit-bench [data directory, default bench/data]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tl/core/format.hpp"
#include "widgets/bench/bench_samples.hpp"
#include "widgets/tests/headless.hpp"
#include "widgets/text_edit/text_edit.hpp"

namespace {

using namespace tl::app::widgets;
using Clock = std::chrono::steady_clock;

// An array of the sample documents, repeated until `target` bytes and cut
// there (at a line end when pretty-printed): the widget does not mind that
// the end no longer parses.
std::string build_document(const std::vector<std::string>& samples, std::size_t target, bool pretty) {
    std::string array = "[";
    for (std::size_t i = 0;; ++i) {
        if (i > 0) array += ",";
        array += samples[i % samples.size()];
        auto text = pretty ? tl::core::format_json(array + "]", false, tl::core::IndentStyle::TwoSpaces)
                           : tl::core::minify_json(array + "]", false);
        if (!text) {
            std::fprintf(stderr, "the sample documents do not parse\n");
            std::exit(1);
        }
        std::string& out = text.value();
        if (out.size() < target) continue;
        std::size_t cut = pretty ? out.rfind('\n', target) : target;
        while ((static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
        return std::move(out);
    }
}

struct Stats {
    double mean = 0.0;
    double worst = 0.0;
};

class Bench {
public:
    Bench(std::string text, TextEditMode mode) : text_(std::move(text)) {
        options_.mode = mode;
        options_.font_size = 0.0f;
    }

    // Milliseconds of one frame with `input` applied before it.
    double frame(const std::function<void()>& input = {}) {
        if (input) input();
        const auto start = Clock::now();
        ui_.frame([&] { last_ = text_edit(store_, id_, text_, version_, options_); });
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    Stats frames(int count, const std::function<void()>& input = {}) {
        Stats stats;
        for (int i = 0; i < count; ++i) {
            const double ms = frame(input);
            stats.mean += ms / count;
            stats.worst = std::max(stats.worst, ms);
        }
        return stats;
    }

    // Focuses the widget and moves its caret (and view) to `offset`;
    // returns the milliseconds of the frame that jumped there.
    double caret_at(std::size_t offset) {
        focus(store_, id_);
        frame();
        select_range(store_, id_, offset, offset);
        return frame();
    }
    void type_one() { store_.begin_frame(U"x"); }
    void wheel_down() {
        ui_.mouse(ImVec2(300.0f, 300.0f), false);
        ui_.wheel(-1.0f);
    }
    std::size_t size() const { return text_.size(); }
    const TextEditResult& last() const { return last_; }

private:
    testing::Headless ui_{ImVec2(1280.0f, 800.0f)};
    TextEditStore store_;
    ImGuiID id_ = text_edit_id("bench", 1);
    std::string text_;
    std::uint64_t version_ = 1;
    TextEditOptions options_;
    TextEditResult last_;
};

void print(const char* what, const Stats& s) {
    std::printf("  %-28s mean %7.3f ms   worst %7.3f ms\n", what, s.mean, s.worst);
}

void run(const char* title, const std::string& text, TextEditMode mode) {
    std::printf("%s: %.2f MiB, %zu lines\n", title, static_cast<double>(text.size()) / (1 << 20),
                static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') + 1));
    Bench bench(text, mode);
    std::printf("  %-28s %7.3f ms\n", "first frame (index, layout)", bench.frame());
    print("idle", bench.frames(300));
    const std::size_t size = bench.size();
    for (const auto& [label, offset] : {std::pair{std::string("typing at the start"), std::size_t{0}},
                                        std::pair{std::string("typing in the middle"), size / 2},
                                        std::pair{std::string("typing at the end"), size}}) {
        const double jump = bench.caret_at(offset);
        std::printf("  %-28s %7.3f ms\n", (std::string("jump there, ") + label.substr(label.find(' ') + 1)).c_str(),
                    jump);
        print(label.c_str(), bench.frames(200, [&] { bench.type_one(); }));
    }
    bench.caret_at(0);
    print("wheel scrolling (3 rows)", bench.frames(300, [&] { bench.wheel_down(); }));
    print("idle after all that", bench.frames(300));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : TL_BENCH_DATA_DIR;
    const std::vector<std::string> samples = tl::app::bench::load_bench_samples(dir);
    if (samples.empty()) return 1;
    const std::string pretty = build_document(samples, 2u << 20, true);
    const std::string minified = build_document(samples, 2u << 20, false);
    run("Code, 2 MiB pretty-printed", pretty, TextEditMode::Code);
    run("Code, 2 MiB minified (one line)", minified, TextEditMode::Code);

    std::string large;
    while (large.size() + pretty.size() + minified.size() < (60u << 20)) large += pretty + "\n" + minified + "\n";
    run("Multiline, 60 MiB", large, TextEditMode::Multiline);
    return 0;
}

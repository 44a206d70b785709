// tl-views-bench FILE [FRAMES]: the views' cost on one document, headless,
// with the program's fonts. Prints the time of building the line index once,
// then per-frame application time (NewFrame to Render, no GPU) of the
// large-text view scrolling down and sideways, of the tree view after expand
// all, and of the table view, with the expand-all and row-building times.
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "theme/fonts.hpp"
#include "tl/app/state/tab.hpp"
#include "tl/app/views/table_rows.hpp"
#include "tl/app/views/tree_rows.hpp"
#include "tl/core/parse.hpp"
#include "widgets/large_text_view.hpp"
#include "widgets/table_view.hpp"
#include "widgets/tests/ui_probe.hpp"
#include "widgets/tree_view.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace tl::app;

using tl::core::JsonDocument;
using tl::core::JsonValue;

// Elapsed wall time in milliseconds, as a double so sub-millisecond frames keep their precision.
double millis_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// An unreadable path yields an empty vector, not an error.
std::vector<unsigned char> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// print sorts the samples in place; p95 is the sample at index size*95/100, e.g. 300 frames give
// index 285.
struct Stats {
    std::vector<double> frames;
    void print(const char* what) {
        std::sort(frames.begin(), frames.end());
        double sum = 0;
        for (double f : frames) sum += f;
        std::printf("%-44s mean %6.3f ms  p95 %6.3f ms  max %6.3f ms  (%zu frames)\n", what,
                    sum / static_cast<double>(frames.size()), frames[frames.size() * 95 / 100], frames.back(),
                    frames.size());
    }
};

// One frame of `body` in a full-window panel; returns its time.
double frame(const std::function<void()>& body) {
    // The clock starts before NewFrame, so layout, widget code and Render all count; nothing
    // reaches a GPU.
    const auto start = Clock::now();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("bench", nullptr, ImGuiWindowFlags_NoDecoration);
    body();
    ImGui::End();
    ImGui::Render();
    const double took = millis_since(start);
    ImGuiIO& io = ImGui::GetIO();
    // The wheel is cleared after each frame, so a scroll set for one frame is not applied again in
    // the next.
    io.MouseWheel = 0;
    io.MouseWheelH = 0;
    return took;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: tl-views-bench FILE [FRAMES]\n", stderr);
        return 2;
    }
    // 300 frames per measurement unless a count is given.
    const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    std::string text;
    {
        std::ifstream in(argv[1], std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    std::printf("%s: %.2f MiB\n", argv[1], static_cast<double>(text.size()) / (1 << 20));

    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No ini file, so a saved layout cannot change results between runs; the fixed display size
    // and 60 Hz delta keep frames comparable.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 800);
    io.DeltaTime = 1.0f / 60.0f;
    // Fonts come from the program's asset directory so glyph costs match the program's own.
    const std::string assets = TL_ASSET_DIR;
    const auto cjk = read_bytes(assets + "/fonts/tl-cjk-subset.ttf");
    const auto latin = read_bytes(assets + "/fonts/tl-latin-punctuation.ttf");
    const auto icons = read_bytes(assets + "/fonts/tl-icons-subset.ttf");
    theme::FontSet fonts = theme::install_fonts({cjk, latin, icons, {}});
    // The atlas must be built before the first NewFrame; a failure ends the run with status 1.
    if (!theme::build_font_atlas(*io.Fonts, fonts, 1.0f)) {
        std::fputs("font atlas failed\n", stderr);
        return 1;
    }

    // ---- large-text view ---------------------------------------------------
    LineIndex lines;
    auto start = Clock::now();
    line_start_index(lines, text, 1);
    std::printf("%-44s %.1f ms (%zu lines, longest %u bytes)\n", "line index, built once", millis_since(start),
                lines.starts.size(), lines.longest_line);
    auto view = [&] {
        widgets::large_text_view("bench", 1, widgets::LargeText{text, &lines, 1, std::nullopt, std::nullopt, false});
    };
    for (int i = 0; i < 10; ++i) frame(view);  // settle the toolkit's first frames
    // The pointer sits mid-display (half of 1280 by 800), so the wheel reaches the view under it.
    io.MousePos = ImVec2(640, 400);
    Stats down;
    for (int i = 0; i < frames; ++i) {
        // Each timed frame scrolls three notches down.
        io.MouseWheel = -3;
        down.frames.push_back(frame(view));
    }
    down.print("large text: wheel down");
    {
        const ImDrawData* data = ImGui::GetDrawData();
        int vertices = 0;
        for (int i = 0; i < data->CmdListsCount; ++i) vertices += data->CmdLists[i]->VtxBuffer.Size;
        std::printf("%-44s %d\n", "  vertices in the last frame", vertices);
    }
    // Jumps across the whole text, as dragging the scroll bar does.
    Stats jumps;
    // The view's child window is found by name so its scroll can be set directly; without it the
    // jump and sideways runs are skipped.
    ImGuiWindow* child = widgets::testing::window_named("tl-large-text");
    for (int i = 0; i < frames && child; ++i) {
        // i*7919 mod frames scatters the targets, e.g. with 300 frames, i 1 gives 7919 % 300 =
        // 119, so the scroll goes to 119/300 of its maximum.
        ImGui::SetScrollY(child,
                          child->ScrollMax.y * static_cast<float>((i * 7919) % frames) / static_cast<float>(frames));
        jumps.frames.push_back(frame(view));
    }
    if (child) jumps.print("large text: jumps anywhere");
    Stats sideways;
    // With shift held the toolkit turns the vertical wheel into horizontal scrolling.
    io.KeyShift = true;
    for (int i = 0; i < frames && child; ++i) {
        // Every 50 frames the horizontal scroll jumps ahead to i/frames of its maximum, on top of
        // the wheel.
        if (i % 50 == 0)
            ImGui::SetScrollX(child, child->ScrollMax.x * static_cast<float>(i) / static_cast<float>(frames));
        io.MouseWheel = -3;
        sideways.frames.push_back(frame(view));
    }
    io.KeyShift = false;
    if (child) sideways.print("large text: sideways");

    // ---- tree and table ----------------------------------------------------
    start = Clock::now();
    // Parsing is timed on its own; a text that does not parse ends the run after the large-text
    // figures, with status 0.
    auto parsed = tl::core::parse_json(std::string_view(text));
    if (!parsed) {
        std::printf("not a JSON document: no tree or table figures\n");
        return 0;
    }
    Tab tab;
    tab.document = std::make_shared<const JsonDocument>(std::move(parsed).value());
    std::printf("%-44s %.1f ms\n", "(parse, for the tree and table)", millis_since(start));
    start = Clock::now();
    refresh_tree_rows(tab);
    std::printf("%-44s %.2f ms (%zu rows)\n", "tree rows, collapsed", millis_since(start), tab.tree.rows.size());
    start = Clock::now();
    // Expanding records every container's path in tab.tree.expanded; the rows are built again
    // after it to time and count the fully expanded tree.
    expand_all_tree_rows(tab);
    std::printf("%-44s %.1f ms (%zu paths)\n", "expand all: collect every container", millis_since(start),
                tab.tree.expanded.size());
    start = Clock::now();
    refresh_tree_rows(tab);
    std::printf("%-44s %.2f ms (%zu rows)\n", "tree rows, all expanded", millis_since(start), tab.tree.rows.size());

    const widgets::TreeViewLabels labels{"Expand all", "Collapse all", "Copy path"};
    auto tree = [&] {
        // Rows are rebuilt inside every frame, so the tree figures include row building.
        refresh_tree_rows(tab);
        widgets::tree_view("tree", 1, tab.tree.rows, labels);
    };
    for (int i = 0; i < 10; ++i) frame(tree);
    Stats tree_frames;
    for (int i = 0; i < frames; ++i) {
        io.MouseWheel = -3;
        tree_frames.frames.push_back(frame(tree));
    }
    tree_frames.print("tree view: wheel down, 5,000 rows");

    // The table takes its row count from the root and fetches each row and key by index through
    // the two callbacks.
    const JsonValue& root = tab.document->root();
    auto table = [&] {
        widgets::table_view(
            "table", 1, table_row_count(root), [&](std::size_t i) { return table_row(root, i); },
            [&](std::size_t i) { return table_row_key(root, i); }, 1);
    };
    for (int i = 0; i < 10; ++i) frame(table);
    Stats table_frames;
    for (int i = 0; i < frames; ++i) {
        io.MouseWheel = -3;
        table_frames.frames.push_back(frame(table));
    }
    table_frames.print("table view: wheel down");
    ImGui::DestroyContext();
    return 0;
}

// Frame times of the diff, JSONPath and history pages, headless: the
// application's share of a frame (NewFrame, the page, Render) through the
// application object, idle and while the result list scrolls to random
// places, with a million matches or differences, with matches that are whole
// 60 MiB documents' members, and with two 60 MiB documents on the diff page.
// The run and compare clicks are timed on their own. The history page is
// timed with 500 entries of about 240 KB: its first showing, the frames of a
// query, a delete, a restore and a clear, with the frames while the store's
// writes are on their way and the files' sizes before and after.
//
// Usage: tl-page-frame-bench [data directory, default bench/data [history|jsonpath|diff]]
// (the page named last alone; every page without it)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "page_harness.hpp"
#include "pages/diff/diff_page.hpp"
#include "pages/history/history_page.hpp"
#include "pages/jsonpath/jsonpath_page.hpp"
#include "tl/app/pages/diff_page.hpp"
#include "tl/app/pages/history_page.hpp"
#include "tl/app/pages/jsonpath_page.hpp"
#include "widgets/bench/bench_samples.hpp"

namespace tl::app {

using platform::HistoryStore;

namespace {

using Clock = std::chrono::steady_clock;

double millis_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Stats {
    double mean = 0.0;
    double worst = 0.0;
};

void print(const char* what, const Stats& s) {
    std::printf("  %-34s mean %7.3f ms   worst %7.3f ms\n", what, s.mean, s.worst);
}

class PageBench : public PageTest {
public:
    void TestBody() override {}
    void start() {
        SetUp();
        // Capturing texts turns the list clippers off.
        capture_texts = false;
    }
    void stop() { TearDown(); }

    Stats frames(const Draw& draw, int count, const std::function<void()>& before = {}) {
        Stats stats;
        for (int i = 0; i < count; ++i) {
            if (before) before();
            const auto start = Clock::now();
            frame(draw);
            const double ms = millis_since(start);
            stats.mean += ms / count;
            stats.worst = std::max(stats.worst, ms);
        }
        return stats;
    }

    // Idle frames, then frames that each scroll the named list to a random place.
    void measure(const char* list_name, const Draw& draw) {
        print("first frame after it", frames(draw, 1));
        print("idle", frames(draw, 200));
        std::printf("  %-34s %d vertices\n", "drawn", ImGui::GetDrawData()->TotalVtxCount);
        ImGuiWindow* list = nullptr;
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (std::string_view(window->Name).find(list_name) != std::string_view::npos) list = window;
        }
        if (!list) {
            std::printf("  (no list %s)\n", list_name);
            return;
        }
        std::mt19937 random(7);
        print("scrolling to random places", frames(draw, 200, [&] {
                  std::uniform_real_distribution<float> at(0.0f, list->ScrollMax.y);
                  ImGui::SetScrollY(list, at(random));
              }));
    }

    void jsonpath(const char* title, std::string document, const char* query) {
        std::printf("JSONPath, %s: %.2f MiB, %s\n", title, static_cast<double>(document.size()) / (1 << 20), query);
        app->open_tool(ToolKind::JsonPath);
        app->set_tab_input(tab(), std::move(document));
        validate();
        print("first frames of the text", frames(pages::jsonpath_page_ui, 2));
        tab().jsonpath.query = query;
        const auto start = Clock::now();
        run_jsonpath_request(*app, tab());
        std::printf("  %-34s %7.1f ms: %zu matches%s%s\n", "run", millis_since(start), tab().jsonpath.results.size(),
                    tab().jsonpath.error ? ", " : "", tab().jsonpath.error ? tab().jsonpath.error->c_str() : "");
        measure("/tl-jsonpath-results-", pages::jsonpath_page_ui);
    }

    void diff(const char* title, std::string left, std::string right) {
        std::printf("Diff, %s: %.2f MiB against %.2f MiB\n", title, static_cast<double>(left.size()) / (1 << 20),
                    static_cast<double>(right.size()) / (1 << 20));
        app->open_tool(ToolKind::Diff);
        app->set_tab_input(tab(), std::move(left));
        set_diff_right_text(tab().diff, std::move(right));
        // The text fields' first frames on the two new texts (the widget
        // indexes them), apart from the frames after the compare.
        print("first frames of the two texts", frames(pages::diff_page_ui, 2));
        const auto start = Clock::now();
        run_diff_clicks(*app, tab(), {.compare = true});
        std::printf("  %-34s %7.1f ms: %zu differences\n", "compare", millis_since(start),
                    tab().diff.differences.size());
        measure("/tl-diff-list-", pages::diff_page_ui);
    }

    void history(std::size_t entries, const std::string& content) {
        std::printf("History, %zu entries of %.0f KB\n", entries, static_cast<double>(content.size()) / 1024);
        {
            auto store = HistoryStore::open_default(dirs);
            if (!store) {
                std::printf("  (no store: %s)\n", store.error().display_text().c_str());
                return;
            }
            static constexpr const char* kTools[] = {"parse", "minify", "json5", "convert"};
            for (std::size_t i = 0; i < entries; ++i) {
                (void)store->add(kTools[i % 4], "entry " + std::to_string(i), content, entries);
            }
            // As the program's writer leaves a database.
            (void)store->prepare_list_index();
            (void)store->checkpoint();
        }
        app->open_tool(ToolKind::History);
        // The frame's own logic too: it takes the outcomes of the history's
        // requests (rows, texts, writes) and lists the rows again after a write.
        const Draw page = [](AppState& a, widgets::UiContext& ui) {
            a.frame_logic();
            pages::history_page_ui(a, ui);
        };
        print("first showing (asks for the rows)", frames(page, 1));
        print("frames until the rows are there", until_through(page));
        std::printf("  %-34s %zu rows\n", "listed", app->history.rows().size());
        print("idle", frames(page, 200));
        const auto with = [&](std::function<void(AppState&)> action) {
            return Draw([action, page](AppState& a, widgets::UiContext& ui) {
                action(a);
                page(a, ui);
            });
        };
        print("query button, empty query", frames(with([](AppState& a) { a.reload_history(); }), 20));
        print("frames until the lists are there", until_through(page));
        print("delete the newest entry",
              frames(with([](AppState& a) { a.delete_history_record(a.history.rows().front().id); }), 20));
        print("frames until the deletes are through", until_through(page));
        print("restore the newest entry",
              frames(with([](AppState& a) { a.restore_history_record(a.history.rows().front()); }), 5));
        print("frames until the tabs open", until_through(page));
        app->open_tool(ToolKind::History);
        app->history.query = "no such text";
        print("query button, a text in no entry", frames(with([](AppState& a) { a.reload_history(); }), 5));
        print("frames until the lists are there", until_through(page));
        app->history.query.clear();
        app->reload_history();
        until_through(page);

        print_store_size("before clear all");
        print("clear all", frames(with([](AppState& a) { a.clear_history(); }), 1));
        const auto start = Clock::now();
        print("frames until it is through", until_through(page));
        std::printf("  %-34s %7.1f ms\n", "cleared after", millis_since(start));
        app->history.wait_until_idle();
        std::printf("  %-34s %7.1f ms\n", "space given back after", millis_since(start));
        print_store_size("after clear all");
    }

    // Frames until the history's requests are through and their outcome shown.
    Stats until_through(const Draw& draw) {
        Stats stats;
        int count = 0;
        while (app->history.busy()) {
            const auto start = Clock::now();
            frame(draw);
            const double ms = millis_since(start);
            stats.mean += ms;
            stats.worst = std::max(stats.worst, ms);
            ++count;
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        frame(draw);
        if (count > 0) stats.mean /= count;
        std::printf("  %-34s %d\n", "frames", count);
        return stats;
    }

    void print_store_size(const char* when) {
        const auto size = [](const std::filesystem::path& path) {
            std::error_code ec;
            const auto bytes = std::filesystem::file_size(path, ec);
            return ec ? 0.0 : static_cast<double>(bytes) / (1 << 20);
        };
        const std::filesystem::path db = platform::history_db_file(dirs);
        std::printf("  %-34s history.db %.1f MiB, -wal %.1f MiB\n", when, size(db), size(db.string() + "-wal"));
    }
};

// An array of `count` copies of `item`.
std::string repeated(std::string_view item, std::size_t count) {
    std::string out = "[";
    out.reserve(count * (item.size() + 1) + 2);
    for (std::size_t i = 0; i < count; ++i) {
        if (i) out += ',';
        out += item;
    }
    return out + "]";
}

// The sample documents repeated in an array up to `target` bytes.
std::string large_document(const std::vector<std::string>& samples, std::size_t target) {
    std::string out = "[";
    for (std::size_t i = 0;; ++i) {
        const std::string& next = samples[i % samples.size()];
        if (out.size() + next.size() + 2 > target) break;
        if (i) out += ',';
        out += next;
    }
    return out + "]";
}

}  // namespace
}  // namespace tl::app

int main(int argc, char** argv) {
    using namespace tl::app;
    const std::string dir = argc > 1 ? argv[1] : TL_BENCH_DATA_DIR;
    const std::vector<std::string> samples = tl::app::bench::load_bench_samples(dir);
    if (samples.empty()) return 1;
    const std::string large = large_document(samples, 60u << 20);
    // The same document with one string changed, far into it.
    std::string changed = large;
    const std::size_t at = changed.rfind("\"screen_name\":");
    changed[changed.find('"', at + 14) + 1] ^= 1;

    const std::string only = argc > 2 ? argv[2] : "";
    const auto wanted = [&](std::string_view page) { return only.empty() || only == page; };
    PageBench bench;
    bench.start();
    if (wanted("history")) bench.history(500, large.substr(0, 240'000));
    if (wanted("jsonpath")) {
        bench.jsonpath("a million numbers", repeated("1", 999'999), "$..*");
        bench.jsonpath("the 60 MiB document", large, "$[*]");
        bench.jsonpath("the 60 MiB document", large, "$..*");
        bench.jsonpath("the 60 MiB document", large, "$..[?@.id > 0]");
    }
    if (wanted("diff")) {
        bench.diff("a million differences", repeated("0", 1'000'000), repeated("1", 1'000'000));
        bench.diff("two 60 MiB documents, one value apart", large, changed);
    }
    bench.stop();
    return 0;
}

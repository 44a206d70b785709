// Every catalogue key written in the program's sources must exist in all
// three catalogues, so a mistyped key fails here instead of showing up as a
// raw key on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tl/i18n/catalog.hpp"

namespace {

namespace fs = std::filesystem;

struct Literal {
    std::string text;
    std::string where;  // file:line
};

// String literals of one line of C++ (raw strings and literals spanning lines
// are not keys and are skipped). Character literals such as '"' are stepped
// over so that they do not open a string.
void literals_of_line(std::string_view line, const std::string& where, std::vector<Literal>& out) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\'') {
            if (i + 2 < line.size() && line[i + 1] != '\\' && line[i + 2] == '\'') {
                i += 2;
            } else if (i + 1 < line.size() && line[i + 1] == '\\') {
                std::size_t close = line.find('\'', i + 3);
                if (close != std::string_view::npos && close - i <= 10) i = close;
            }
            continue;
        }
        if (c != '"') continue;
        std::string text;
        std::size_t j = i + 1;
        for (; j < line.size() && line[j] != '"'; ++j) {
            if (line[j] == '\\' && j + 1 < line.size()) ++j;
            text.push_back(line[j]);
        }
        if (j >= line.size()) return;  // unterminated on this line
        out.push_back({std::move(text), where});
        i = j;
    }
}

bool lower_camel_segment(std::string_view segment) {
    if (segment.empty() || segment[0] < 'a' || segment[0] > 'z') return false;
    for (char c : segment) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// A literal looks like a catalogue key when it is a dotted lower-camel path
// with at least two segments whose first segment is a catalogue group, and
// it is not a file name ("history.db", "diff.json").
bool looks_like_key(std::string_view text, const std::set<std::string, std::less<>>& groups) {
    static const std::set<std::string_view> kExtensions = {
        "json", "json5", "jsonc", "db",   "txt",    "yaml", "yml", "xml",  "csv", "ts", "go",
        "java", "png",   "ttf",   "otf",  "ttc",    "tmp",  "log", "lock", "md",  "sh", "cpp",
        "hpp",  "h",     "js",    "html", "sqlite", "wal",  "shm", "toml", "ini", "cfg"};
    std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || !groups.contains(text.substr(0, dot))) return false;
    std::string_view last;
    std::string_view rest = text;
    while (true) {
        std::size_t next = rest.find('.');
        last = rest.substr(0, next);
        if (!lower_camel_segment(last)) return false;
        if (next == std::string_view::npos) break;
        rest.remove_prefix(next + 1);
    }
    return !kExtensions.contains(last);
}

std::vector<Literal> scan_sources(const fs::path& root) {
    static const std::set<std::string> kSourceExtensions = {".cpp", ".cc", ".hpp", ".h", ".inl", ".ipp"};
    std::vector<Literal> literals;
    std::vector<fs::path> bases;
    for (const fs::directory_entry& package : fs::directory_iterator(root)) {
        std::string name = package.path().filename().string();
        if (package.is_directory() && (name.starts_with("tl-") || name == "travlo")) bases.push_back(package.path());
    }
    // Tests, fuzz targets and benches hold made-up keys on purpose.
    static const std::set<std::string> kSkipped = {"tests", "fuzz", "bench"};
    for (const fs::path& base : bases) {
        for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator(); ++it) {
            const fs::directory_entry& entry = *it;
            if (entry.is_directory() && kSkipped.contains(entry.path().filename().string())) {
                it.disable_recursion_pending();
                continue;
            }
            if (!entry.is_regular_file() || !kSourceExtensions.contains(entry.path().extension().string())) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (std::size_t number = 1; std::getline(in, line); ++number) {
                if (line.find('"') == std::string::npos) continue;
                literals_of_line(line, fs::relative(entry.path(), root).string() + ":" + std::to_string(number),
                                 literals);
            }
        }
    }
    return literals;
}

TEST(KeyUsage, ScannerFindsKeyLiteralsOnly) {
    std::set<std::string, std::less<>> groups = {"desktop", "history", "content"};
    std::vector<Literal> found;
    literals_of_line(R"(t(c, "desktop.editor.replaceAll"); char q = '"'; s = "a\"b"; f("history.db");)", "x", found);
    literals_of_line(R"(x = '\"'; tr("content.parse.paragraphs") + "content." + topic;)", "y", found);
    std::vector<std::string> keys;
    for (const Literal& literal : found) {
        if (looks_like_key(literal.text, groups)) keys.push_back(literal.text);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"desktop.editor.replaceAll", "content.parse.paragraphs"}));
    EXPECT_FALSE(looks_like_key("desktop", groups));
    EXPECT_FALSE(looks_like_key("desktop.Editor", groups));
    EXPECT_FALSE(looks_like_key("other.editor", groups));
    EXPECT_FALSE(looks_like_key("content.{}.heading", groups));
}

TEST(KeyUsage, EveryKeyInTheSourcesExistsInEveryCatalogue) {
    const char* source_dir = std::getenv("TL_SOURCE_DIR");
    if (source_dir == nullptr || !fs::is_directory(source_dir)) GTEST_SKIP() << "TL_SOURCE_DIR is not set";

    tl::i18n::Catalog catalog = tl::i18n::Catalog::load();
    std::set<std::string, std::less<>> groups;
    for (const auto& member : catalog.documents.at(tl::i18n::Locale::ZhCn).root().members()) {
        groups.emplace(member.key);
    }
    ASSERT_FALSE(groups.empty());

    for (const Literal& literal : scan_sources(source_dir)) {
        if (!looks_like_key(literal.text, groups)) continue;
        for (tl::i18n::Locale locale : tl::i18n::kAllLocales) {
            EXPECT_NE(tl::i18n::lookup_key(catalog, locale, literal.text), nullptr)
                << literal.where << ": \"" << literal.text << "\" is missing in " << tl::i18n::locale_code(locale);
        }
    }
}

}  // namespace

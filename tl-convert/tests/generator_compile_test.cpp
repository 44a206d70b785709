// The generated code goes through the real tools: tsc type-checks the
// TypeScript, javac compiles both Java variants (Lombok on the class path),
// go vet checks the Go, and a JSON Schema validator checks every schema against
// the document it was made from. One tool run per language over all fixtures.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "converters.hpp"

namespace tl::convert {
namespace {

namespace fs = std::filesystem;

// Each fixture pairs the file name without its ".json" extension (the stem) with the whole file
// read as bytes; the stem later names generated files, packages and directories.
struct Fixture {
    std::string stem;
    std::string text;
};

// The fixtures come from tl-convert/tests/generators under TL_SOURCE_DIR, or under the working
// directory when that is unset. std::filesystem::directory_iterator throws if the directory is
// missing.
std::vector<Fixture> load_fixtures() {
    const char* root = std::getenv("TL_SOURCE_DIR");
    const fs::path dir = fs::path(root ? root : ".") / "tl-convert/tests/generators";
    std::vector<Fixture> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        out.push_back({entry.path().stem().string(), buffer.str()});
    }
    // Directory iteration order is unspecified, so sorting by stem keeps file lists, tool
    // arguments and failure messages in the same order on every run.
    std::sort(out.begin(), out.end(), [](const Fixture& a, const Fixture& b) { return a.stem < b.stem; });
    return out;
}

// Fixture stems as identifiers for package names.
std::string ident(std::string stem) {
    // Each byte that is not an ASCII letter or digit becomes '_', so "my-doc.v2" gives
    // "my_doc_v2". The cast to unsigned char keeps bytes above 0x7F out of isalnum's undefined
    // negative range.
    for (char& c : stem)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return stem;
}

// Wraps the text in single quotes for a POSIX shell and turns each embedded quote into '\''
// (close, escaped quote, reopen), so it's becomes 'it'\''s'.
std::string quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The status stays -1 when popen fails or the child ends without a normal exit; otherwise it holds
// the exit code.
struct ProcessResult {
    int status = -1;
    std::string output;
};

// Runs a shell command line in `dir`, standard error folded into the output.
ProcessResult run_process(const fs::path& dir, const std::string& command) {
    // The cd and the command share one shell, so relative file names resolve inside `dir`. Folding
    // stderr in makes compiler diagnostics appear in the failure message.
    const std::string line = "cd " + quote(dir.string()) + " && " + command + " 2>&1";
    ProcessResult result;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = pclose(pipe);
    // A process killed by a signal has no exit code, so it is reported as -1 rather than 0.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before any tool reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// A converter failure is a non-fatal expectation and yields an empty string, so the remaining
// fixtures are still written and checked in the same tool run.
std::string generate(ConvertResult (*converter)(std::string_view, const ConvertOptions&), const Fixture& fixture,
                     const ConvertOptions& options) {
    ConvertResult result = converter(fixture.text, options);
    EXPECT_TRUE(result.has_value()) << fixture.stem << ": " << (result ? "" : result.error().display_text());
    return result ? std::move(result).value() : std::string();
}

class GeneratorCompile : public ::testing::Test {
protected:
    // At least five fixtures must exist. mkdtemp replaces the XXXXXX in `pattern` in place, giving
    // each test its own fresh directory.
    void SetUp() override {
        fixtures_ = load_fixtures();
        ASSERT_GE(fixtures_.size(), 5u);
        char pattern[] = "/tmp/tl-gen-check-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        work_ = pattern;
    }
    // The error_code overload keeps cleanup from throwing. An empty work_ means SetUp stopped
    // before creating the directory.
    void TearDown() override {
        std::error_code ignored;
        if (!work_.empty()) fs::remove_all(work_, ignored);
    }

    std::vector<Fixture> fixtures_;
    fs::path work_;
};

TEST_F(GeneratorCompile, TypeScriptTypeChecks) {
    const char* root = std::getenv("TL_SOURCE_DIR");
    const fs::path tsc = fs::path(root ? root : ".") / "scripts/npm/node_modules/.bin/tsc";
    ASSERT_TRUE(fs::exists(tsc)) << "run scripts/install-deps.sh to install the TypeScript compiler";
    // The second variant turns off exports and optional fields and uses a root name containing a
    // space.
    const ConvertOptions variants[] = {
        {},
        {{"exportInterface", false}, {"optionalFields", false}, {"rootName", std::string("my root")}},
    };
    std::string files;
    for (const Fixture& f : fixtures_) {
        for (std::size_t v = 0; v < std::size(variants); ++v) {
            // Declarations without "export" would be global and clash across files.
            const std::string text = (v == 0 ? "" : "export {};\n") + generate(json_to_typescript, f, variants[v]);
            // The variant index in the name gives each fixture two files that tsc checks together.
            const std::string name = f.stem + "_" + std::to_string(v) + ".ts";
            write_file(work_ / name, text + "\n");
            files += " " + quote(name);
        }
    }
    const ProcessResult r =
        run_process(work_, quote(tsc.string()) + " --noEmit --strict --target es2020 --skipLibCheck" + files);
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(GeneratorCompile, JavaCompilesWithLombokAndWithAccessors) {
    ASSERT_TRUE(fs::exists("/usr/share/java/lombok.jar")) << "liblombok-java is missing";
    std::string files;
    for (const Fixture& f : fixtures_) {
        for (const bool lombok : {true, false}) {
            // A separate package per fixture and variant lets equal class names from different
            // fixtures coexist in one javac run.
            const std::string package = "check." + ident(f.stem) + (lombok ? ".lombok" : ".plain");
            const ConvertOptions options = {{"packageName", package}, {"useLombok", lombok}};
            ConvertResult result = json_to_java(f.text, options);
            if (!result) {
                // Only documents whose root holds no object are refused.
                EXPECT_EQ(result.error().kind, ConvertError::Kind::Unsupported) << f.stem;
                continue;
            }
            const std::string& text = *result;
            const std::size_t at = text.find("public class ");
            ASSERT_NE(at, std::string::npos) << text;
            // 13 is the length of "public class ", so "public class Root {" yields "Root". javac
            // requires a public class to sit in a file named after it.
            const std::size_t name_start = at + 13;
            const std::string cls = text.substr(name_start, text.find(' ', name_start) - name_start);
            const fs::path path = work_ / (ident(f.stem) + (lombok ? "_lombok" : "_plain")) / (cls + ".java");
            write_file(path, text + "\n");
            // Paths are made relative to work_ because the command runs there.
            files += " " + quote(fs::relative(path, work_).string());
        }
    }
    // The -J flags go to javac's own JVM. Compiled classes land in work_/classes, and Lombok's
    // annotation processor is found on the class path.
    const ProcessResult r = run_process(
        work_,
        "javac -J-XX:+UseSerialGC -J-XX:TieredStopAtLevel=1 -nowarn -encoding UTF-8 -cp /usr/share/java/lombok.jar -d classes" +
            files);
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(GeneratorCompile, GoPassesVet) {
    const ConvertOptions variants[] = {{}, {{"usePointer", true}, {"rootName", std::string("_root")}}};
    // This go.mod makes work_ the module root, so ./... covers every package directory written
    // below.
    write_file(work_ / "go.mod", "module gencheck\n\ngo 1.19\n");
    for (const Fixture& f : fixtures_) {
        for (std::size_t v = 0; v < std::size(variants); ++v) {
            // The package name doubles as its directory name, one per fixture and variant.
            const std::string package = ident(f.stem) + "_" + std::to_string(v);
            write_file(work_ / package / "types.go",
                       "package " + package + "\n\n" + generate(json_to_go, f, variants[v]) + "\n");
        }
    }
    // Caches live inside work_ and are removed with it. GOPROXY=off and GOTOOLCHAIN=local keep go
    // vet from downloading anything.
    const std::string env = "env GOCACHE=" + quote((work_ / ".gocache").string()) +
                            " GOPATH=" + quote((work_ / ".gopath").string()) +
                            " GOFLAGS=-mod=mod GOPROXY=off GOTOOLCHAIN=local GO111MODULE=on ";
    const ProcessResult r = run_process(work_, env + "go vet ./...");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(GeneratorCompile, SchemaValidatesItsOwnDocument) {
    // With requireAll every member is required, also one that some objects
    // lack, so such a schema is only checked against its meta-schema.
    struct Variant {
        ConvertOptions options;
        bool validates_document;
    };
    // The first two variants set requireAll to false and are checked against the document; the two
    // that leave requireAll at its default are only checked against their meta-schema and the
    // wrong-type root.
    const Variant variants[] = {
        {{{"requireAll", false}}, true},
        {{{"draft", std::string("2020-12")}, {"requireAll", false}}, true},
        {{}, false},
        {{{"draft", std::string("2020-12")}}, false},
    };
    std::string args;
    for (const Fixture& f : fixtures_) {
        // The source document sits beside its schemas so the script can open it by relative name.
        write_file(work_ / (f.stem + ".json"), f.text);
        for (std::size_t v = 0; v < std::size(variants); ++v) {
            const std::string name = f.stem + ".schema" + std::to_string(v) + ".json";
            write_file(work_ / name, generate(json_to_json_schema, f, variants[v].options));
            // The arguments come in triples of schema file, document file and a 1 or 0 flag,
            // matching the script's stride-3 slices.
            args += " " + quote(name) + " " + quote(f.stem + ".json") + (variants[v].validates_document ? " 1" : " 0");
        }
    }
    // The validator class comes from each schema's own "$schema"; the schema
    // must be valid against its meta-schema, the document against the schema,
    // and a root of another type must be rejected.
    const std::string script =
        "import json, sys, jsonschema\n"
        "args = sys.argv[1:]\n"
        "for schema_path, doc_path, check_doc in zip(args[::3], args[1::3], args[2::3]):\n"
        "    schema = json.load(open(schema_path, encoding='utf-8'))\n"
        "    cls = jsonschema.validators.validator_for(schema, default=None)\n"
        "    assert cls is not None, schema_path + ': unknown $schema'\n"
        "    cls.check_schema(schema)\n"
        "    if check_doc == '1':\n"
        "        cls(schema).validate(json.load(open(doc_path, encoding='utf-8')))\n"
        "    other = [] if schema['type'] == 'object' else {}\n"
        "    assert not cls(schema).is_valid(other), schema_path + ': accepts a value of another type'\n"
        "print('ok')\n";
    write_file(work_ / "validate.py", script);
    // Requires Python 3 with the jsonschema package installed.
    const ProcessResult r = run_process(work_, "/usr/bin/python3 validate.py" + args);
    EXPECT_EQ(r.status, 0) << r.output;
    // Demanding exactly "ok\n" also fails the test when the script prints warnings, since stderr
    // is folded into the output.
    EXPECT_EQ(r.output, "ok\n");
}

}  // namespace
}  // namespace tl::convert

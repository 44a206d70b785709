// Fuzzes the JSONPath evaluator: the input is a query, evaluated over a
// small document with every kind of value. Nothing may crash, every failure
// must point inside the query, and every match must be a node of the
// document. fuzz.sh bounds time and memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

#include "tl/core/jsonpath.hpp"
#include "tl/core/parse.hpp"

using namespace tl::core;

namespace {

constexpr std::string_view kDocument = R"({"store": {"book": [
    {"category": "reference", "author": "Nigel Rees", "title": "Sayings", "price": 8.95},
    {"category": "fiction", "author": "Evelyn Waugh", "title": "Sword", "price": 12.99, "tags": ["a", "b"]},
    {"category": "fiction", "isbn": "0-553-21311-3", "price": 8.99, "nested": {"deep": [[1, 2], [3, [4]]]}}],
  "bicycle": {"color": "red", "price": 399}},
  "1": true, "": null, "ü": "\u00fc😀", "nums": [0, -1, 1e308, -0.0, 2.5, 9007199254740993]})";

// Every node of the document, by address.
void collect(const JsonValue& value, std::set<const JsonValue*>& nodes) {
    std::vector<const JsonValue*> stack = {&value};
    while (!stack.empty()) {
        const JsonValue* v = stack.back();
        stack.pop_back();
        nodes.insert(v);
        if (v->is_array()) {
            for (const JsonValue& item : v->items()) stack.push_back(&item);
        } else if (v->is_object()) {
            for (const auto& member : v->members()) stack.push_back(&member.value);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const JsonDocument document = *parse_json(kDocument);
    static const std::set<const JsonValue*> nodes = [] {
        std::set<const JsonValue*> all;
        collect(document.root(), all);
        return all;
    }();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto query = parse_jsonpath(text);
    if (!query) {
        if (query.error().position > size) std::abort();
        return 0;
    }
    auto matches = evaluate_jsonpath(*query, document.root());
    if (!matches) return 0;
    for (const JsonValue* match : *matches) {
        if (!nodes.contains(match)) std::abort();
    }
    return 0;
}

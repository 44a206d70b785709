/*
 * Holds the JSON value handle, the arena document that backs it, and a builder that assembles
 * value trees into that arena. A JsonValue is a type tag plus a pointer and a 32-bit count into
 * text, items or members it does not own, and its accessors return empty results when the type
 * does not match. JsonDocument hands out aligned bytes from a chain of growing blocks and keeps
 * adopted strings alive, so containers built in it point into its storage. JsonBuilder gathers
 * children on flat stacks and copies each finished container into the document; copy_value_into
 * drives a builder with an explicit stack to deep-copy any value.
 */
#include "tl/core/value.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "tl/base/memory.hpp"
#include "tl/base/text_hash.hpp"

namespace tl::core {

std::string_view json_type_name(JsonType type) {
    switch (type) {
        case JsonType::Null: return "null";
        case JsonType::Boolean: return "boolean";
        case JsonType::Number: return "number";
        case JsonType::String: return "string";
        case JsonType::Array: return "array";
        case JsonType::Object: return "object";
    }
    // Reached only for a value outside the listed enumerators.
    return "null";
}

// ---- JsonValue ------------------------------------------------------------

JsonValue JsonValue::boolean(bool value) {
    JsonValue v;
    v.type_ = JsonType::Boolean;
    v.flag_ = value;
    return v;
}

// Keeps a view of the caller's text without copying it, so that text must outlive the value; a
// builder's number_copy places it in a document instead.
JsonValue JsonValue::number(std::string_view text) {
    JsonValue v;
    v.type_ = JsonType::Number;
    v.data_ = text.data();
    v.size_ = static_cast<std::uint32_t>(text.size());
    return v;
}

JsonValue JsonValue::string(std::string_view text) {
    JsonValue v;
    v.type_ = JsonType::String;
    v.data_ = text.data();
    v.size_ = static_cast<std::uint32_t>(text.size());
    return v;
}

JsonValue JsonValue::array(const JsonValue* items, std::size_t count) {
    JsonValue v;
    v.type_ = JsonType::Array;
    v.data_ = items;
    v.size_ = static_cast<std::uint32_t>(count);
    return v;
}

JsonValue JsonValue::object(const JsonMember* members, std::size_t count) {
    JsonValue v;
    v.type_ = JsonType::Object;
    v.data_ = members;
    v.size_ = static_cast<std::uint32_t>(count);
    return v;
}

std::string_view JsonValue::number_text() const {
    if (type_ != JsonType::Number) return {};
    return {static_cast<const char*>(data_), size_};
}

// strtod needs a NUL-terminated string, so the text goes into the stack buffer when it fits (up to
// 63 bytes) and into a heap copy otherwise; a non-number gives 0.0.
double JsonValue::number_value() const {
    if (type_ != JsonType::Number) return 0.0;
    char buffer[64];
    std::string_view text = number_text();
    if (text.size() < sizeof buffer) {
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
        return std::strtod(buffer, nullptr);
    }
    std::string copy(text);
    return std::strtod(copy.c_str(), nullptr);
}

std::string_view JsonValue::as_string() const {
    if (type_ != JsonType::String) return {};
    return {static_cast<const char*>(data_), size_};
}

std::span<const JsonValue> JsonValue::items() const {
    if (type_ != JsonType::Array) return {};
    return {static_cast<const JsonValue*>(data_), size_};
}

std::span<const JsonMember> JsonValue::members() const {
    if (type_ != JsonType::Object) return {};
    return {static_cast<const JsonMember*>(data_), size_};
}

std::span<JsonMember> JsonValue::mutable_members() {
    if (type_ != JsonType::Object) return {};
    // Members always live in a document's arena, which is writable storage.
    return {const_cast<JsonMember*>(static_cast<const JsonMember*>(data_)), size_};
}

// A linear scan that returns the first member with the key; a non-object yields an empty span and
// so nullptr.
const JsonValue* JsonValue::find(std::string_view key) const {
    for (const JsonMember& m : members())
        if (m.key == key) return &m.value;
    return nullptr;
}

// ---- builder stacks -----------------------------------------------------------

namespace detail {

// Memory for builder stacks; free_stack releases it with std::free, which also takes aligned_alloc
// memory.
void* allocate_stack(std::size_t bytes) {
    void* data;
    if (bytes >= 2 * memory::kHugePageBytes) {
        // Rounds up to whole huge pages because aligned_alloc wants a size that is a multiple of
        // the alignment; the mask needs kHugePageBytes to be a power of two, and 2.5 pages becomes
        // 3.
        std::size_t size = (bytes + memory::kHugePageBytes - 1) & ~(memory::kHugePageBytes - 1);
        data = std::aligned_alloc(memory::kHugePageBytes, size);
        if (data) memory::advise_huge_pages(data, size);
    } else {
        // A zero request asks for one byte so that malloc(0) returning nullptr is not taken as a
        // failure below.
        data = std::malloc(bytes ? bytes : 1);
    }
    if (!data) throw std::bad_alloc();
    return data;
}

void free_stack(void* data) noexcept { std::free(data); }

}  // namespace detail

// ---- JsonDocument -----------------------------------------------------------

namespace {
constexpr std::size_t kFirstBlock = 4096;
constexpr std::size_t kLargestBlock = std::size_t{16} << 20;
}  // namespace

void JsonDocument::BlockFree::operator()(std::byte* block) const { std::free(block); }

JsonDocument::JsonDocument() = default;
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

// Bump allocation: the cursor moves forward inside the current block, and when the aligned request
// does not fit, a new block is taken and the rest of the old one is left unused.
void* JsonDocument::allocate(std::size_t bytes, std::size_t align) {
    auto fits = [&] {
        if (!cursor_) return false;
        auto p = reinterpret_cast<std::uintptr_t>(cursor_);
        auto aligned = (p + align - 1) & ~(static_cast<std::uintptr_t>(align) - 1);
        return aligned + bytes <= reinterpret_cast<std::uintptr_t>(limit_);
    };
    if (!fits()) {
        // Scheduled block sizes double from 4096 bytes up to the 16 MiB cap and then stay there:
        // 4096, 8192, 16384 and so on.
        std::size_t size = next_block_ ? next_block_ : kFirstBlock;
        next_block_ = size < kLargestBlock ? size * 2 : size;
        // A request larger than the scheduled size gets its own size plus align, which covers any
        // alignment padding; 10000 bytes at align 8 when 8192 is due takes 10008, and 16384 is
        // still due next.
        if (size < bytes + align) size = bytes + align;
        std::byte* block;
        if (size >= memory::kHugePageBytes) {
            // Whole huge pages: a large document faults a few times per
            // 2 MiB instead of every 4 KiB, and only where it is written.
            size = (size + memory::kHugePageBytes - 1) & ~(memory::kHugePageBytes - 1);
            block = static_cast<std::byte*>(std::aligned_alloc(memory::kHugePageBytes, size));
            if (!block) throw std::bad_alloc();
            memory::advise_huge_pages(block, size);
        } else {
            // Smaller blocks fill up before the next one is taken.
            block = static_cast<std::byte*>(std::malloc(size));
            if (!block) throw std::bad_alloc();
            memory::prepare_for_writing(block, size);
        }
        blocks_.emplace_back(block);
        cursor_ = block;
        limit_ = cursor_ + size;
        // used_ counts whole blocks, not the bytes handed out from them.
        used_ += size;
    }
    auto p = reinterpret_cast<std::uintptr_t>(cursor_);
    auto aligned = (p + align - 1) & ~(static_cast<std::uintptr_t>(align) - 1);
    cursor_ = reinterpret_cast<std::byte*>(aligned + bytes);
    return reinterpret_cast<void*>(aligned);
}

std::string_view JsonDocument::adopt_text(std::string text) {
    // Each string sits behind its own pointer, so the returned view stays valid when texts_ grows;
    // moving a short string would move its bytes.
    used_ += text.capacity();
    texts_.push_back(std::make_unique<std::string>(std::move(text)));
    return *texts_.back();
}

std::string_view JsonDocument::copy_string(std::string_view text) {
    // An empty text allocates nothing and returns a default view.
    if (text.empty()) return {};
    char* out = allocate_chars(text.size());
    std::memcpy(out, text.data(), text.size());
    return {out, text.size()};
}

// A zero count becomes one, so each call returns a pointer inside a block.
char* JsonDocument::allocate_chars(std::size_t count) { return static_cast<char*>(allocate(count ? count : 1, 1)); }

JsonValue* JsonDocument::allocate_values(std::size_t count) {
    return static_cast<JsonValue*>(allocate(sizeof(JsonValue) * (count ? count : 1), alignof(JsonValue)));
}

JsonMember* JsonDocument::allocate_members(std::size_t count) {
    return static_cast<JsonMember*>(allocate(sizeof(JsonMember) * (count ? count : 1), alignof(JsonMember)));
}

std::size_t JsonDocument::memory_used() const { return used_; }

// ---- copies -----------------------------------------------------------------

JsonValue copy_value_into(JsonDocument& doc, const JsonValue& value) {
    // Walk with an explicit stack: containers are re-emitted through a builder.
    JsonBuilder builder(doc);
    struct Step {
        const JsonValue* value;
        std::size_t next;  // next child index
    };
    std::vector<Step> stack;
    auto scalar = [&](const JsonValue& v) {
        switch (v.type()) {
            case JsonType::Null: builder.null(); break;
            case JsonType::Boolean: builder.boolean(v.as_bool()); break;
            // The _copy calls put scalar text into doc, so the copy does not depend on the
            // source's storage.
            case JsonType::Number: builder.number_copy(v.number_text()); break;
            case JsonType::String: builder.string_copy(v.as_string()); break;
            default: break;
        }
    };
    auto open = [&](const JsonValue& v) {
        if (v.is_array()) builder.begin_array();
        else builder.begin_object();
        stack.push_back({&v, 0});
    };
    if (!value.is_container()) {
        scalar(value);
        return builder.finish();
    }
    open(value);
    while (!stack.empty()) {
        Step& top = stack.back();
        const JsonValue& v = *top.value;
        if (top.next == v.size()) {
            if (v.is_array()) builder.end_array();
            else builder.end_object();
            stack.pop_back();
            continue;
        }
        const JsonValue* child;
        if (v.is_array()) {
            child = &v.items()[top.next];
        } else {
            const JsonMember& m = v.members()[top.next];
            // Keys are copied as well; only the current member's key is written before its value.
            builder.key_copy(m.key);
            child = &m.value;
        }
        // Advancing before open matters: open pushes onto stack, which may reallocate and leave
        // top dangling.
        ++top.next;
        if (child->is_container()) open(*child);
        else scalar(*child);
    }
    return builder.finish();
}

// The new document owns every string and container of the copy.
JsonDocument copy_value(const JsonValue& value) {
    JsonDocument doc;
    doc.set_root(copy_value_into(doc, value));
    return doc;
}

// ---- JsonBuilder ------------------------------------------------------------

JsonBuilder::JsonBuilder(JsonDocument& doc) : doc_(doc) {}

// With no open frame the first value becomes the root and any later one is dropped; inside an
// object the value fills the member opened by the last key(), so key must come right before each
// member value.
void JsonBuilder::push(JsonValue v) {
    if (frames_.empty()) {
        if (!has_root_) {
            root_ = v;
            has_root_ = true;
        }
        return;
    }
    if (frames_.back().is_object) members_.back().value = v;
    else values_.push_back(v);
}

void JsonBuilder::null() { push(JsonValue::null()); }
void JsonBuilder::boolean(bool value) { push(JsonValue::boolean(value)); }
void JsonBuilder::number(std::string_view text) { push(JsonValue::number(text)); }
void JsonBuilder::number_copy(std::string_view text) { push(JsonValue::number(doc_.copy_string(text))); }
void JsonBuilder::string(std::string_view text) { push(JsonValue::string(text)); }
void JsonBuilder::string_copy(std::string_view text) { push(JsonValue::string(doc_.copy_string(text))); }
void JsonBuilder::value(JsonValue value) { push(value); }
void JsonBuilder::key(std::string_view text) { members_.push_back({text, JsonValue{}}); }
void JsonBuilder::key_copy(std::string_view text) { key(doc_.copy_string(text)); }

// A frame records where its children begin on the shared values_ or members_ stack; a nested
// container's children sit above its parent's.
void JsonBuilder::begin_array() { frames_.push_back({false, values_.size()}); }
void JsonBuilder::begin_object() { frames_.push_back({true, members_.size()}); }

void JsonBuilder::end_array() {
    Frame frame = frames_.back();
    frames_.pop_back();
    // For [1,[2,3]] the inner frame starts at 1 and values_ holds 1,2,3, so count is 2; after the
    // copy values_ shrinks back to 1 and the inner array is pushed as the outer array's second
    // item.
    std::size_t count = values_.size() - frame.start;
    JsonValue* items = doc_.allocate_values(count);
    if (count) std::memcpy(static_cast<void*>(items), values_.data() + frame.start, count * sizeof(JsonValue));
    values_.resize(frame.start);
    push(JsonValue::array(items, count));
}

void JsonBuilder::end_object() {
    Frame frame = frames_.back();
    frames_.pop_back();
    JsonMember* first = members_.data() + frame.start;
    std::size_t count = members_.size() - frame.start;

    // A repeated key keeps its first position and takes the last value.
    std::size_t kept = count;
    if (count > 1) {
        if (has_repeated_key(first, count)) {
            saw_duplicate_ = true;
            std::unordered_map<std::string_view, std::size_t, TextHash> position;
            position.reserve(count);
            kept = 0;
            for (std::size_t i = 0; i < count; ++i) {
                // Keys a,b,a with values 1,2,3: a goes to slot 0, b to slot 1, and the third entry
                // overwrites a's value, leaving a:3,b:2 with kept 2; writing first[kept] in place
                // works because kept never passes i.
                auto [it, inserted] = position.emplace(first[i].key, kept);
                if (inserted) first[kept++] = first[i];
                else first[it->second].value = first[i].value;
            }
        }
    }
    JsonMember* out = doc_.allocate_members(kept);
    if (kept) std::memcpy(static_cast<void*>(out), first, kept * sizeof(JsonMember));
    members_.resize(frame.start);
    push(JsonValue::object(out, kept));
}

bool JsonBuilder::has_repeated_key(const JsonMember* first, std::size_t count) {
    // Up to 16 keys, a pairwise compare avoids building the sorted copy.
    if (count <= 16) {
        for (std::size_t i = 1; i < count; ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (first[i].key == first[j].key) return true;
        return false;
    }
    // Larger objects: sort the keys once (no allocation once the scratch has
    // grown) and compare neighbours.
    sorted_keys_.clear();
    for (std::size_t i = 0; i < count; ++i) sorted_keys_.push_back(first[i].key);
    std::sort(sorted_keys_.begin(), sorted_keys_.end());
    return std::adjacent_find(sorted_keys_.begin(), sorted_keys_.end()) != sorted_keys_.end();
}

// Returns the root; before any value is pushed it is a default JsonValue.
JsonValue JsonBuilder::finish() { return root_; }

}  // namespace tl::core

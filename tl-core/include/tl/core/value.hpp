// The document value every tool works on.
//
// A JsonDocument owns all storage of one parsed or built document: the source
// texts it adopted and an arena of nodes. JsonValue is a 16-byte view into that
// storage (type, size, pointer); it is trivially copyable and stays valid as
// long as its document lives. Children of an array or object are stored
// contiguously; object members keep their order. A number keeps its source
// text; `number_value` reads it as a 64-bit float where arithmetic needs it.
//
// Values are built bottom-up with JsonBuilder (one pending stack, no recursion),
// so no operation on a document recurses on its nesting depth, and destroying a
// document frees a handful of arena blocks whatever its shape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tl::core {

enum class JsonType : std::uint8_t { Null, Boolean, Number, String, Array, Object };

// The JSON type name as JavaScript and the table view spell it:
// "null", "boolean", "number", "string", "array", "object".
std::string_view json_type_name(JsonType type);

struct JsonMember;

namespace detail {

// Storage of the builder's pending stacks: large ones (a wide array holds
// all its elements there until it closes) are backed by huge pages.
void* allocate_stack(std::size_t bytes);
void free_stack(void* data) noexcept;

template <class T>
struct StackAllocator {
    using value_type = T;
    StackAllocator() = default;
    template <class U>
    StackAllocator(const StackAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocate_stack(n * sizeof(T))); }
    void deallocate(T* data, std::size_t) noexcept { free_stack(data); }
    template <class U>
    bool operator==(const StackAllocator<U>&) const {
        return true;
    }
};

}  // namespace detail

class JsonValue {
public:
    JsonValue() = default;  // null

    static JsonValue null() { return {}; }
    static JsonValue boolean(bool value);
    // The text must live in the document that will hold the value.
    static JsonValue number(std::string_view text);
    static JsonValue string(std::string_view text);
    static JsonValue array(const JsonValue* items, std::size_t count);
    static JsonValue object(const JsonMember* members, std::size_t count);

    JsonType type() const { return type_; }
    bool is_null() const { return type_ == JsonType::Null; }
    bool is_bool() const { return type_ == JsonType::Boolean; }
    bool is_number() const { return type_ == JsonType::Number; }
    bool is_string() const { return type_ == JsonType::String; }
    bool is_array() const { return type_ == JsonType::Array; }
    bool is_object() const { return type_ == JsonType::Object; }
    bool is_container() const { return type_ == JsonType::Array || type_ == JsonType::Object; }

    bool as_bool() const { return flag_; }
    std::string_view number_text() const;  // empty unless a number
    // The number text read as a 64-bit float (may be infinite, as for 1e400).
    double number_value() const;
    std::string_view as_string() const;  // empty unless a string

    // Elements of an array (empty otherwise).
    std::span<const JsonValue> items() const;
    // Members of an object (empty otherwise).
    std::span<const JsonMember> members() const;
    // Members of an object, for reordering in place.
    std::span<JsonMember> mutable_members();

    // Element or member count of a container, 0 for scalars.
    std::size_t size() const { return is_container() ? size_ : 0; }

    // The value of the first member with this key, or null pointer.
    const JsonValue* find(std::string_view key) const;

private:
    const void* data_ = nullptr;
    std::uint32_t size_ = 0;
    JsonType type_ = JsonType::Null;
    bool flag_ = false;
};

struct JsonMember {
    std::string_view key;
    JsonValue value;
};

class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    const JsonValue& root() const { return root_; }
    JsonValue& root() { return root_; }
    void set_root(JsonValue value) { root_ = value; }

    // Keeps a text alive for the document's lifetime and returns a view of it;
    // parsers adopt their source so that plain strings and numbers point into it.
    std::string_view adopt_text(std::string text);
    // Copies bytes into the arena.
    std::string_view copy_string(std::string_view text);
    char* allocate_chars(std::size_t count);
    JsonValue* allocate_values(std::size_t count);
    JsonMember* allocate_members(std::size_t count);

    // Bytes held by the arena and adopted texts.
    std::size_t memory_used() const;

private:
    void* allocate(std::size_t bytes, std::size_t align);

    struct BlockFree {
        void operator()(std::byte* block) const;
    };
    std::vector<std::unique_ptr<std::byte[], BlockFree>> blocks_;
    std::vector<std::unique_ptr<std::string>> texts_;
    std::byte* cursor_ = nullptr;
    std::byte* limit_ = nullptr;
    std::size_t next_block_ = 0;
    std::size_t used_ = 0;
    JsonValue root_;
};

// A deep copy of a value into a document of its own (iterative).
JsonDocument copy_value(const JsonValue& value);
// A deep copy of a value into an existing document (iterative).
JsonValue copy_value_into(JsonDocument& doc, const JsonValue& value);

// Builds a value bottom-up in one pending stack, like a SAX consumer:
//   b.begin_object(); b.key("a"); b.number("1"); b.end_object();
// Texts handed to key/number/string must live in the document (or use the
// *_copy variants). A key repeated in one object keeps the position of its
// first occurrence and the value of its last.
class JsonBuilder {
public:
    explicit JsonBuilder(JsonDocument& doc);

    void null();
    void boolean(bool value);
    void number(std::string_view text);
    void number_copy(std::string_view text);
    void string(std::string_view text);
    void string_copy(std::string_view text);
    void value(JsonValue value);  // a finished value of the same document
    void key(std::string_view text);
    void key_copy(std::string_view text);
    void begin_array();
    void begin_object();
    void end_array();
    void end_object();

    // Open containers.
    std::size_t depth() const { return frames_.size(); }
    // True once any object had a key twice.
    bool saw_duplicate_key() const { return saw_duplicate_; }
    // The finished root value (the first complete top-level value).
    JsonValue finish();

    JsonDocument& document() { return doc_; }

private:
    struct Frame {
        bool is_object;
        std::size_t start;  // index into values_ or members_
    };
    void push(JsonValue v);

    bool has_repeated_key(const JsonMember* first, std::size_t count);

    JsonDocument& doc_;
    std::vector<Frame> frames_;
    std::vector<std::string_view> sorted_keys_;  // scratch of has_repeated_key
    std::vector<JsonValue, detail::StackAllocator<JsonValue>> values_;
    std::vector<JsonMember, detail::StackAllocator<JsonMember>> members_;
    JsonValue root_;
    bool has_root_ = false;
    bool saw_duplicate_ = false;
};

}  // namespace tl::core

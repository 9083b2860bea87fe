#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qel::shell {

// A JSON value, enough for the page-to-host calls and events.
class Json {
public:
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;  // in the order written

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool value) : value_(value) {}
    Json(double value) : value_(value) {}
    Json(int value) : value_(static_cast<double>(value)) {}
    Json(std::int64_t value) : value_(static_cast<double>(value)) {}
    Json(std::uint32_t value) : value_(static_cast<double>(value)) {}
    Json(std::uint64_t value) : value_(static_cast<double>(value)) {}
    Json(std::string value) : value_(std::move(value)) {}
    Json(const char* value) : value_(std::string(value)) {}
    Json(Array value) : value_(std::move(value)) {}
    Json(Object value) : value_(std::move(value)) {}

    bool is_null() const { return value_.index() == 0; }
    bool is_bool() const { return value_.index() == 1; }
    bool is_number() const { return value_.index() == 2; }
    bool is_string() const { return value_.index() == 3; }
    bool is_array() const { return value_.index() == 4; }
    bool is_object() const { return value_.index() == 5; }

    bool as_bool() const { return std::get<bool>(value_); }
    double as_number() const { return std::get<double>(value_); }
    const std::string& as_string() const { return std::get<std::string>(value_); }
    const Array& as_array() const { return std::get<Array>(value_); }
    const Object& as_object() const { return std::get<Object>(value_); }

    // The member's value, or null when this is no object or has no such member.
    const Json* find(std::string_view key) const;

    // Strict JSON (RFC 8259) with nesting limited to max_depth arrays and
    // objects; nothing for anything else. A repeated member keeps the last
    // value, as the page's own JSON.parse would.
    static std::optional<Json> parse(std::string_view text, std::size_t max_depth = 64);

    // Compact JSON that is also safe to embed in a script (U+2028 and U+2029
    // escaped). Numbers that are whole and within 2^53 print without a fraction.
    std::string dump() const;

    bool operator==(const Json&) const = default;

private:
    std::variant<std::monostate, bool, double, std::string, Array, Object> value_;
};

}  // namespace qel::shell

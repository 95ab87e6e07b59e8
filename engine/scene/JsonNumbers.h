#pragma once

// Numbers out of content JSON, checked before they are narrowed: a double outside the float range
// converted to float is undefined, and an integer too large for the target wraps (an unsigned
// 2^64 - 1 read as a signed 64-bit number is -1).

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace scoop::jsonnumber {

// The number as a float; empty when it is one, else what is wrong (1e300 is no float).
inline std::string ToFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return "expected a number, got " + j.dump();
    const double wide = j.get<double>();
    if (!std::isfinite(wide) || std::fabs(wide) > static_cast<double>(std::numeric_limits<float>::max()))
        return "expected a finite number, got " + j.dump();
    out = static_cast<float>(wide);
    return {};
}

// The integer if it lies within [lo, hi]; empty when it does, else what is wrong.
inline std::string ToInteger(const nlohmann::json& j, long long lo, long long hi, long long& out) {
    if (!j.is_number_integer()) return "expected an integer, got " + j.dump();
    if (j.is_number_unsigned() && (hi < 0 || j.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)))
        return "integer out of range: " + j.dump();
    const long long wide =
        j.is_number_unsigned() ? static_cast<long long>(j.get<std::uint64_t>()) : j.get<long long>();
    if (wide < lo || wide > hi) return "integer out of range: " + j.dump();
    out = wide;
    return {};
}

inline std::string ToInt(const nlohmann::json& j, int& out) {
    long long wide = 0;
    std::string e = ToInteger(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), wide);
    if (e.empty()) out = static_cast<int>(wide);
    return e;
}

}  // namespace scoop::jsonnumber

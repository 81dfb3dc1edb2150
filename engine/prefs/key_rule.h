// What a program knows of one of its keys: the kind it stores there and, for ints, the range
// it writes. The store reads a row that breaks its key's rule as missing.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace eng {

enum class PrefKind { Int, Float, String };

struct KeyRule {
    std::string key;
    PrefKind kind = PrefKind::Int;
    int64_t min = std::numeric_limits<int32_t>::min(); ///< ints only, inclusive
    int64_t max = std::numeric_limits<int32_t>::max(); ///< ints only, inclusive
};

} // namespace eng

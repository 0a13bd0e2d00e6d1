// ValueRange — inclusive bounds of a sensible value, and of a list's length and entries: the data a checked read
// (JsonValue::MemberReader) holds a member to.
#pragma once
#include <cstddef>
#include <cstdint>

template <typename T>
struct ValueRange {
    T min;
    T max;
    constexpr bool Contains(T value) const { return min <= value && value <= max; }
};

// A list whose length lies in [minCount, maxCount] and each entry in `entries`.
struct ListRange {
    ValueRange<int32_t> entries;
    size_t minCount = 0;
    size_t maxCount = SIZE_MAX;
};

#pragma once
// Ordering objects and the sort helpers shared by ArrayExtension and ListExtension.
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/collections/CollectionExceptions.h"

namespace Vankit::Core {

// Orders two values: negative when x comes first, 0 when they are equal, positive when y does.
template <class T>
class IComparer {
public:
    virtual ~IComparer() = default;
    virtual std::int32_t Compare(const T& x, const T& y) const = 0;
};

namespace detail {

// A function of two T returning negative, 0 or positive; a bool "less" function is not one.
template <class F, class T>
concept ThreeWayComparison = std::is_invocable_r_v<std::int32_t, F&, const T&, const T&> &&
                             !std::is_same_v<std::invoke_result_t<F&, const T&, const T&>, bool>;

// The `count` elements from `index` on, after the standard range checks.
template <class T>
auto CheckedRange(std::vector<T>& items, std::int32_t index, std::int32_t count) {
    if (index < 0) throw ArgumentOutOfRangeException("Non-negative number required. (Parameter 'index')");
    if (count < 0) throw ArgumentOutOfRangeException("Non-negative number required. (Parameter 'count')");
    if (static_cast<std::size_t>(index) > items.size() ||
        items.size() - static_cast<std::size_t>(index) < static_cast<std::size_t>(count))
        throw ArgumentException(
            "Offset and length were out of bounds for the array or count is greater than the number of elements "
            "from index to the end of the source collection.");
    const auto first = items.begin() + index;
    return std::pair{first, first + count};
}

// Sorts by a three-way comparison (negative, 0, positive); the comparison must be consistent.
template <class It, class Compare>
void SortBy(It first, It last, Compare&& compare) {
    std::sort(first, last, [&](const auto& a, const auto& b) { return compare(a, b) < 0; });
}

}  // namespace detail
}  // namespace Vankit::Core

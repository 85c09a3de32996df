#pragma once
// Operations on growable lists (std::vector), applied as if they were the list's own. Every one
// but Shuffle and Random forwards to the list's own operation.
//
// Equality is the element type's operator==, ordering its operator< (or a comparison / comparer).
// Sort need not keep the order of equal elements.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/collections/CollectionExceptions.h"
#include "core/collections/ElementText.h"
#include "core/collections/Sorting.h"
#include "engine/math/Random.h"

namespace Vankit::Core {

class ListExtension {
public:
    ListExtension() = delete;

    template <class T>
    static void Add(std::vector<T>& list, std::type_identity_t<T> element) {
        list.push_back(std::move(element));
    }
    // Removes the first equal element; nothing when there is none.
    template <class T>
    static void Remove(std::vector<T>& list, const std::type_identity_t<T>& element) {
        const auto it = std::find(list.begin(), list.end(), element);
        if (it != list.end()) list.erase(it);
    }
    // ArgumentOutOfRangeException for an index outside the list.
    template <class T>
    static void RemoveAt(std::vector<T>& list, std::int32_t index) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            throw ArgumentOutOfRangeException(
                "Index was out of range. Must be non-negative and less than the size of the collection. "
                "(Parameter 'index')");
        list.erase(list.begin() + index);
    }
    template <class T>
    static bool Contains(const std::vector<T>& list, const std::type_identity_t<T>& element) {
        return std::find(list.begin(), list.end(), element) != list.end();
    }
    // Position of the first equal element; -1 when there is none.
    template <class T>
    static std::int32_t IndexOf(const std::vector<T>& list, const std::type_identity_t<T>& element) {
        const auto it = std::find(list.begin(), list.end(), element);
        return it == list.end() ? -1 : static_cast<std::int32_t>(it - list.begin());
    }
    template <class T>
    static void Clear(std::vector<T>& list) {
        list.clear();
    }

    template <class T>
    static void Sort(std::vector<T>& list) {
        std::sort(list.begin(), list.end());
    }
    // By a three-way comparison of two elements (negative, 0, positive).
    template <class T, class Comparison>
        requires detail::ThreeWayComparison<Comparison, T>
    static void Sort(std::vector<T>& list, Comparison comparison) {
        detail::SortBy(list.begin(), list.end(), comparison);
    }
    template <class T>
    static void Sort(std::vector<T>& list, const IComparer<T>& comparer) {
        detail::SortBy(list.begin(), list.end(), [&](const T& a, const T& b) { return comparer.Compare(a, b); });
    }
    // The `count` elements from `index` on (ArgumentOutOfRangeException / ArgumentException for a
    // range outside the list).
    template <class T>
    static void Sort(std::vector<T>& list, std::int32_t index, std::int32_t count) {
        Sort(list, index, count, static_cast<const IComparer<T>*>(nullptr));
    }
    // The same by `comparer`; a null comparer means the elements' own ordering.
    template <class T>
    static void Sort(std::vector<T>& list, std::int32_t index, std::int32_t count,
                     const std::type_identity_t<IComparer<T>>* comparer) {
        const auto [first, last] = detail::CheckedRange(list, index, count);
        if (comparer) detail::SortBy(first, last, [&](const T& a, const T& b) { return comparer->Compare(a, b); });
        else std::sort(first, last);
    }

    // Shuffles in place: every position i swaps with one drawn from the engine's random source in
    // [i, count).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const int j = Engine::GlobalRandom().Range(static_cast<int>(i), static_cast<int>(list.size()));
            T fromJ = list[static_cast<std::size_t>(j)];
            T fromI = list[i];
            list[i] = std::move(fromJ);
            list[static_cast<std::size_t>(j)] = std::move(fromI);
        }
    }
    // The element at a position drawn from the engine's random source; ArgumentOutOfRangeException
    // for an empty list.
    template <class T>
    static T Random(const std::vector<T>& list) {
        const int i = Engine::GlobalRandom().Range(0, static_cast<int>(list.size()));
        if (static_cast<std::size_t>(i) >= list.size())
            throw ArgumentOutOfRangeException(
                "Index was out of range. Must be non-negative and less than the size of the collection. "
                "(Parameter 'index')");
        return list[static_cast<std::size_t>(i)];
    }

    template <class T>
    static std::vector<T> Clone(const std::vector<T>& list) {
        return std::vector<T>(list);
    }
    template <class T>
    static std::vector<T> Copy(const std::vector<T>& list) {
        return std::vector<T>(list);
    }

    // Writes each element's text on a line of its own to standard output.
    template <class T>
    static void PrintElements(const std::vector<T>& list) {
        for (const T& e : list) std::cout << detail::ElementText(e) << '\n';
        std::cout.flush();
    }
};

}  // namespace Vankit::Core

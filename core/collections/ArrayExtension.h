#pragma once
// Operations on fixed-length arrays (std::vector used as an array: an operation that changes the
// length replaces the caller's array with a new one).
//
//   auto grown = ArrayExtension::AddElement(views, view);   // views is unchanged
//   ArrayExtension::RemoveAt(views, 2);                    // views is replaced
//
// Equality is the element type's operator==, ordering its operator< (or a comparison / comparer).
// Sort need not keep the order of equal elements.
#include <cstdint>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/collections/CollectionExceptions.h"
#include "core/collections/ElementText.h"
#include "core/collections/Sorting.h"
#include "engine/math/Random.h"
#include "engine/core/TypeName.h"

namespace Vankit::Core {

namespace detail {
template <class P> struct PointerTraits {
    static constexpr bool pointer = false;
};
template <class U> struct PointerTraits<U*> {
    static constexpr bool pointer = true;
    using Pointee = U;
};
template <class U> struct PointerTraits<std::shared_ptr<U>> {
    static constexpr bool pointer = true;
    using Pointee = U;
};

// A pointer (raw or shared) to a polymorphic class that may be cast down at run time to T's pointee.
template <class T, class E>
concept DynamicCastable = PointerTraits<T>::pointer && PointerTraits<E>::pointer &&
                          std::is_polymorphic_v<typename PointerTraits<T>::Pointee> &&
                          std::is_polymorphic_v<typename PointerTraits<E>::Pointee> &&
                          (std::is_pointer_v<T> == std::is_pointer_v<E>);

// An element of type E that an array of T can take (statically, or checked at run time).
template <class T, class E>
concept ElementOf = std::is_convertible_v<const E&, T> || DynamicCastable<T, E>;

// `element` as a T; InvalidCastException when a pointer's object is not a T's pointee.
template <class T, class E>
    requires ElementOf<T, E>
T CastElement(const E& element) {
    if constexpr (std::is_convertible_v<const E&, T>) {
        return T(element);
    } else {
        using Target = typename PointerTraits<T>::Pointee;
        T cast;
        if constexpr (std::is_pointer_v<T>) cast = dynamic_cast<T>(element);
        else cast = std::dynamic_pointer_cast<Target>(element);
        if (element && !cast)
            throw InvalidCastException("Unable to cast object of type '" + Engine::DemangledSimpleName(typeid(*element).name()) +
                                       "' to type '" + Engine::TypeName<Target>() + "'.");
        return cast;
    }
}
}  // namespace detail

class ArrayExtension {
public:
    ArrayExtension() = delete;

    // A new array: arrayA's elements, then `element` (InvalidCastException when it is not an element
    // of arrayA's type).
    template <class T, class E>
        requires detail::ElementOf<T, E>
    static std::vector<T> AddElement(const std::vector<T>& arrayA, const E& element) {
        T cast = detail::CastElement<T>(element);
        std::vector<T> out;
        out.reserve(arrayA.size() + 1);
        out.insert(out.end(), arrayA.begin(), arrayA.end());
        out.push_back(std::move(cast));
        return out;
    }
    // A new array: arrayA's elements, then arrayB's (also the form for arrays of pairs).
    template <class T, class U>
        requires detail::ElementOf<T, U>
    static std::vector<T> AddElement(const std::vector<T>& arrayA, const std::vector<U>& arrayB) {
        std::vector<T> out;
        out.reserve(arrayA.size() + arrayB.size());
        out.insert(out.end(), arrayA.begin(), arrayA.end());
        for (const U& e : arrayB) out.push_back(detail::CastElement<T>(e));
        return out;
    }

    // Removes the first element equal to `element` (the array is replaced); nothing when none is.
    template <class T>
    static void Remove(std::vector<T>& array, const std::type_identity_t<T>& element) {
        const std::int32_t at = IndexOf(array, element);
        if (at >= 0) RemoveAt(array, at);
    }
    // Removes the element at `index` (the array is replaced); nothing when `index` is outside.
    template <class T>
    static void RemoveAt(std::vector<T>& array, std::int32_t index) {
        if (index < 0 || static_cast<std::size_t>(index) >= array.size()) return;
        std::vector<T> out;
        out.reserve(array.size() - 1);
        for (std::size_t i = 0; i < array.size(); ++i)
            if (i != static_cast<std::size_t>(index)) out.push_back(array[i]);
        array = std::move(out);
    }

    template <class T>
    static bool Contains(const std::vector<T>& array, const std::type_identity_t<T>& element) {
        return IndexOf(array, element) >= 0;
    }
    // Position of the first equal element; -1 when there is none.
    template <class T>
    static std::int32_t IndexOf(const std::vector<T>& array, const std::type_identity_t<T>& element) {
        for (std::size_t i = 0; i < array.size(); ++i)
            if (array[i] == element) return static_cast<std::int32_t>(i);
        return -1;
    }
    // Replaces the array with an empty one.
    template <class T>
    static void Clear(std::vector<T>& array) {
        array = std::vector<T>();
    }

    template <class T>
    static void Sort(std::vector<T>& array) {
        std::sort(array.begin(), array.end());
    }
    // By a three-way comparison of two elements (negative, 0, positive).
    template <class T, class Comparison>
        requires detail::ThreeWayComparison<Comparison, T>
    static void Sort(std::vector<T>& array, Comparison comparison) {
        detail::SortBy(array.begin(), array.end(), comparison);
    }
    template <class T>
    static void Sort(std::vector<T>& array, const IComparer<T>& comparer) {
        detail::SortBy(array.begin(), array.end(), [&](const T& a, const T& b) { return comparer.Compare(a, b); });
    }
    // Only the `length` elements from `index` on (ArgumentOutOfRangeException / ArgumentException
    // for a range outside the array).
    template <class T>
    static void Sort(std::vector<T>& array, std::int32_t index, std::int32_t length) {
        const auto [first, last] = detail::CheckedRange(array, index, length);
        std::sort(first, last);
    }

    // Shuffles in place with a fresh generator: every position i swaps with a position drawn over
    // the whole array.
    template <class T>
    static void Randomize(std::vector<T>& array) {
        Engine::Random fresh(std::random_device{}());
        const int n = static_cast<int>(array.size());
        for (int i = 0; i < n; ++i) {
            const int j = fresh.Range(0, n);
            using std::swap;
            swap(array[static_cast<std::size_t>(i)], array[static_cast<std::size_t>(j)]);
        }
    }
    // The element at a position drawn from the engine's random source; IndexOutOfRangeException
    // for an empty array.
    template <class T>
    static T Random(const std::vector<T>& array) {
        const int i = Engine::GlobalRandom().Range(0, static_cast<int>(array.size()));
        if (static_cast<std::size_t>(i) >= array.size()) throw IndexOutOfRangeException();
        return array[static_cast<std::size_t>(i)];
    }

    // Shallow copies: new arrays holding the same elements in the same order.
    template <class T>
    static std::vector<T> Clone(const std::vector<T>& array) {
        return std::vector<T>(array);
    }
    template <class T>
    static std::vector<T> Copy(const std::vector<T>& array) {
        std::vector<T> out;
        out.reserve(array.size());
        for (const T& e : array) out.push_back(e);
        return out;
    }

    // Writes each element's text on a line of its own to standard output.
    template <class T>
    static void PrintElements(const std::vector<T>& array) {
        for (const T& e : array) std::cout << detail::ElementText(e) << '\n';
        std::cout.flush();
    }
};

}  // namespace Vankit::Core

#pragma once
// Hands out the elements of a fixed array cyclically, starting again at the front after the last.
//
//   CircularArray<int> spawn({1, 2, 3});
//   spawn.GetNextValue();                                   // 1, then 2, 3, 1, ...
//   spawn.GetNextValue([](int v) { return v % 2 == 1; });   // the next odd one after the cursor
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/collections/CollectionExceptions.h"

namespace Vankit::Core {

template <class T>
class CircularArray {
public:
    explicit CircularArray(std::vector<T> data) : _data(std::move(data)) {}

    // The array (fixed length; its elements may be changed).
    std::span<T> Data() { return _data; }
    std::span<const T> Data() const { return _data; }
    bool IsValid() const { return !_data.empty(); }

    // The position the next plain step hands out, without moving; InvalidOperationException
    // ("CircularArray is empty") for an empty array.
    std::int32_t NextIndex() const {
        ThrowIfEmpty();
        if (_index < 0 || static_cast<std::size_t>(_index) + 1 >= _data.size()) return 0;
        return _index + 1;
    }
    // Moves the cursor one step (wrapping) and returns the element there.
    T GetNextValue() {
        _index = NextIndex();
        return _data[static_cast<std::size_t>(_index)];
    }
    // `index` + 1 when that is inside the array, else 0; no emptiness test.
    std::int32_t GetNextIndex(std::int32_t index) const {
        const std::int64_t next = static_cast<std::int64_t>(index) + 1;
        return next < static_cast<std::int64_t>(_data.size()) ? static_cast<std::int32_t>(next) : 0;
    }

    // The next element after the cursor, wrapping, that passes `condition`; the cursor moves to it.
    // The walk makes at most one full pass: when it comes back to the cursor, the element at the
    // cursor is returned untested and the cursor stays; when no element has been handed out yet
    // and none passes, T{} is returned and the cursor stays before the first. An empty array
    // throws InvalidOperationException ("CircularArray is empty").
    template <class Condition>
        requires std::is_invocable_r_v<bool, Condition&, const T&>
    T GetNextValue(Condition condition) {
        ThrowIfEmpty();
        std::int32_t p = _index;
        for (std::size_t step = 0; step < _data.size(); ++step) {
            p = GetNextIndex(p);
            if (p == _index) return _data[static_cast<std::size_t>(_index)];
            if (condition(std::as_const(_data[static_cast<std::size_t>(p)]))) {
                _index = p;
                return _data[static_cast<std::size_t>(p)];
            }
        }
        return T{};
    }

private:
    void ThrowIfEmpty() const {
        if (_data.empty()) throw InvalidOperationException("CircularArray is empty");
    }

    std::vector<T> _data;
    std::int32_t _index = -1;  // position handed out last; -1 before the first
};

}  // namespace Vankit::Core

#pragma once
// Dict<TKey, TValue>: a dictionary that the field tables can store inside a component or record.
// It keeps two views of the same pairs:
// - `list`, the serialised entry list (the only member written: {"list":[{"key":..,"value":..}]}),
// - `dict`, the run-time hash dictionary that every operation uses.
// The after-read hook rebuilds `dict` from `list` (the first entry of a repeated key wins; null
// entries are skipped); the before-write hook rewrites `list` from `dict`, reusing the entry
// objects already there. Between the two the views may differ: operations change `dict` only.
//
// Enumeration follows insertion order while nothing is removed; a removal frees its place and the
// next addition takes the most recently freed place. Iterators stay memory-safe when the Dict
// changes during a walk (they may then skip or repeat pairs).
//
// A moved-from Dict has no `dict`; every operation but IsReadOnly first creates an empty one.
// Main thread (or any one thread): no locks.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/collections/CollectionExceptions.h"
#include "core/collections/ElementText.h"
#include "engine/math/Random.h"
#include "engine/core/Log.h"
#include "engine/serial/FieldTable.h"

namespace Vankit::Core {

template <class TKey, class TValue>
class Dict {
public:
    using KeyValuePair = std::pair<TKey, TValue>;

    // One stored entry. Every use sets TKeyx and TValuex to TKey and TValue.
    template <class TKeyx, class TValuex>
    class SerialKVPair {
    public:
        TKeyx key{};
        TValuex value{};

        SerialKVPair() = default;
        SerialKVPair(TKeyx k, TValuex v) : key(std::move(k)), value(std::move(v)) {}

        // Sets `key` to its type's default and keeps `value`.
        SerialKVPair& Reset() {
            key = TKeyx{};
            return *this;
        }

        static void DeclareFields(Engine::Serial::TableBuilder<SerialKVPair>& t) {
            t.Field("key", &SerialKVPair::key).Field("value", &SerialKVPair::value);
        }
    };
    using Entry = SerialKVPair<TKey, TValue>;
    using EntryList = std::vector<std::shared_ptr<Entry>>;

private:
    struct Slot {
        std::optional<KeyValuePair> pair;  // empty when free
        int nextFree = -1;
    };
    struct Table {
        std::vector<Slot> slots;
        std::unordered_map<TKey, int> positions;
        int freeHead = -1;
    };

public:
    // Walks the pairs in enumeration order; the end is any position past the last slot.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = KeyValuePair;
        using difference_type = std::ptrdiff_t;
        using pointer = const KeyValuePair*;
        using reference = const KeyValuePair&;

        const_iterator() = default;
        reference operator*() const { return *table_->slots[index_].pair; }
        pointer operator->() const { return &*table_->slots[index_].pair; }
        const_iterator& operator++() {
            ++index_;
            SkipFree();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator& other) const {
            const bool end = AtEnd(), otherEnd = other.AtEnd();
            if (end || otherEnd) return end == otherEnd;
            return table_ == other.table_ && index_ == other.index_;
        }

    private:
        friend class Dict;
        const_iterator(const Table* table, std::size_t index) : table_(table), index_(index) { SkipFree(); }
        bool AtEnd() const { return !table_ || index_ >= table_->slots.size(); }
        void SkipFree() {
            while (!AtEnd() && !table_->slots[index_].pair) ++index_;
        }
        const Table* table_ = nullptr;
        std::size_t index_ = 0;
    };

    // The live key or value collection of the run-time dictionary.
    template <bool Keys>
    class Collection {
    public:
        class const_iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = std::conditional_t<Keys, TKey, TValue>;
            using difference_type = std::ptrdiff_t;
            using pointer = const value_type*;
            using reference = const value_type&;

            const_iterator() = default;
            explicit const_iterator(typename Dict::const_iterator it) : it_(it) {}
            reference operator*() const {
                if constexpr (Keys) return it_->first;
                else return it_->second;
            }
            pointer operator->() const { return &**this; }
            const_iterator& operator++() {
                ++it_;
                return *this;
            }
            const_iterator operator++(int) {
                const_iterator old = *this;
                ++it_;
                return old;
            }
            bool operator==(const const_iterator& other) const { return it_ == other.it_; }

        private:
            typename Dict::const_iterator it_;
        };

        explicit Collection(const Dict& owner) : owner_(&owner) {}
        const_iterator begin() const { return const_iterator(owner_->begin()); }
        const_iterator end() const { return const_iterator(owner_->end()); }
        std::int32_t Count() const { return owner_->Count(); }

    private:
        const Dict* owner_;
    };
    using KeyCollection = Collection<true>;
    using ValueCollection = Collection<false>;

    Dict() : dict(std::make_unique<Table>()) {}
    Dict(const Dict& other) : list(CopyEntries(other.list)), dict(other.dict ? std::make_unique<Table>(*other.dict) : nullptr) {}
    Dict& operator=(const Dict& other) {
        if (this != &other) {
            list = CopyEntries(other.list);
            dict = other.dict ? std::make_unique<Table>(*other.dict) : nullptr;
        }
        return *this;
    }
    Dict(Dict&&) noexcept = default;
    Dict& operator=(Dict&&) noexcept = default;
    ~Dict() = default;

    // ---- dictionary operations (run-time view) ----

    // The value stored for `key`; KeyNotFoundException when absent.
    const TValue& Item(const TKey& key) const { return Lookup(key); }
    TValue& Item(const TKey& key) { return const_cast<TValue&>(Lookup(key)); }
    // Stores `value` under `key`, replacing any value already there.
    void Item(const TKey& key, TValue value) {
        Table& t = EnsureDictInitialized();
        if (auto it = t.positions.find(key); it != t.positions.end()) t.slots[it->second].pair->second = std::move(value);
        else Insert(t, key, std::move(value));
    }

    KeyCollection Keys() const {
        EnsureDictInitialized();
        return KeyCollection(*this);
    }
    ValueCollection Values() const {
        EnsureDictInitialized();
        return ValueCollection(*this);
    }

    bool ContainsKey(const TKey& key) const { return EnsureDictInitialized().positions.count(key) > 0; }

    // Adds the pair when `key` is absent; otherwise keeps the stored value and logs an error.
    void Add(const TKey& key, TValue value) {
        Table& t = EnsureDictInitialized();
        if (t.positions.count(key)) {
            Engine::Log::Error("The dictionary already contains the key " + detail::ElementText(key));
            return;
        }
        Insert(t, key, std::move(value));
    }
    void Add(const KeyValuePair& item) { Add(item.first, item.second); }

    // Removes the pair of `key`; true when one was removed.
    bool Remove(const TKey& key) {
        Table& t = EnsureDictInitialized();
        auto it = t.positions.find(key);
        if (it == t.positions.end()) return false;
        const int at = it->second;
        t.positions.erase(it);
        t.slots[at].pair.reset();
        t.slots[at].nextFree = t.freeHead;
        t.freeHead = at;
        return true;
    }
    // Removes the pair of `item`'s key, whatever value is stored under it.
    bool Remove(const KeyValuePair& item) { return Remove(item.first); }

    // True and the value when present; false and TValue{} when absent.
    bool TryGetValue(const TKey& key, TValue& value) const {
        const Table& t = EnsureDictInitialized();
        if (auto it = t.positions.find(key); it != t.positions.end()) {
            value = t.slots[it->second].pair->second;
            return true;
        }
        value = TValue{};
        return false;
    }

    std::int32_t Count() const { return static_cast<std::int32_t>(EnsureDictInitialized().positions.size()); }
    bool IsReadOnly() const { return false; }

    // Empties the run-time dictionary; `list` keeps its entries until the next before-write.
    void Clear() { EnsureDictInitialized() = Table{}; }

    // Whether `item`'s key is present with a value equal to `item`'s.
    bool Contains(const KeyValuePair& item) const {
        const Table& t = EnsureDictInitialized();
        auto it = t.positions.find(item.first);
        return it != t.positions.end() && t.slots[it->second].pair->second == item.second;
    }
    // Whether any pair holds `value`.
    bool Contains(const TValue& value) const {
        for (const auto& pair : *this)
            if (pair.second == value) return true;
        return false;
    }

    // Copies every pair, in enumeration order, into `array` from `arrayIndex` on.
    void CopyTo(std::span<KeyValuePair> array, std::int32_t arrayIndex) const {
        if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) > array.size())
            throw ArgumentOutOfRangeException(
                "Index was out of range. Must be non-negative and less than or equal to the size of the collection. "
                "(Parameter 'arrayIndex')");
        if (array.size() - static_cast<std::size_t>(arrayIndex) < static_cast<std::size_t>(Count()))
            throw ArgumentException("Destination array is not long enough to copy all the items in the collection.");
        std::size_t at = static_cast<std::size_t>(arrayIndex);
        for (const auto& pair : *this) array[at++] = pair;
    }

    const_iterator begin() const { return const_iterator(&EnsureDictInitialized(), 0); }
    const_iterator end() const { return const_iterator(); }

    // ---- non-virtual helpers ----
    const TValue& GetElementAtKey(const TKey& key) const { return Item(key); }
    TValue& GetElementAtKey(const TKey& key) { return Item(key); }
    void SetElementAtKey(const TKey& key, TValue value) { Item(key, std::move(value)); }
    // The pair at a position drawn from the engine's random source in [0, Count).
    // Needs at least one pair (ArgumentOutOfRangeException otherwise).
    KeyValuePair GetRandomElement() const {
        const std::int32_t count = Count();
        if (count == 0)
            throw ArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the size of "
                                              "the collection. (Parameter 'index')");
        auto it = begin();
        std::advance(it, Engine::GlobalRandom().Range(0, count));
        return *it;
    }

    // ---- serialisation steps ----

    // Rewrites `list` from `dict`: existing entry objects are reused, missing ones made, extra
    // ones dropped.
    void OnBeforeSerialize() {
        EnsureDictInitialized();
        std::size_t i = 0;
        for (const auto& [k, v] : *this) {
            if (i < list.size()) {
                if (list[i]) {
                    list[i]->key = k;
                    list[i]->value = v;
                } else {
                    list[i] = std::make_shared<Entry>(k, v);
                }
            } else {
                list.push_back(std::make_shared<Entry>(k, v));
            }
            ++i;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i), list.end());
    }

    // Rebuilds `dict` from `list`; the first entry of a repeated key wins; `list` is unchanged.
    void OnAfterDeserialize() {
        Table& t = EnsureDictInitialized();
        t = Table{};
        for (const auto& entry : list)
            if (entry && !t.positions.count(entry->key)) Insert(t, entry->key, entry->value);
    }

    // The serialised entry list (read by tests and tools; operations never touch it).
    const EntryList& SerializedEntries() const { return list; }
    EntryList& SerializedEntries() { return list; }

    static void DeclareFields(Engine::Serial::TableBuilder<Dict>& t) {
        t.Private("list", &Dict::list)
            .BeforeWrite([](Dict& d) { d.OnBeforeSerialize(); })
            .AfterRead([](Dict& d) { d.OnAfterDeserialize(); });
    }

private:
    Table& EnsureDictInitialized() const {
        if (!dict) dict = std::make_unique<Table>();
        return *dict;
    }

    const TValue& Lookup(const TKey& key) const {
        const Table& t = EnsureDictInitialized();
        auto it = t.positions.find(key);
        if (it == t.positions.end())
            throw KeyNotFoundException("The given key '" + detail::ElementText(key) + "' was not present in the dictionary.");
        return t.slots[it->second].pair->second;
    }

    static void Insert(Table& t, const TKey& key, TValue value) {
        int at;
        if (t.freeHead >= 0) {
            at = t.freeHead;
            t.freeHead = t.slots[at].nextFree;
            t.slots[at].nextFree = -1;
            t.slots[at].pair.emplace(key, std::move(value));
        } else {
            at = static_cast<int>(t.slots.size());
            t.slots.push_back(Slot{KeyValuePair(key, std::move(value)), -1});
        }
        t.positions.emplace(key, at);
    }

    static EntryList CopyEntries(const EntryList& from) {
        EntryList out;
        out.reserve(from.size());
        for (const auto& e : from) out.push_back(e ? std::make_shared<Entry>(*e) : nullptr);
        return out;
    }

    EntryList list;
    mutable std::unique_ptr<Table> dict;
};

}  // namespace Vankit::Core

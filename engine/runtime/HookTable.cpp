#include "engine/runtime/HookTable.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/math/Random.h"

namespace Engine {

namespace {
std::optional<std::uint32_t>& SeedSlot() {
    static std::optional<std::uint32_t> seed;
    return seed;
}
}  // namespace

HookTable& HookTable::Main() {
    static HookTable* table = [] {
        auto* t = new HookTable();
        ProcessState::Register("Engine.HookTable", [t] {
            t->Clear();
            SeedSlot().reset();
        });
        return t;
    }();
    return *table;
}

void HookTable::Add(HookPhase phase, std::string name, Hook hook) {
    if (!hook) throw std::invalid_argument("HookTable: empty hook '" + name + "'");
    auto& list = phases_[static_cast<int>(phase)];
    for (const auto& e : list) {
        if (e.name == name) {
            Log::Error("Start hook '" + name + "' is already registered; the first one stays.");
            return;
        }
    }
    list.push_back(Entry{std::move(name), std::move(hook), false});
}

std::vector<std::size_t> HookTable::Indices(HookPhase phase) const {
    const auto& list = phases_[static_cast<int>(phase)];
    std::vector<std::size_t> order(list.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (const auto seed = SeedSlot()) {
        // Fisher-Yates with the engine's own distribution, so a seed gives one order everywhere.
        Random random(*seed + static_cast<std::uint32_t>(phase));
        for (std::size_t i = order.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(random.Range(0, static_cast<int>(i)));
            std::swap(order[i - 1], order[j]);
        }
    }
    return order;
}

std::vector<std::string> HookTable::Order(HookPhase phase) const {
    std::vector<std::string> names;
    for (std::size_t i : Indices(phase)) names.push_back(phases_[static_cast<int>(phase)][i].name);
    return names;
}

void HookTable::Run() {
    for (HookPhase phase : {HookPhase::CodeLoaded, HookPhase::BeforeFirstScene}) {
        // Hooks may add hooks; the order is taken once, added ones run on a later Run.
        const auto order = Indices(phase);
        for (std::size_t i : order) {
            auto& list = phases_[static_cast<int>(phase)];
            if (i >= list.size()) break;  // a hook cleared the table
            if (list[i].done) continue;
            list[i].done = true;
            const std::string name = list[i].name;
            const Hook hook = list[i].hook;
            ran_.push_back(name);
            try {
                hook();
            } catch (...) {
                Log::Error("Start hook '" + name + "' failed: " + Log::Describe(std::current_exception()));
            }
        }
    }
}

void HookTable::Clear() {
    for (auto& list : phases_) list.clear();
    ran_.clear();
}

void HookTable::SetShuffleSeed(std::optional<std::uint32_t> seed) {
    Main();  // the reset that clears the seed is registered with the table
    SeedSlot() = seed;
}

std::optional<std::uint32_t> HookTable::ShuffleSeed() { return SeedSlot(); }

}  // namespace Engine

/*
 * Lends out audio sources and keeps the returned ones in idle_ for reuse. countAll_ covers idle
 * and lent sources together: it rises when Get creates one and falls when an idle one is found
 * destroyed or the pool destroys one. Get, Release and Clear prune dead references first, so they
 * work on live idle sources.
 */
#include "core/audio/AudioSourcePool.h"

#include <algorithm>

#include "core/logger/VLogger.h"

namespace Vankit::Audio {

using Vankit::Logger::VLogger;

AudioSourcePool::AudioSourcePool(Create create, Action onGet, Action onRelease, Action onDestroy,
                                 bool collectionCheck, int defaultCapacity, int maxSize)
    : create_(std::move(create)),
      onGet_(std::move(onGet)),
      onRelease_(std::move(onRelease)),
      onDestroy_(std::move(onDestroy)),
      collectionCheck_(collectionCheck),
      maxSize_(std::max(1, maxSize)) {
    // A negative capacity would turn into a huge size_t, hence the floor of 0.
    idle_.reserve(static_cast<std::size_t>(std::max(0, defaultCapacity)));
}

void AudioSourcePool::Prune() {
    const auto before = idle_.size();
    std::erase_if(idle_, [](const Engine::Ref<Engine::AudioSource>& r) { return !r.alive(); });
    // With 3 idle sources of which 1 was destroyed, idle_ shrinks to 2 and countAll_ drops by 1.
    countAll_ -= static_cast<int>(before - idle_.size());
}

int AudioSourcePool::CountInactive() const {
    return static_cast<int>(std::count_if(idle_.begin(), idle_.end(),
                                          [](const Engine::Ref<Engine::AudioSource>& r) { return r.alive(); }));
}

Engine::AudioSource* AudioSourcePool::Get() {
    Prune();
    Engine::AudioSource* source = nullptr;
    if (!idle_.empty()) {
        // Takes the source returned last; after Prune it is known to be alive.
        source = idle_.back().get();
        idle_.pop_back();
    } else {
        source = create_ ? create_() : nullptr;
        // A failed creation leaves before it is counted and before onGet_ would dereference null.
        if (!source) return nullptr;
        ++countAll_;
    }
    if (onGet_) onGet_(*source);
    return source;
}

bool AudioSourcePool::Release(Engine::AudioSource* source) {
    if (Engine::IsDead(source)) {
        VLogger::LogError("[Vankit] Trying to release a missing audio source to the pool.", "AudioSystem");
        return false;
    }
    Prune();
    if (collectionCheck_) {
        for (const auto& r : idle_)
            if (r.get() == source) {
                VLogger::LogError("[Vankit] Trying to release an object that has already been released to the pool.",
                                  "AudioSystem");
                return false;
            }
    }
    // Runs before the size check, so a surplus source is reset too before it is destroyed.
    if (onRelease_) onRelease_(*source);
    if (static_cast<int>(idle_.size()) < maxSize_) {
        idle_.emplace_back(source);
    } else {
        --countAll_;
        if (onDestroy_) onDestroy_(*source);
    }
    return true;
}

void AudioSourcePool::Clear() {
    Prune();
    // The list is moved out first, so an onDestroy_ that calls back into the pool meets an empty
    // idle list.
    auto idle = std::move(idle_);
    idle_.clear();
    for (auto& r : idle)
        if (auto* s = r.get()) {
            if (onDestroy_) onDestroy_(*s);
        }
    countAll_ -= static_cast<int>(idle.size());
}

}  // namespace Vankit::Audio

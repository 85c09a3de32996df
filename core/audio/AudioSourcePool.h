#pragma once
// A pool of audio sources: Get takes an idle source (or makes one), Release gives it back.
// With the collection check on, giving back a source that is already idle is refused with the
// error "[Vankit] Trying to release an object that has already been released to the pool."
// (channel "AudioSystem"); so is a null or destroyed source. A source given back while maxSize
// sources are idle is destroyed instead. Idle sources that were destroyed meanwhile are skipped.
// defaultCapacity only reserves room; nothing is made in advance. Main thread only.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/object/Ref.h"

namespace Vankit::Audio {

class AudioSourcePool {
public:
    using Create = std::function<Engine::AudioSource*()>;
    using Action = std::function<void(Engine::AudioSource&)>;

    AudioSourcePool() = default;
    AudioSourcePool(Create create, Action onGet, Action onRelease, Action onDestroy, bool collectionCheck = true,
                    int defaultCapacity = 10, int maxSize = 10000);

    // Null only when the create step makes nothing.
    Engine::AudioSource* Get();
    // False (and an error) when refused; true when the source went idle or was destroyed.
    bool Release(Engine::AudioSource* source);
    // Destroys every idle source.
    void Clear();

    int CountAll() const { return countAll_; }
    int CountActive() const { return countAll_ - CountInactive(); }
    int CountInactive() const;
    int MaxSize() const { return maxSize_; }
    bool CollectionCheck() const { return collectionCheck_; }

private:
    void Prune();

    Create create_;
    Action onGet_, onRelease_, onDestroy_;
    bool collectionCheck_ = true;
    int maxSize_ = 10000;
    int countAll_ = 0;
    std::vector<Engine::Ref<Engine::AudioSource>> idle_;
};

}  // namespace Vankit::Audio

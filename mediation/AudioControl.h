#pragma once
// The registry and show door of audio ads: one adapter per (network, id), no interval, no
// priority, no remote record. Nothing in the game registers audio adapters. Main thread.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/base/Singleton.h"
#include "mediation/AdapterInterfaces.h"

namespace Vankit::Mediation {

class AudioControl : public Core::Singleton<AudioControl> {
public:
    static constexpr const char* kTypeName = "AudioControl";
    using Key = std::pair<Core::MediationType, std::string>;

    // Replaces an adapter stored under the pair; a null adapter or an empty id is refused.
    void Add(Core::MediationType mediation, const std::string& idName, std::shared_ptr<IAudioAdapter> audioAdapter);
    void Remove(Core::MediationType mediation, const std::string& idName);
    void Destroy(Core::MediationType mediation, const std::string& idName);
    // The stored pair's Load (the callback is not passed on); false to the callback otherwise.
    void Load(Core::MediationType mediation, const std::string& idName, AdResult callback);
    // The exact pair, else the same id under each network the ad manager holds a start result for;
    // false to the callback when none is stored.
    void Show(AdResult callback, Core::MediationType mediation, const std::string& idName);

    const std::map<Key, std::shared_ptr<IAudioAdapter>>& Units() const { return units_; }
    const std::shared_ptr<IAudioAdapter>& UnitShowed() const { return unitShowed_; }

private:
    std::map<Key, std::shared_ptr<IAudioAdapter>> units_;
    std::shared_ptr<IAudioAdapter> unitShowed_;
};

}  // namespace Vankit::Mediation

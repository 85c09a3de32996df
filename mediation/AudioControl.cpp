/*
 * Keeps audio adapters in a map keyed by network and id, and hands load, show and destroy calls to
 * the adapter found there. Add has to come first: for an id that is not stored, Load and Show
 * answer false and Destroy does nothing. Show also remembers the adapter it picked, and a Destroy
 * that finds its unit drops that reference.
 */
#include "mediation/AudioControl.h"

#include "core/logger/VLogger.h"
#include "mediation/AdGroups.h"
#include "mediation/AdManager.h"

namespace Vankit::Mediation {

void AudioControl::Add(Core::MediationType mediation, const std::string& idName,
                       std::shared_ptr<IAudioAdapter> audioAdapter) {
    if (!audioAdapter || idName.empty()) {
        Logger::VLogger::LogError(std::string("[Vankit] AudioControl: Add refused: ") +
                                      (audioAdapter ? "empty id" : "no adapter for id " + idName),
                                  "Mediation");
        return;
    }
    units_[{mediation, idName}] = std::move(audioAdapter);
}

void AudioControl::Remove(Core::MediationType mediation, const std::string& idName) {
    // Destroy finds the adapter through the map, so it has to run before the entry is erased.
    Destroy(mediation, idName);
    units_.erase({mediation, idName});
}

void AudioControl::Destroy(Core::MediationType mediation, const std::string& idName) {
    const auto it = units_.find({mediation, idName});
    if (it == units_.end()) return;
    it->second->Destroy();
    unitShowed_.reset();
}

void AudioControl::Load(Core::MediationType mediation, const std::string& idName, AdResult callback) {
    const auto it = units_.find({mediation, idName});
    if (it == units_.end()) {
        SafeCall(callback, false);
        return;
    }
    it->second->Load();
}

void AudioControl::Show(AdResult callback, Core::MediationType mediation, const std::string& idName) {
    auto it = units_.find({mediation, idName});
    if (it == units_.end() && AdManager::IsInstanceValid()) {
        for (const auto& [network, result] : AdManager::Instance()->InitedMediation()) {
            (void)result;
            // A miss sets the iterator back to end(), which the test after the loop relies on.
            it = units_.find({network, idName});
            if (it != units_.end()) break;
        }
    }
    if (it == units_.end()) {
        SafeCall(callback, false);
        return;
    }
    // The local copy keeps the adapter alive through Show even if a callback removes the unit.
    const auto adapter = it->second;
    unitShowed_ = adapter;
    adapter->Show(std::move(callback));
}

}  // namespace Vankit::Mediation

/*
 * Keeps a mixer's groups and exposed parameters, with run-time values in a separate map laid over
 * the asset's own. SetFloat writes only to the map, GetFloat prefers the map and falls back on the
 * parameter, and ClearFloat drops the map entry. DeclareFields leaves the map out, so overrides
 * are not serialized.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/scene/SceneCodecs.h"

namespace Engine {

Asset<AudioMixer> AudioMixer::Create(std::string name) {
    return Asset<AudioMixer>(std::make_shared<AudioMixer>(std::move(name)), "");
}

Asset<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    // Null references in the list are passed over.
    for (const auto& g : groups_)
        if (g && g->name() == name) return g;
    return {};
}

Asset<AudioMixerGroup> AudioMixer::AddGroup(std::string name) {
    groups_.push_back(AudioMixerGroup::Create(std::move(name)));
    return groups_.back();
}

const AudioMixerExposedParameter* AudioMixer::Find(std::string_view name) const {
    for (const auto& p : exposedParameters_)
        if (p.name == name) return &p;
    return nullptr;
}

void AudioMixer::ExposeParameter(std::string name, float value) {
    // Without this, GetFloat would go on returning the old override in place of the newly declared
    // value.
    overrides_.erase(name);
    for (auto& p : exposedParameters_)
        if (p.name == name) {
            p.value = value;
            return;
        }
    exposedParameters_.push_back({std::move(name), value});
}

bool AudioMixer::IsExposed(std::string_view name) const { return Find(name) != nullptr; }

bool AudioMixer::SetFloat(std::string_view name, float value) {
    if (!Find(name) || std::isnan(value)) return false;
    // The map's std::less<> lets a string_view be looked up directly, so a std::string key is
    // built only for a parameter's first override.
    auto it = overrides_.find(name);
    if (it == overrides_.end()) overrides_.emplace(std::string(name), value);
    else it->second = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const AudioMixerExposedParameter* p = Find(name);
    if (!p) return false;
    auto it = overrides_.find(name);
    // With an asset value of 0, SetFloat to -20 makes this give -20, and ClearFloat makes it 0
    // again.
    value = it == overrides_.end() ? p->value : it->second;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    if (!Find(name)) return false;
    // Having no override to remove still counts as success.
    auto it = overrides_.find(name);
    if (it != overrides_.end()) overrides_.erase(it);
    return true;
}

void AudioMixer::DeclareFields(Serial::TableBuilder<AudioMixer>& t) {
    t.Private("name", &AudioMixer::name_)
        .Private("groups", &AudioMixer::groups_)
        .Private("exposedParameters", &AudioMixer::exposedParameters_);
}

void AudioMixerExposedParameter::DeclareFields(Serial::TableBuilder<AudioMixerExposedParameter>& t) {
    t.Field("name", &AudioMixerExposedParameter::name).Field("value", &AudioMixerExposedParameter::value);
}

}  // namespace Engine

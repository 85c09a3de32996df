#pragma once
// An audio mixer: a data asset with its groups and its exposed float parameters (decibels for
// volumes). Each exposed parameter has the value the asset gives it; SetFloat overrides it at run
// time and ClearFloat returns it to the asset's value. The asset is shared by everything that
// loads its path, so overrides are seen by all of them. Resource files read
//   {"type": "AudioMixer", "fields": {"name": "Master",
//     "groups": [{"asset": "resources/Audio/Groups/Music"}],
//     "exposedParameters": [{"name": "Music", "value": 0}]}}
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Engine {

struct AudioMixerExposedParameter {
    static constexpr const char* kTypeName = "AudioMixerExposedParameter";
    std::string name;
    float value = 0;

    static void DeclareFields(Serial::TableBuilder<AudioMixerExposedParameter>& t);
};

class AudioMixer {
public:
    static constexpr const char* kTypeName = "AudioMixer";

    AudioMixer() = default;
    explicit AudioMixer(std::string name) : name_(std::move(name)) {}
    // A mixer made in code (no asset path).
    static Asset<AudioMixer> Create(std::string name);

    const std::string& name() const { return name_; }

    // Groups in declaration order; FindGroup gives the first of that name (null when none).
    const std::vector<Asset<AudioMixerGroup>>& groups() const { return groups_; }
    Asset<AudioMixerGroup> FindGroup(std::string_view name) const;
    Asset<AudioMixerGroup> AddGroup(std::string name);

    // Declares (or redeclares) an exposed parameter with the asset's value.
    void ExposeParameter(std::string name, float value);
    bool IsExposed(std::string_view name) const;
    // False (nothing changes) when the parameter is not exposed or the value is NaN.
    bool SetFloat(std::string_view name, float value);
    // False (value untouched) when the parameter is not exposed.
    bool GetFloat(std::string_view name, float& value) const;
    // Back to the asset's value; false when the parameter is not exposed.
    bool ClearFloat(std::string_view name);

    static void DeclareFields(Serial::TableBuilder<AudioMixer>& t);

private:
    const AudioMixerExposedParameter* Find(std::string_view name) const;

    std::string name_;
    std::vector<Asset<AudioMixerGroup>> groups_;
    std::vector<AudioMixerExposedParameter> exposedParameters_;
    std::map<std::string, float, std::less<>> overrides_;
};

}  // namespace Engine

#pragma once
// Project settings (assets/ProjectSettings.json): layer names, the layer collision matrix and
// the tags. The app applies them at boot and the test fixtures after each process reset, before
// any scene is read (scene files name layers, and unknown names are errors).
//   {"layers": {"8": "Character", ...},
//    "collisionMatrix": {"ignore": [["Ragdoll", "Character"], ...]},
//    "tags": ["Enemy", ...]}
// Layers 0, 1, 2, 4 and 5 keep their built-in names; tags add to the built-in ones. Nothing is
// applied unless the whole file is valid.
#include <string>

#include "engine/core/Result.h"
#include "engine/serial/Fwd.h"

namespace Engine::ProjectSettings {

// Reads and applies the file; the error ("<label>: <where>: <why>") when it is missing or
// invalid, and then the settings stay as they were.
Result<void> Load(const std::string& path, const std::string& label);
Result<void> Apply(const Serial::Json& document, const std::string& label);

}  // namespace Engine::ProjectSettings

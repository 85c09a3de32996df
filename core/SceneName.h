#pragma once
// The game's scene names ("Level_" is followed by a level number).
#include <string>

namespace Vankit::Core {

class SceneName {
public:
    static inline const std::string nameSceneSpl = "SPL";
    static inline const std::string nameSceneGamePlay = "GamePlayScene";
    static inline const std::string nameSceneHome = "HomeScene";
    static inline const std::string nameSceneLevel = "Level_";
};

}  // namespace Vankit::Core

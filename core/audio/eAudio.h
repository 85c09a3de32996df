/*
 * Pairs a numbered enum with a table of text ids, so callers name a sound by constant and AudioId
 * turns it into the string through Engine::EnumToString. The enum, the table and AudioId stand in
 * that order because each uses the one before.
 */
#pragma once
// The game's audio asset ids: an id is the member's name as text ("BGM", "sfx_trap", ...).
#include <string>

#include "engine/core/EnumNames.h"

namespace Vankit::Audio {

// The explicit numbers run from 0 to 17 without gaps, so inserting a member with a new number
// leaves the others unchanged. A value-initialised eAudio equals BGM, not an empty state.
enum class eAudio {
    BGM = 0,
    sfx_footstepGrass = 1,
    sfx_footstepStone = 2,
    sfx_checkPoint = 3,
    sfx_gun_wait = 4,
    sfx_gun_shoot = 5,
    sfx_charHit = 6,
    sfx_bulletHit = 7,
    sfx_treeHit = 8,
    sfx_trap = 9,
    sfx_boom = 10,
    sfx_boom_tik = 11,
    sfx_ball_falling = 12,
    sfx_btn_click = 13,
    // This id and woohoo lack the sfx_ prefix, so a prefix test on the text misses both.
    applauseFireworks = 14,
    woohoo = 15,
    sfx_win = 16,
    sfx_newRecord = 17,
};

}  // namespace Vankit::Audio

// A new member needs its own pair here; the enum alone adds no text. The quoted string is separate
// from the identifier, so renaming one does not rename the other.
ENGINE_ENUM_NAMES(Vankit::Audio::eAudio, "eAudio", {Vankit::Audio::eAudio::BGM, "BGM"},
                  {Vankit::Audio::eAudio::sfx_footstepGrass, "sfx_footstepGrass"},
                  {Vankit::Audio::eAudio::sfx_footstepStone, "sfx_footstepStone"},
                  {Vankit::Audio::eAudio::sfx_checkPoint, "sfx_checkPoint"},
                  {Vankit::Audio::eAudio::sfx_gun_wait, "sfx_gun_wait"},
                  {Vankit::Audio::eAudio::sfx_gun_shoot, "sfx_gun_shoot"},
                  {Vankit::Audio::eAudio::sfx_charHit, "sfx_charHit"},
                  {Vankit::Audio::eAudio::sfx_bulletHit, "sfx_bulletHit"},
                  {Vankit::Audio::eAudio::sfx_treeHit, "sfx_treeHit"},
                  {Vankit::Audio::eAudio::sfx_trap, "sfx_trap"},
                  {Vankit::Audio::eAudio::sfx_boom, "sfx_boom"},
                  {Vankit::Audio::eAudio::sfx_boom_tik, "sfx_boom_tik"},
                  {Vankit::Audio::eAudio::sfx_ball_falling, "sfx_ball_falling"},
                  {Vankit::Audio::eAudio::sfx_btn_click, "sfx_btn_click"},
                  {Vankit::Audio::eAudio::applauseFireworks, "applauseFireworks"},
                  {Vankit::Audio::eAudio::woohoo, "woohoo"},
                  {Vankit::Audio::eAudio::sfx_win, "sfx_win"},
                  {Vankit::Audio::eAudio::sfx_newRecord, "sfx_newRecord"})

namespace Vankit::Audio {
// The asset id of a member ("BGM" for eAudio::BGM).
inline std::string AudioId(eAudio id) { return Engine::EnumToString(id); }
}  // namespace Vankit::Audio

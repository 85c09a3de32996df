/*
 * Passes the popup's canvas flag on to the level's game tree manager; with no manager, the log
 * line is the only effect.
 */
#include "shell/PopupVictory.h"

#include "engine/core/Log.h"
#include "gameplay/GameManager.h"

namespace Palewick {

void PopupVictory::SetShowCanvas(bool isShowCanvas) {
    Engine::Log::Error(std::string("[PopupVictory] SetShowCanvas: ") + (isShowCanvas ? "True" : "False"));
    auto manager = GamePlay::GameTreeManager::I();
    if (!manager) return;
    if (isShowCanvas) manager->ShowImmersiveCanvas();
    else manager->HideImmersiveCanvas();
}

}  // namespace Palewick

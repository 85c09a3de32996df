#pragma once
// The victory popup's panel type. Its content (record time, buttons) comes with the shell; the
// victory flow shows it and asks it to show the immersive canvas.
#include "core/ui/UIPanel.h"

namespace Palewick {

class PopupVictory : public Vankit::UISystem::UIPanel {
public:
    static constexpr const char* kTypeName = "PopupVictory";

    // Writes the flag to the error log, then shows or hides the level's immersive canvas.
    void SetShowCanvas(bool isShowCanvas);
};

}  // namespace Palewick

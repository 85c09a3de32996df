/*
 * Registers the UI component types and ties canvas layout to the frame loop through one hook. The
 * hook, Install and CheckScreen share a single state object holding the last screen seen, and a
 * process-state reset returns it to its defaults.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/FrameHooks.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/WorldInternal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine {

namespace {
struct WatchState {
    bool installed = false;
    bool watching = false;  // the first frame after Install takes the screen as it is
    int width = 0, height = 0;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};
WatchState& S() {
    // Allocated once and not freed, so the pointer captured by the reset callback stays valid. The
    // reset also clears installed, which lets a later Install add the hook again.
    static WatchState* s = [] {
        auto* state = new WatchState();
        ProcessState::Register("Engine.Ui.ScreenWatch", [state] { *state = WatchState{}; });
        return state;
    }();
    return *s;
}
void Snapshot(WatchState& s) {
    s.width = Screen::width();
    s.height = Screen::height();
    s.orientation = Screen::orientation();
}
}  // namespace

void Ui::Install() {
    auto& s = S();
    if (s.installed) return;
    s.installed = true;
    s.watching = false;
    FrameHooks::Main().AddHook(FramePhase::Input, "Ui.ScreenWatch", [] {
        auto& st = S();
        // The first frame has no earlier screen to compare with, so it stores one and goes on to
        // the dirty canvases.
        if (!st.watching) {
            st.watching = true;
            Snapshot(st);
        } else if (CheckScreen()) {
            return;
        }
        Canvas::UpdateDirtyCanvases();
    });
}

bool Ui::Installed() { return S().installed; }

bool Ui::CheckScreen() {
    auto& s = S();
    if (s.width == Screen::width() && s.height == Screen::height() && s.orientation == Screen::orientation())
        return false;
    // Stored before the layout work, so a CheckScreen call made from a size callback compares
    // equal and returns false instead of repeating the pass.
    Snapshot(s);
    for (Canvas* c : Canvas::AllCanvases())
        if (c->isRootCanvas())
            if (auto* r = c->rectTransform()) r->Refresh(false);
    WorldLifecycle::RunRectSizeChanged();
    return true;
}

void RegisterUiTypes(TypeRegistry& registry) {
    RegisterComponent<RectTransform>(registry);
    RegisterComponent<Canvas>(registry);
    RegisterComponent<CanvasScaler>(registry);
    RegisterComponent<CanvasGroup>(registry);
    RegisterComponent<Graphic>(registry);
    // In each line with two types, the second has already been registered by an earlier line.
    RegisterComponent<Image, Graphic>(registry);
    RegisterComponent<Text, Graphic>(registry);
    RegisterComponent<SpriteRenderer>(registry);
    RegisterComponent<Selectable>(registry);
    RegisterComponent<Button, Selectable>(registry);
    RegisterComponent<ToggleGroup>(registry);
    RegisterComponent<Toggle, Selectable>(registry);
    RegisterComponent<Scrollbar, Selectable>(registry);
    RegisterComponent<ScrollRect>(registry);
}

}  // namespace Engine

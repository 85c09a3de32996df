#pragma once
// The floating value label of the reward effect: a resource icon and a value text that rise
// into place, hold and fade out, in the spend or the receive colour. Unscaled time.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Fwd.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vankit::UISystem {

class ItemSpendShowUIController : public Engine::Component {
public:
    static constexpr const char* kTypeName = "ItemSpendShowUIController";

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Image> iconImg;
    Engine::Ref<Engine::Text> valueTxt;
    Engine::Ref<Engine::RectTransform> childRect;
    Engine::Color colorTextSpend = Engine::Color(1, 0, 0, 1);
    Engine::Color colorTextReceive = Engine::Color(0, 1, 0, 1);

    // Icon at its native size, the text in the spend or receive colour; then, after killing the
    // label's tweens: childRect at (0, 0) and alpha 0, fade in to 1 in 0.25 s while childRect
    // moves to `move` in 0.5 s (OutBack), then after 1 s fade out in 0.5 s and reset.
    void Show(const std::string& icon, const std::string& text, bool isSpend, const Engine::Vector2& move);
    // childRect at (0, 0), alpha 0.
    void ResetLabel();

    static void DeclareFields(Engine::Serial::TableBuilder<ItemSpendShowUIController>& t);
};

}  // namespace Vankit::UISystem

#pragma once
// A sprite drawn in the world (state only): sprite id, colour, flips and sorting.
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/serial/Fwd.h"

namespace Engine {

class SpriteRenderer : public Component {
public:
    static constexpr const char* kTypeName = "SpriteRenderer";

    std::string sprite;
    Color color = Color(1, 1, 1, 1);
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    static void DeclareFields(Serial::TableBuilder<SpriteRenderer>& t);
};

}  // namespace Engine

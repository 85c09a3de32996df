#pragma once
// One row of the transition screen's table: the animator states that play a transition kind in
// and out.
#include <string>

#include "core/scene/TransitionType.h"
#include "engine/serial/FieldTable.h"

namespace Vankit::SceneSystem {

struct TransitionInfo {
    static constexpr const char* kTypeName = "TransitionInfo";

    TransitionType transitionType = TransitionType::Zoom;
    std::string nameAnimIn;
    std::string nameAnimOut;

    static void DeclareFields(Engine::Serial::TableBuilder<TransitionInfo>& t) {
        t.Field("transitionType", &TransitionInfo::transitionType)
            .Field("nameAnimIn", &TransitionInfo::nameAnimIn)
            .Field("nameAnimOut", &TransitionInfo::nameAnimOut);
    }
};

}  // namespace Vankit::SceneSystem

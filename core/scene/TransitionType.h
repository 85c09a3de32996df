#pragma once
// Kinds of transition screen a covered scene load shows.
#include "engine/core/EnumNames.h"

namespace Vankit::SceneSystem {

enum class TransitionType { Zoom = 0, FadeProgress = 1, FadeIconLoading = 2 };

}  // namespace Vankit::SceneSystem

ENGINE_ENUM_NAMES(Vankit::SceneSystem::TransitionType, "TransitionType",
                  {Vankit::SceneSystem::TransitionType::Zoom, "Zoom"},
                  {Vankit::SceneSystem::TransitionType::FadeProgress, "FadeProgress"},
                  {Vankit::SceneSystem::TransitionType::FadeIconLoading, "FadeIconLoading"})

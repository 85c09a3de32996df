#pragma once
// Transform is defined with GameObject (they need each other's definitions).
#include "engine/scene/GameObject.h"

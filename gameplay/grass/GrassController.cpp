/*
 * Scatters grass tufts around a controller once at creation, then passes the positions of tagged
 * objects to the shaders as global values on every tick. The second component, a simple player,
 * looks up its rigidbody in OnStart and pushes it with forces from the input axes on each fixed
 * step.
 */
#include "gameplay/grass/GrassController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/TagSearch.h"

namespace {
const int kPositionsId = Engine::Shader::PropertyToID("_Positions");
// Despite its name, this property carries the number of valid entries, not an array.
const int kCountId = Engine::Shader::PropertyToID("_PositionArray");
}  // namespace

void GrassController::OnCreate() {
    ground = Engine::Ref<Engine::Transform>(&transform());
    // Sized before the early returns below, because Tick writes by index even when no tufts are
    // made.
    grassInteractionPositions.resize(kMaxPositions);
    if (grassNumber <= 0) return;
    // Empty prefab slots are left out so that each random pick hits a real template. The pointers
    // refer into grassPrefabs, which must not change during the loop.
    std::vector<const Engine::Asset<Engine::GameObject>*> templates;
    for (const auto& p : grassPrefabs)
        if (p) templates.push_back(&p);
    if (templates.empty()) {
        Engine::Log::Error("[GrassController] '" + gameObject().name() + "' has no grass templates: no tufts are made.",
                           gameObject().name());
        return;
    }
    auto& random = Engine::GlobalRandom();
    const Engine::Vector3 origin = transform().position();
    grass.reserve(grass.size() + static_cast<std::size_t>(grassNumber));
    for (int i = 0; i < grassNumber; ++i) {
        // Offsets are centred on the controller: a width of 10 gives x from -5 to 5. They are not
        // turned by the controller's own rotation.
        const float x = random.Range(-grassAreaWidth / 2, grassAreaWidth / 2);
        const float z = random.Range(-grassAreaHeight / 2, grassAreaHeight / 2);
        const auto& pick = *templates[static_cast<std::size_t>(random.Range(0, static_cast<int>(templates.size())))];
        const auto turn = Engine::Quaternion::Euler(0, static_cast<float>(random.Range(0, 360)), 0);
        if (Engine::GameObject* tuft = Engine::Instantiate(pick, origin + Engine::Vector3(x, 0, z), turn, &transform()))
            grass.emplace_back(tuft);
    }
}

void GrassController::Tick() {
    Engine::FindGameObjectsWithTag(interactionTag, found_);
    // Tagged objects beyond kMaxPositions are ignored. With fewer, the later slots keep old
    // values, and the count sent below tells which entries are current.
    const int written = std::min(static_cast<int>(found_.size()), kMaxPositions);
    for (int i = 0; i < written; ++i) {
        const Engine::Vector3 p = found_[static_cast<std::size_t>(i)]->transform().position();
        grassInteractionPositions[static_cast<std::size_t>(i)] = Engine::Vector4(p.x, p.y + 0.5f, p.z, 0);
    }
    Engine::Shader::SetGlobalFloat(kCountId, static_cast<float>(written));
    Engine::Shader::SetGlobalVectorArray(kPositionsId, grassInteractionPositions);
}

void GrassController::DeclareFields(Engine::Serial::TableBuilder<GrassController>& t) {
    t.Field("grassPrefabs", &GrassController::grassPrefabs)
        .Field("grassNumber", &GrassController::grassNumber)
        .Field("grassAreaWidth", &GrassController::grassAreaWidth)
        .Field("grassAreaHeight", &GrassController::grassAreaHeight)
        .Field("interactionTag", &GrassController::interactionTag);
}

void Player::OnStart() {
    rb = Engine::Ref<Engine::Rigidbody>(GetComponent<Engine::Rigidbody>());
    if (!rb.get()) Engine::Log::Warning("[Player] '" + gameObject().name() + "' has no Rigidbody: it will not move.", gameObject().name());
}

void Player::FixedTick() {
    Engine::Rigidbody* body = rb.get();
    if (!body) return;
    // The axes are scaled separately: at speed 10 with both at 1, the force is (10, 0, 10), about
    // 14.1 in length.
    body->AddForce(Engine::Vector3(Engine::Input::GetAxis("Horizontal") * speed, 0, Engine::Input::GetAxis("Vertical") * speed),
                   Engine::ForceMode::Force);
}

void Player::DeclareFields(Engine::Serial::TableBuilder<Player>& t) { t.Field("speed", &Player::speed); }

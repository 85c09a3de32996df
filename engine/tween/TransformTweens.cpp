/*
 * Builds move, punch and rotate tweens over a Transform. Each function passes that Transform both
 * to the code that reads and writes it and as the tween's target, so destroying it ends the tween.
 * Rotation has its own evaluator here; the others reuse the value, accessor and punch tweens.
 */
#include "engine/tween/TransformTweens.h"

#include <memory>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/tween/AccessorTween.h"
#include "engine/tween/PunchTween.h"

namespace Engine::TransformTweens {

namespace {
// Euler angles from the start rotation (read once, when the tween starts) to the end angles taken
// the shortest way on each axis.
class ShortestRotateEvaluator final : public TweenEvaluator {
public:
    ShortestRotateEvaluator(Ref<Transform> target, const Vector3& end) : target_(std::move(target)), end_(end) {}
    void Begin() override {
        start_ = target_->localRotation().eulerAngles();
        // Start 350 and end 10 give a delta of 20, so to_ is 370 and the angle climbs 20 degrees;
        // interpolating straight to 10 would swing back through 340.
        to_ = {start_.x + Mathf::DeltaAngle(start_.x, end_.x), start_.y + Mathf::DeltaAngle(start_.y, end_.y),
               start_.z + Mathf::DeltaAngle(start_.z, end_.z)};
    }
    // Only an eased value of exactly 1 takes end_; an overshooting ease carries on past to_.
    void Apply(float eased, float /*linear*/) override {
        // At the end the rotation is the end angles' own, not one rebuilt from the shifted angles.
        target_->SetLocalRotation(eased == 1.0f ? Quaternion::Euler(end_)
                                                : Quaternion::Euler(Vector3::LerpUnclamped(start_, to_, eased)));
    }
    // Valid after Begin has set start_ and to_. A 20 degree turn on one axis at speed 40 lasts 0.5
    // s.
    float Length() const override { return Vector3::Distance(start_, to_); }
    void Release() override { target_ = {}; }

private:
    Ref<Transform> target_;
    Vector3 end_;
    Vector3 start_;
    Vector3 to_;
};

// Free functions because ToBound takes its accessors as plain function pointers whose first
// parameter is the object.
Vector3 WorldPositionOf(const Transform& x) { return x.position(); }
void SetWorldPositionOf(Transform& x, const Vector3& p) { x.SetPosition(p); }
}  // namespace


Tween LocalMove(Transform& t, const Vector3& end, float duration) {
    Ref<Transform> ref(&t);
    return Tween::To([ref] { return ref->localPosition(); }, [ref](Vector3 p) { ref->SetLocalPosition(p); }, end,
                     duration, ref);
}

Tween Move(Transform& t, const Vector3& end, float duration) {
    return Tween::ToBound<Vector3, Transform, &WorldPositionOf, &SetWorldPositionOf>(t, end, duration, t);
}

Tween PunchLocalPosition(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity,
                         bool snapping) {
    Ref<Transform> ref(&t);
    return PunchVector3([ref] { return ref->localPosition(); }, [ref](Vector3 p) { ref->SetLocalPosition(p); }, punch,
                        duration, vibrato, elasticity, snapping, ref);
}

Tween LocalRotate(Transform& t, const Vector3& endEuler, float duration) {
    Ref<Transform> ref(&t);
    return Tween::Create(std::make_shared<ShortestRotateEvaluator>(ref, endEuler), duration, ref);
}

}  // namespace Engine::TransformTweens

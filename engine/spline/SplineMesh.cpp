/*
 * Builds a tube of vertices and optional box colliders along a spline, and keeps other objects
 * placed on a spline. The three components share one pattern: activation subscribes to the
 * spline's OnChanged and updates at once, each change runs the update again, and deactivation
 * unsubscribes. bound_ and token_ record the current subscription, while the public spline field
 * says which one is wanted. The update methods compare the two and subscribe anew when the field
 * was reassigned on an active component.
 */
#include "engine/spline/SplineMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/spline/SplineComputer.h"

namespace Engine {

namespace {
// NaN and infinities become 0; std::clamp alone would let NaN through.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Binds `owner`'s rebuild to `spline`'s changes; the old binding is dropped first.
template <class Fn>
void Rebind(const Component& owner, Ref<SplineComputer>& bound, std::uint64_t& token, SplineComputer* spline, Fn fn) {
    // The token belongs to the old spline's event, so it must be removed before bound and token
    // are overwritten.
    if (auto* old = bound.get()) old->OnChanged.Remove(token);
    bound = Ref<SplineComputer>(spline);
    token = spline ? spline->OnChanged.Add(owner, std::move(fn)) : 0;
}
void Unbind(Ref<SplineComputer>& bound, std::uint64_t& token) {
    if (auto* old = bound.get()) old->OnChanged.Remove(token);
    bound = {};
    token = 0;
}
}  // namespace

// ---- SplineMesh ----

void SplineMesh::OnCreate() {
    // A spline that is already set wins; otherwise the one on the same object is used.
    if (!spline.get()) spline = Ref<SplineComputer>(GetComponent<SplineComputer>());
}

void SplineMesh::OnActivated() {
    Bind();
    Rebuild();
}

void SplineMesh::OnDeactivated() { Unbind(); }

// Unbinding a second time after OnDeactivated does nothing, since bound_ is then empty.
void SplineMesh::OnDestroyed() { Unbind(); }

void SplineMesh::Bind() {
    Rebind(*this, bound_, token_, spline.get(), [this] { Rebuild(); });
}

// The qualified name is needed because this member hides the free function of the same name.
void SplineMesh::Unbind() { Engine::Unbind(bound_, token_); }

void SplineMesh::SetRotation(float degrees) {
    if (rotation == degrees) return;
    rotation = degrees;
    // While inactive only the value is stored; OnActivated builds from it later.
    if (isActiveAndEnabled()) Rebuild();
}

void SplineMesh::SetClipFrom(float value) { SetClipRange(value, clipTo); }
void SplineMesh::SetClipTo(float value) { SetClipRange(clipFrom, value); }

void SplineMesh::SetClipRange(float from, float to) {
    from = Clamp01(from);
    to = Clamp01(to);
    // Compared after clamping, so SetClipTo(1.5) with clipTo already 1 causes no rebuild. Setting
    // both ends here also costs one rebuild instead of two.
    if (from == clipFrom && to == clipTo) return;
    clipFrom = from;
    clipTo = to;
    if (isActiveAndEnabled()) Rebuild();
}

std::vector<BoxCollider*> SplineMesh::colliders() const {
    std::vector<BoxCollider*> out;
    // Disabled boxes are included; only references that no longer resolve are left out.
    for (const auto& b : boxes_)
        if (auto* c = b.get()) out.push_back(c);
    return out;
}

void SplineMesh::Rebuild() {
    ++rebuilds_;
    vertices_.clear();
    SplineComputer* s = spline.get();
    // Catches a spline field assigned directly since the last Bind. Inactive components are not
    // subscribed here, as OnActivated does that.
    if (bound_.get() != s && isActiveAndEnabled()) Bind();
    if (!s || s->pointCount() < 2) {
        // Boxes are disabled and kept, so a later rebuild can reuse the child objects.
        for (auto* c : colliders()) c->SetEnabled(false);
        return;
    }
    // The clip ends may be given in either order. Equal ends make an empty span, with no vertices
    // and no enabled boxes.
    const float from = std::min(clipFrom, clipTo), to = std::max(clipFrom, clipTo);
    // 4 points with 4 samples per segment give 12 steps, so 13 rings, and with 6 sides 78
    // vertices. The step count comes from the whole spline, so a clipped span is sampled more
    // densely.
    const int segs = std::max(1, (s->pointCount() - 1) * std::clamp(static_cast<int>(samplesPerSegment), 1, kMaxSamples));
    const int ringSides = std::clamp(static_cast<int>(sides), 3, kMaxSides);
    if (to > from) {
        const Quaternion roll = Quaternion::AngleAxis(rotation, Vector3::forward);
        for (int i = 0; i <= segs; ++i) {
            const double p = from + (to - from) * (static_cast<double>(i) / segs);
            const Vector3 c = s->EvaluatePosition(p);
            // The roll is applied first, about the local forward axis, and the result is then
            // turned to the direction of travel.
            const Quaternion frame = Quaternion::LookRotation(s->EvaluateDirection(p)) * roll;
            for (int k = 0; k < ringSides; ++k) {
                const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(ringSides);
                // Thickness is the full width, hence half of it as the ring's radius.
                vertices_.push_back(c + frame * Vector3(std::cos(a), std::sin(a), 0.0f) * (thickness * 0.5f));
            }
        }
    }
    if (colliderEnabled) BuildColliders(*s);
}

void SplineMesh::BuildColliders(SplineComputer& s) {
    const int count = std::clamp(static_cast<int>(colliderSegments), 1, kMaxColliderSegments);
    // The pool only grows. When colliderSegments is lowered, the surplus boxes stay and are
    // disabled in the loop below.
    while (static_cast<int>(boxes_.size()) < count) {
        GameObject& child = GameObject::Create(name() + "_Collider" + std::to_string(boxes_.size()));
        child.SetLayer(gameObject().layer());
        child.transform().SetParent(&transform(), false);
        auto& box = child.AddComponent<BoxCollider>();
        boxes_.emplace_back(&box);
    }
    const float from = std::min(clipFrom, clipTo), to = std::max(clipFrom, clipTo);
    const Vector3 parentScale = transform().lossyScale();
    // The inverse scale on the child cancels the parent's, so box sizes can be given in world
    // units: a parent scale of 2 gives 0.5. A zero axis has no inverse and uses 1.
    auto inv = [](float v) { return v == 0.0f ? 1.0f : 1.0f / v; };
    const Vector3 unscale(inv(parentScale.x), inv(parentScale.y), inv(parentScale.z));
    const Quaternion roll = Quaternion::AngleAxis(rotation, Vector3::forward);
    for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
        BoxCollider* box = boxes_[static_cast<std::size_t>(i)].get();
        if (!box) continue;
        // False for boxes beyond the current count and, when the span is empty, for all of them.
        const bool used = i < count && to > from;
        if (!used) {
            box->SetEnabled(false);
            continue;
        }
        // Each box covers an equal share of the span: with a clip of 0 to 0.5 and 4 boxes, box 1
        // runs from 0.125 to 0.25.
        const double a = from + (to - from) * (static_cast<double>(i) / count);
        const double b = from + (to - from) * (static_cast<double>(i + 1) / count);
        const Vector3 pa = s.EvaluatePosition(a), pb = s.EvaluatePosition(b);
        const Vector3 chord = pb - pa;
        const float length = chord.magnitude();
        Transform& t = box->transform();
        if (!t.localScale().Equals(unscale)) t.SetLocalScale(unscale);  // the pose below moves it anyway
        // A chord this short gives no usable direction, so the box takes this object's rotation.
        const Quaternion along = length > 1e-5f ? Quaternion::LookRotation(chord / length) : transform().rotation();
        t.SetPositionAndRotation((pa + pb) * 0.5f, along * roll);
        // The box is centred on the chord's midpoint and as long as the chord; the minimum keeps
        // its length above zero when both ends coincide.
        box->SetSize(Vector3(thickness, thickness, std::max(length, 1e-3f)));
        box->SetEnabled(true);
    }
}

void SplineMesh::DeclareFields(Serial::TableBuilder<SplineMesh>& t) {
    // Only the settings are listed. The vertices, boxes and subscription are left out because
    // activation produces them again.
    t.Field("spline", &SplineMesh::spline)
        .Field("rotation", &SplineMesh::rotation)
        .Field("clipFrom", &SplineMesh::clipFrom)
        .Field("clipTo", &SplineMesh::clipTo)
        .Field("thickness", &SplineMesh::thickness)
        .Field("sides", &SplineMesh::sides)
        .Field("samplesPerSegment", &SplineMesh::samplesPerSegment)
        .Field("colliderEnabled", &SplineMesh::colliderEnabled)
        .Field("colliderSegments", &SplineMesh::colliderSegments);
}

// ---- SplinePositioner ----

void SplinePositioner::OnActivated() {
    Rebind(*this, bound_, token_, spline.get(), [this] { Place(); });
    Place();
}

void SplinePositioner::OnDeactivated() { Unbind(bound_, token_); }

void SplinePositioner::SetPercent(double value) {
    percent = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
    // Moves the object even while the component is inactive; Place only skips the new subscription
    // then.
    Place();
}

void SplinePositioner::Place() {
    if (bound_.get() != spline.get() && isActiveAndEnabled())
        Rebind(*this, bound_, token_, spline.get(), [this] { Place(); });
    // Without points the object stays where it is; EvaluatePosition would otherwise return the
    // spline's own position.
    if (auto* s = spline.get(); s && s->pointCount() > 0) transform().SetPosition(s->EvaluatePosition(percent));
}

void SplinePositioner::DeclareFields(Serial::TableBuilder<SplinePositioner>& t) {
    t.Field("spline", &SplinePositioner::spline).Field("percent", &SplinePositioner::percent);
}

// ---- SplineFollower ----

void SplineFollower::OnActivated() {
    Rebind(*this, bound_, token_, spline.get(), [this] { Place(); });
    Place();
}

void SplineFollower::OnDeactivated() { Unbind(bound_, token_); }

void SplineFollower::FixedTick() { Place(); }

void SplineFollower::Place() {
    SplineComputer* s = spline.get();
    if (bound_.get() != s && isActiveAndEnabled()) Rebind(*this, bound_, token_, s, [this] { Place(); });
    if (!s || s->pointCount() == 0) return;
    // With 5 points, -1 and any other negative index give point 4, 2 gives point 2, and 7 is cut
    // to 4.
    const int i = pointIndex < 0 ? s->pointCount() - 1 : std::min(static_cast<int>(pointIndex), s->pointCount() - 1);
    const Vector3 p = s->GetPointPosition(i);
    // This runs on every fixed tick, so the transform is written only when the point has really
    // moved.
    if (!transform().position().Equals(p)) transform().SetPosition(p);
}

void SplineFollower::DeclareFields(Serial::TableBuilder<SplineFollower>& t) {
    t.Field("spline", &SplineFollower::spline).Field("pointIndex", &SplineFollower::pointIndex);
}

}  // namespace Engine

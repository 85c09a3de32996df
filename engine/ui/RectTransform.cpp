#include "engine/ui/RectTransform.h"

#include <exception>

#include "engine/log/Log.h"
#include "engine/serial/SceneCodecs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace Engine {

namespace {
Vector2 Mul(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
Vector2 LerpV(const Vector2& a, const Vector2& b, const Vector2& t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

void RaiseRectSizeChanged(GameObject& object) {
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.components())
        if (c->alive() && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (const auto& ref : targets) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Log::Guard([c] { c->OnRectSizeChanged(); });
    }
}

RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::IsScreenRoot() const {
    const Canvas* c = gameObject().GetComponent<Canvas>();
    return c && c->enabled() && c->isScreenSpace() && c->isRootCanvas();
}

Rect RectTransform::rect() const {
    if (IsScreenRoot()) {
        const float f = gameObject().GetComponent<Canvas>()->scaleFactor();
        const float w = static_cast<float>(Screen::width()) / f, h = static_cast<float>(Screen::height()) / f;
        return {-w / 2, -h / 2, w, h};
    }
    Vector2 parentSize;
    if (const RectTransform* p = parentRect()) parentSize = p->rect().size();
    const Vector2 size = Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector3 RectTransform::LayoutLocalPosition() const {
    const float z = transform().localPosition().z;
    if (IsScreenRoot()) return {Screen::width() / 2.0f, Screen::height() / 2.0f, z};
    Vector2 anchorPoint;
    if (const RectTransform* p = parentRect()) {
        const Rect pr = p->rect();
        anchorPoint = pr.min() + Mul(pr.size(), LerpV(anchorMin_, anchorMax_, pivot_));
    }
    const Vector2 xy = anchorPoint + anchoredPosition_;
    return {xy.x, xy.y, z};
}

Vector3 RectTransform::TransformPoint(const Vector3& local) const {
    Vector3 p = local;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const RectTransform* r = t->gameObject().GetComponent<RectTransform>();
        if (r && r->IsScreenRoot()) {
            const float f = r->gameObject().GetComponent<Canvas>()->scaleFactor();
            return {Screen::width() / 2.0f + p.x * f, Screen::height() / 2.0f + p.y * f, p.z * f};
        }
        const Vector3 lp = r ? r->LayoutLocalPosition() : t->localPosition();
        p = lp + t->localRotation() * Vector3::Scale(t->localScale(), p);
    }
    return p;
}

Vector3 RectTransform::InverseTransformPoint(const Vector3& world) const {
    std::vector<const Transform*> chain;
    const RectTransform* screenRoot = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const RectTransform* r = t->gameObject().GetComponent<RectTransform>();
        if (r && r->IsScreenRoot()) {
            screenRoot = r;
            break;
        }
        chain.push_back(t);
    }
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    Vector3 p = world;
    if (screenRoot) {
        const float f = screenRoot->gameObject().GetComponent<Canvas>()->scaleFactor();
        p = {div(p.x - Screen::width() / 2.0f, f), div(p.y - Screen::height() / 2.0f, f), div(p.z, f)};
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform* t = *it;
        const RectTransform* r = t->gameObject().GetComponent<RectTransform>();
        const Vector3 lp = r ? r->LayoutLocalPosition() : t->localPosition();
        const Vector3 q = Quaternion::Inverse(t->localRotation()) * (p - lp);
        const Vector3& s = t->localScale();
        p = {div(q.x, s.x), div(q.y, s.y), div(q.z, s.z)};
    }
    return p;
}

void RectTransform::SetWorldPosition(const Vector3& world) {
    const Vector3 d = InverseTransformPoint(world);
    const Vector3 shift = transform().localRotation() * Vector3::Scale(transform().localScale(), d);
    Vector3 lp = transform().localPosition();
    lp.z += shift.z;
    transform().SetLocalPosition(lp);
    SetAnchoredPosition(anchoredPosition_ + Vector2(shift.x, shift.y));
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    return {TransformPoint({r.xMin(), r.yMin(), 0}), TransformPoint({r.xMin(), r.yMax(), 0}),
            TransformPoint({r.xMax(), r.yMax(), 0}), TransformPoint({r.xMax(), r.yMin(), 0})};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    const auto c = GetWorldCorners();
    for (int i = 0; i < 4; ++i) corners[i] = c[i];
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    anchorMin_ = v;
    Changed(true);
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    anchorMax_ = v;
    Changed(true);
}
void RectTransform::SetPivot(const Vector2& v) {
    pivot_ = v;
    Changed(true);
}
void RectTransform::SetAnchoredPosition(const Vector2& v) {
    anchoredPosition_ = v;
    Changed(false);
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    sizeDelta_ = v;
    Changed(true);
}

Vector3 RectTransform::anchoredPosition3D() const {
    return {anchoredPosition_.x, anchoredPosition_.y, transform().localPosition().z};
}
void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    Vector3 lp = transform().localPosition();
    lp.z = v.z;
    transform().SetLocalPosition(lp);
    SetAnchoredPosition({v.x, v.y});
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Mul(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition_ + Mul(sizeDelta_, Vector2::one - pivot_); }

void RectTransform::SetOffsetMin(const Vector2& v) {
    const Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += Mul(d, Vector2::one - pivot_);
    Changed(true);
}
void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += Mul(d, pivot_);
    Changed(true);
}

const Vector3& RectTransform::localScale() const { return transform().localScale(); }
void RectTransform::SetLocalScale(const Vector3& s) { transform().SetLocalScale(s); }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parentSize;
    if (const RectTransform* p = parentRect()) parentSize = p->rect().size();
    if (axis == Axis::Horizontal) sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    Changed(true);
}

void RectTransform::SetParent(Transform* parent) {
    transform().SetParent(parent, false);
    Refresh(true);
}

void RectTransform::SyncTransform() {
    const Vector3 lp = LayoutLocalPosition();
    transform().SetLocalPosition(lp);
    if (IsScreenRoot()) {
        const float f = gameObject().GetComponent<Canvas>()->scaleFactor();
        transform().SetLocalScale({f, f, f});
    }
}

void RectTransform::Changed(bool sizes) {
    if (!sizes) {
        SyncTransform();
        return;
    }
    Refresh(true);
}

void RectTransform::Collect(std::vector<RectTransform*>& changed, bool raise) {
    SyncTransform();
    if (live_) {
        const Vector2 size = rect().size();
        if (tracked_ && raise && !size.Equals(lastSize_)) changed.push_back(this);
        lastSize_ = size;
        tracked_ = true;
    }
    std::vector<Transform*> pending(transform().children().rbegin(), transform().children().rend());
    while (!pending.empty()) {
        Transform* t = pending.back();
        pending.pop_back();
        if (auto* r = t->gameObject().GetComponent<RectTransform>()) {
            r->Collect(changed, raise);
            continue;
        }
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) pending.push_back(*it);
    }
}

void RectTransform::Refresh(bool raise) {
    std::vector<RectTransform*> changed;
    Collect(changed, raise);
    std::vector<Ref<GameObject>> objects;
    for (RectTransform* r : changed) objects.emplace_back(&r->gameObject());
    for (const auto& o : objects)
        if (GameObject* g = o.get(); g && g->activeInHierarchy() && !g->isTemplate()) RaiseRectSizeChanged(*g);
}

void RectTransform::OnCreate() {
    live_ = true;
    Refresh(false);
}

void RectTransform::DeclareFields(Serial::TableBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

}  // namespace Engine

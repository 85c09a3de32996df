#pragma once
// The layout rectangle of a UI object, beside the object's Transform. Its rectangle follows the
// parent's: size = parent size * (anchorMax - anchorMin) + sizeDelta, and the pivot sits at
// anchoredPosition from the anchor point (the anchors' point under the pivot). The root rect of a
// screen-space canvas covers the screen: its size is the screen size / the canvas scale factor.
//
// World space of screen-space canvases is in screen pixels (x right, y up from the bottom-left);
// a world-space canvas composes the Transforms above it. Every write keeps the Transform's
// local x, y (and, for a screen-space root, its position and scale) in step with the layout.
// A write that changes sizes raises OnRectSizeChanged on the active, enabled components of each
// object of the subtree whose rect size changed, after the whole subtree is updated.
// Changes made around the setters (re-parenting or moving through the Transform, scaler fields,
// enabling canvases) mark the rect dirty; the UI's frame pass lays out only dirty subtrees.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Fwd.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;

class RectTransform : public Component {
public:
    static constexpr const char* kTypeName = "RectTransform";
    enum class Axis { Horizontal = 0, Vertical = 1 };

    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetPivot(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    // anchoredPosition with the Transform's local z.
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& v);
    // Lower-left corner relative to the lower-left anchor, upper-right relative to the upper-right.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    // Through the Transform.
    const Vector3& localScale() const;
    void SetLocalScale(const Vector3& s);

    // In local space: the pivot is the origin.
    Rect rect() const;
    // Keeps the anchors and makes the rect `size` long on the axis (sizeDelta adjusts).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<Vector3, 4> GetWorldCorners() const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // Local point (relative to the pivot) to world space.
    Vector3 TransformPoint(const Vector3& local) const;
    // World point to local space (relative to the pivot); a zero scale axis maps to 0.
    Vector3 InverseTransformPoint(const Vector3& world) const;
    // The pivot in world space.
    Vector3 worldPosition() const { return TransformPoint(Vector3::zero); }
    // Moves the pivot to a world point (through anchoredPosition and the Transform's local z).
    void SetWorldPosition(const Vector3& world);
    // Local position the layout gives the Transform (z is the Transform's).
    Vector3 LayoutLocalPosition() const;

    // The RectTransform of the parent object; null when the parent has none.
    const RectTransform* parentRect() const;
    // True for the root rect of an enabled screen-space canvas.
    bool IsScreenRoot() const;
    // Re-parents (world position not kept: the layout decides) and refreshes the subtree.
    void SetParent(Transform* parent);

    // Brings the Transforms of the subtree in step with the layout; with `raise`, the objects
    // whose rect size changed since the previous refresh get OnRectSizeChanged.
    void Refresh(bool raise = true);
    // Queues the subtree for the next frame pass (Canvas::UpdateDirtyCanvases).
    void MarkDirty();
    bool dirty() const { return dirty_; }

    RectTransform();
    ~RectTransform() override;
    void OnCreate() override;
    static void DeclareFields(Serial::TableBuilder<RectTransform>& t);

private:
    friend class Canvas;
    static std::vector<Ref<RectTransform>> TakeDirtyRects();
    // The enabled screen-space root canvas on this object, or null.
    const Canvas* ScreenRootCanvas() const;
    const Canvas* OwnCanvas() const;
    // rect() and LayoutLocalPosition() given the parent's rect (null: no parent rect) and the
    // object's screen root canvas (ScreenRootCanvas(), looked up once by the caller).
    Rect RectIn(const Rect* parent, const Canvas* screenRoot) const;
    Vector3 LayoutLocalPositionIn(const Rect* parent, const Canvas* screenRoot) const;
    void SyncTransform();
    void SyncTransformIn(const Rect* parent, const Canvas* screenRoot);
    // An anchored-position write placed against the parent's rect of the last layout; false
    // when that layout may be stale (see laid*_).
    bool SyncPositionFromLastLayout();
    void SetClean();
    // transform(), kept: the object's Transform never changes.
    Transform& OwnTransform() {
        if (!transform_) transform_ = &transform();
        return *transform_;
    }
    const Transform& OwnTransform() const { return transform_ ? *transform_ : transform(); }
    void Changed(bool sizes);
    void Collect(std::vector<RectTransform*>& changed, bool raise);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 lastSize_;
    bool tracked_ = false;
    bool live_ = false;  // OnCreate ran: size changes are tracked and raised
    bool dirty_ = false;  // queued for the frame pass
    // What the last layout of this rect saw: the parent's rect (laidHasParent_ false: none) and
    // whether it was a screen root, valid while the layout generation is laidGen_ and no rect
    // waits for the frame pass.
    bool laidHasParent_ = false;
    bool laidScreenRoot_ = false;
    Rect laidParent_;
    std::uint64_t laidGen_ = 0;
    // Looked up again when a canvas, a rect or a parent changes anywhere (a generation count).
    Transform* transform_ = nullptr;
    mutable const Canvas* canvas_ = nullptr;
    mutable const RectTransform* parentRect_ = nullptr;
    mutable std::uint64_t canvasGen_ = 0, parentGen_ = 0;
};

namespace detail {
// Bumped when a canvas or rect is made or freed and when any Transform changes parent.
void BumpLayoutGeneration();
}

// Sends OnRectSizeChanged to the live, active and enabled components of `object`, catching and
// logging what they throw.
void RaiseRectSizeChanged(GameObject& object);

}  // namespace Engine

/*
 * Turns a start point and waypoints into a line of samples and moves a vector along it by distance
 * covered. PathVector3 wraps the accessors in a PathEvaluator. Its Begin reads the start value,
 * samples the path and adds up the lengths; its Apply looks up the eased distance in that table.
 * Begin has to run before Apply, because Apply reads what Begin fills.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>
#include <memory>

namespace Engine {

namespace {

// Gives p1 at t = 0 and p2 at t = 1, so neighbouring segments meet at the waypoints. p0 and p3
// only shape the curve between: the slope at p1 is half of p2 - p0.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

class PathEvaluator final : public FunctionTweenEvaluator<Vector3> {
public:
    PathEvaluator(std::function<Vector3()> getter, std::function<void(Vector3)> setter, std::vector<Vector3> waypoints,
                  PathType type, int resolution)
        : FunctionTweenEvaluator(std::move(getter), std::move(setter)),
          waypoints_(std::move(waypoints)),
          type_(type),
          resolution_(resolution) {}

    void Begin() override {
        samples_ = SamplePath(getter_(), waypoints_, type_, resolution_);
        // One entry per sample, starting at 0 and growing by each distance, which gives the sorted
        // order that the binary search in Apply needs. SamplePath returns at least the start
        // point, so front() and back() are valid.
        lengths_.assign(samples_.size(), 0.0f);
        for (std::size_t i = 1; i < samples_.size(); ++i)
            lengths_[i] = lengths_[i - 1] + Vector3::Distance(samples_[i - 1], samples_[i]);
    }

    void Apply(float eased, float /*linear*/) override {
        const float total = lengths_.back();
        // Without waypoints, or with all points equal, there is no length to divide by. The value
        // then goes to the last sample as soon as eased exceeds 0.
        if (total <= 0.0f) {
            setter_(eased <= 0.0f ? samples_.front() : samples_.back());
            return;
        }
        const float d = std::clamp(eased, 0.0f, 1.0f) * total;
        // First sample whose distance along the path reaches d.
        const auto it = std::lower_bound(lengths_.begin(), lengths_.end(), d);
        // A distance of 0 finds index 0, which has no sample before it, so the index is raised to
        // 1. With lengths 0, 3, 7 and eased 0.5, d is 3.5, i is 2 and t is 0.5 / 4 = 0.125.
        const std::size_t i = std::max<std::size_t>(1, static_cast<std::size_t>(it - lengths_.begin()));
        const float span = lengths_[i] - lengths_[i - 1];
        const float t = span > 0.0f ? (d - lengths_[i - 1]) / span : 1.0f;
        setter_(Vector3::LerpUnclamped(samples_[i - 1], samples_[i], t));
    }

    float Length() const override { return lengths_.empty() ? 0.0f : lengths_.back(); }

private:
    std::vector<Vector3> waypoints_;
    PathType type_;
    int resolution_;
    std::vector<Vector3> samples_;
    std::vector<float> lengths_;  // distance along the path at each sample
};

}  // namespace

std::vector<Vector3> SamplePath(const Vector3& start, const std::vector<Vector3>& waypoints, PathType type,
                                int resolution) {
    std::vector<Vector3> points;
    points.reserve(waypoints.size() + 1);
    points.push_back(start);
    points.insert(points.end(), waypoints.begin(), waypoints.end());
    if (type == PathType::Linear || points.size() < 2) return points;

    // A resolution of 0 or less counts as 1, which also keeps the division by steps valid.
    const int steps = std::max(1, resolution);
    std::vector<Vector3> out;
    // Each segment adds its points without its first one, which is already in the list. Three
    // waypoints at resolution 10 give 3 * 10 + 1 = 31 points.
    out.reserve((points.size() - 1) * static_cast<std::size_t>(steps) + 1);
    out.push_back(points.front());
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector3& p0 = i == 0 ? points[i] : points[i - 1];
        const Vector3& p1 = points[i];
        const Vector3& p2 = points[i + 1];
        const Vector3& p3 = i + 2 < points.size() ? points[i + 2] : points[i + 1];
        for (int s = 1; s <= steps; ++s)
            out.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / static_cast<float>(steps)));
    }
    return out;
}

Tween PathVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, std::vector<Vector3> waypoints,
                  float duration, PathType type, int resolution, TweenTarget target) {
    // Without both accessors there is nothing to move, so the caller gets a default Tween.
    if (!getter || !setter) return Tween();
    return Tween::Create(
        std::make_shared<PathEvaluator>(std::move(getter), std::move(setter), std::move(waypoints), type, resolution),
        duration, std::move(target));
}

}  // namespace Engine

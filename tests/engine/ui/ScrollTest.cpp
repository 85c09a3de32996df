/*
 * Checks how a scrollbar limits and rounds its value, and how a scroll view and its scrollbar keep
 * each other in step. The view turns a normalized position into an offset of its content, passes
 * it to the bar and listens to the bar in return. That link is made when the view is activated and
 * dropped when it is deactivated, so the order of setup matters.
 */
#include <gtest/gtest.h>

#include "engine/device/DeviceProfile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

class ScrollTest : public TestSupport::EngineTest {};

TEST_F(ScrollTest, ScrollbarValueIsClampedSteppedAndNotifiedOnlyOnChange) {
    auto& bar = GameObject::Create("Bar").AddComponent<Scrollbar>();
    std::vector<float> seen;
    bar.onValueChanged.Add([&](float v) { seen.push_back(v); });
    // With n steps the value snaps to multiples of 1 / (n - 1). For 0.3 in 3 steps, 0.3 * 2 = 0.6
    // rounds to 1, which gives 0.5; for 0.8 in 5 steps, 3.2 rounds to 3, which gives 0.75. Zero
    // steps leaves the value continuous.
    struct Case {
        float set;
        int steps;
        float value;
    } cases[] = {{0.3f, 0, 0.3f}, {1.7f, 0, 1.0f}, {-2.0f, 0, 0.0f}, {0.3f, 3, 0.5f}, {0.2f, 3, 0.0f}, {0.8f, 5, 0.75f}};
    for (const auto& c : cases) {
        bar.numberOfSteps = c.steps;
        bar.SetValueWithoutNotify(c.set);
        EXPECT_FLOAT_EQ(bar.value(), c.value) << c.set << " in " << c.steps;
    }
    EXPECT_TRUE(seen.empty());
    bar.numberOfSteps = 0;
    bar.SetValue(0.25f);
    bar.SetValue(0.25f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f}));
    bar.SetSize(3);
    EXPECT_FLOAT_EQ(bar.size(), 1.0f);
}

TEST_F(ScrollTest, NormalizedPositionMovesTheContentAndTracksScrollbars) {
    Device::SetScreenSize(1000, 2000);
    GameObject& view = GameObject::Create("View");
    auto& viewRect = view.AddComponent<RectTransform>();
    viewRect.SetSizeDelta({200, 200});
    GameObject& contentObj = GameObject::Create("Content");
    contentObj.transform().SetParent(&view.transform(), false);
    auto& content = contentObj.AddComponent<RectTransform>();
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 600});  // as wide as the view, three times as tall
    auto& bar = GameObject::Create("Bar").AddComponent<Scrollbar>();

    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = Ref<RectTransform>(content);
    scroll.verticalScrollbar = Ref<Scrollbar>(bar);
    view.SetActive(false);  // bind the scrollbar at activation
    view.SetActive(true);
    std::vector<Vector2> seen;
    scroll.onValueChanged.Add([&](Vector2 v) { seen.push_back(v); });

    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);  // at the top
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 0.0f);  // no overflow
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);

    // The content overflows the view by 600 - 200 = 400 units. Position 1 is the top with offset
    // 0, position 0 the bottom with offset 400, and 0.5 gives 200.
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 400);
    EXPECT_FLOAT_EQ(bar.value(), 0.0f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0].y, 0.0f);

    bar.SetValue(0.5f);  // the scrollbar drives the view
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 200);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.5f);

    scroll.SetHorizontalNormalizedPosition(1);  // nothing to scroll sideways
    EXPECT_FLOAT_EQ(content.anchoredPosition().x, 0);
    EXPECT_EQ(seen.size(), 2u);

    view.SetActive(false);  // unbound while inactive
    // If the bar were still bound, this value would move the content back to offset 0.
    bar.SetValue(1.0f);
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 200);
}

}  // namespace

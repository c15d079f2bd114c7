/*
 * Checks the layout arithmetic from anchors, pivot, size delta and canvas scale to screen pixels,
 * with a reference canvas of 540 by 960. Tests set the screen size first and then read scale, size
 * or corners straight away, without running a frame. Screen y grows upwards, so bottom is the
 * smaller value.
 */
#include "UIFixture.h"

namespace {

class RectTransformTest : public EngineUIFixture {};

void ExpectCorners(const RectTransform& rect, float left, float bottom, float right, float top) {
    const auto c = rect.GetWorldCorners();
    // Corners run clockwise from the bottom left, the order GetWorldCorners returns.
    const Vec2 expected[] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(c[static_cast<size_t>(i)].x, expected[i].x, 1e-3f);
        EXPECT_NEAR(c[static_cast<size_t>(i)].y, expected[i].y, 1e-3f);
    }
}

TEST_F(RectTransformTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {{540, 960, 1}, {1080, 1920, 2}, {270, 480, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas->Size().x, 540, 1e-3f);
        EXPECT_NEAR(canvas->Size().y, 960, 1e-3f);
        ExpectCorners(*canvasObject->GetComponent<RectTransform>(), 0, 0,
                      static_cast<float>(c.width), static_cast<float>(c.height));
    }
}

TEST_F(RectTransformTest, ScreenOfAnotherShapeBlendsWidthAndHeightHalfway) {
    Screen::SetSize(1080, 960);
    // Width asks for a scale of 2 and height for 1. Halfway is taken between logarithms, giving
    // the square root of 2 × 1, about 1.414, and not the plain mean of 1.5.
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(2.0f), 1e-4f);
}

TEST_F(RectTransformTest, ExpandingCanvasKeepsTheReferenceWholeAndGrowsTheSpareSide) {
    struct Case {
        int width, height;
        float scale;
        Vec2 size;
    };
    canvas->scaleMode = Canvas::ScaleMode::Expand;
    // The scale is the smaller of width / 540 and height / 960. For 270 × 960 that is 0.5, so the
    // canvas measures 540 × 1920 units.
    const Case cases[] = {{540, 960, 1, {540, 960}},   {1080, 1920, 2, {540, 960}},
                          {540, 1260, 1, {540, 1260}}, {720, 960, 1, {720, 960}},
                          {1707, 960, 1, {1707, 960}}, {270, 960, 0.5f, {540, 1920}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas->Size().x, c.size.x, 1e-3f);
        EXPECT_NEAR(canvas->Size().y, c.size.y, 1e-3f);
    }
}

TEST_F(RectTransformTest, CentredRectangleSitsAroundTheParentsCentreInScreenPixels) {
    Screen::SetSize(1080, 1920);
    auto rect = MakeRect(*canvasObject, "Box", {10, -20}, {100, 50}).GetComponent<RectTransform>();
    // GetRect is in canvas units relative to the pivot, so neither the position nor the scale of 2
    // shows in it.
    EXPECT_EQ(rect->GetRect(), (Rect{-50, -25, 100, 50}));
    ExpectCorners(*rect, 2 * (270 + 10 - 50), 2 * (480 - 20 - 25), 2 * (270 + 10 + 50),
                  2 * (480 - 20 + 25));
}

TEST_F(RectTransformTest, StretchedRectangleFollowsTheParentWithItsSizeDeltaAsMargins) {
    auto rect = MakeRect(*canvasObject, "Strip", {0, 0}, {0, 0}).GetComponent<RectTransform>();
    // Both anchors lie on the parent's top edge and span its width. The size delta adds to that
    // span: 540 - 40 = 500 wide, leaving 20 on each side.
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {-40, 200};
    EXPECT_EQ(rect->GetRect(), (Rect{-250, -200, 500, 200}));
    ExpectCorners(*rect, 20, 760, 520, 960);
}

TEST_F(RectTransformTest, NestedRectanglesAndScaleAboutThePivot) {
    GameObject& panel = MakeRect(*canvasObject, "Panel", {0, 0}, {400, 400});
    auto panelRect = panel.GetComponent<RectTransform>();
    // The pivot moves to the top edge and the position up by 200, half the height, so the panel
    // stays where it was, with y from 280 to 680.
    panelRect->pivot = {0.5f, 1};
    panelRect->anchoredPosition = {0, 200};
    auto child = MakeRect(panel, "Child", {0, 0}, {0, 0}).GetComponent<RectTransform>();
    child->StretchToParent();
    ExpectCorners(*child, 70, 280, 470, 680);

    // Scaling keeps the pivot at (270, 680) fixed: the top stays at 680 while the bottom rises
    // from 280 to 480.
    panel.SetLocalScale({0.5f, 0.5f, 1});
    ExpectCorners(*child, 170, 480, 370, 680);
    EXPECT_EQ(child->ScreenRect(), (Rect{170, 480, 200, 200}));
}

} // namespace

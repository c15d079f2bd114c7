/*
 * Checks the flat list that UIDrawList::Build makes from a world: which graphics enter it, in what
 * order, and with what screen-space values. Two tests compare the names in draw order, two read
 * the items field by field, and the last looks at how long GUI keeps its labels. Those labels are
 * held outside the world, so they are cleared before each test.
 */
#include "UIFixture.h"

#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/GUI.h"
#include "engine/widgets/UIDrawList.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

class UIDrawListTest : public EngineUIFixture {
protected:
    void SetUp() override {
        EngineUIFixture::SetUp();
        GUI::Clear();
    }

    // Reduces the draw list to names, first drawn first. An item with no source object appears as
    // "label:" plus its text, so a stray label breaks an exact comparison.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (const UIDrawItem& item : UIDrawList::Build(world))
            names.push_back(item.source ? item.source->Object().Name() : "label:" + item.text);
        return names;
    }
};

TEST_F(UIDrawListTest, DrawsCanvasesBySortingOrderAndTheHierarchyParentFirstLaterSiblingsOnTop) {
    GameObject& overlay = world.CreateObject("Overlay");
    // Overlay is created after the fixture's canvas, so it is the lower sorting order that puts
    // Under at the head of the list.
    overlay.AddComponent<Canvas>()->sortingOrder = -1;
    MakeImage(overlay, "Under", {0, 0}, {10, 10});
    auto panel = MakeImage(*canvasObject, "Panel", {0, 0}, {200, 200});
    MakeRect(panel->Object(), "Title", {0, 50}, {100, 20}).AddComponent<Text>("Hi");
    MakeImage(*canvasObject, "Front", {0, 0}, {10, 10});
    EXPECT_THAT(Order(), ElementsAre("Under", "Panel", "Title", "Front"));
}

TEST_F(UIDrawListTest, SkipsInactiveDisabledAndFullyTransparentGraphics) {
    MakeImage(*canvasObject, "Hidden", {0, 0}, {10, 10})->Object().SetActive(false);
    MakeImage(*canvasObject, "Off", {0, 0}, {10, 10})->SetEnabled(false);
    auto faded = MakeImage(*canvasObject, "Faded", {0, 0}, {10, 10});
    // The image itself stays active and enabled; the group's alpha of 0 is enough to leave it out.
    faded->Object().AddComponent<CanvasGroup>()->alpha = 0;
    MakeImage(*canvasObject, "Shown", {0, 0}, {10, 10});
    EXPECT_THAT(Order(), ElementsAre("Shown"));
}

TEST_F(UIDrawListTest, ItemsCarryTheScreenRectangleTheGroupAlphaAndScaledFontSize) {
    // At this size a canvas unit covers 2 pixels. The 200 by 100 panel becomes 400 by 200 around
    // the screen centre (540, 960), so its corner lies at 540 - 200 = 340 and 960 - 100 = 860, and
    // font size 40 becomes 80.
    Screen::SetSize(1080, 1920);
    GameObject& panel = MakeRect(*canvasObject, "Panel", {0, 0}, {200, 100});
    panel.AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto image = panel.AddComponent<Image>();
    image->color = {1, 0, 0, 0.8f};
    image->type = Image::Type::Filled;
    image->fillAmount = 0.25f;
    auto text = MakeRect(panel, "Score", {0, 0}, {200, 100}).AddComponent<Text>("21", 40);

    const auto items = UIDrawList::Build(world);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, UIDrawItem::Kind::Image);
    EXPECT_EQ(items[0].rect, (Rect{340, 860, 400, 200}));
    // The group's alpha multiplies the image's own: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.4f);
    EXPECT_EQ(items[0].imageType, Image::Type::Filled);
    EXPECT_FLOAT_EQ(items[0].fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(items[0].scale, 2);
    EXPECT_EQ(items[1].kind, UIDrawItem::Kind::Text);
    EXPECT_EQ(items[1].text, "21");
    EXPECT_EQ(items[1].fontSize, 80);
    EXPECT_EQ(items[1].source, text);
}

TEST_F(UIDrawListTest, GuiLabelsOfThisFrameComeLastWithYTurnedUp) {
    MakeImage(*canvasObject, "Panel", {0, 0}, {10, 10});
    // The frame runs before the label is made, because running one discards the labels held so
    // far.
    world.RunFrame(FRAME);
    GUI::Label({100, 50, 40, 20}, "3,5", {25, {1, 0, 0, 1}, TextAnchor::MiddleCenter});
    const auto items = UIDrawList::Build(world);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].kind, UIDrawItem::Kind::Label);
    // GUI measures y down from the top edge, draw items up from the bottom edge to the label's
    // lower side: 960 - 50 - 20 = 890 on a screen 960 high.
    EXPECT_EQ(items[1].rect, (Rect{100, 890, 40, 20}));
    EXPECT_EQ(items[1].fontSize, 25);
    EXPECT_EQ(items[1].color, (Rgba{1, 0, 0, 1}));
}

TEST_F(UIDrawListTest, GuiKeepsOnlyTheLabelsOfTheCurrentFrame) {
    world.RunFrame(FRAME);
    GUI::Label({0, 0, 10, 10}, "old");
    ASSERT_EQ(GUI::Labels().size(), 1u);
    world.RunFrame(FRAME);
    EXPECT_TRUE(GUI::Labels().empty());
    GUI::Label({0, 0, 10, 10}, "new");
    ASSERT_EQ(GUI::Labels().size(), 1u);
    EXPECT_EQ(GUI::Labels()[0].text, "new");
}

} // namespace

/*
 * Runs the game in this process at several screen areas and checks where things land by reading
 * the live world, the main camera and the UI draw list. Each test opens a session for its area and
 * brings the game to play, then measures what is drawn. CameraView and DrawnPieces read the
 * current world and camera, so they make sense only while a session is open. World bounds are
 * compared with the camera's view directly, and with UI rectangles only after the camera has
 * turned them into screen points.
 */
#include "AppSession.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/widgets/UIDrawList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// The name becomes the test's suffix and the area is handed to the session.
struct ShapeCase {
    const char* name;
    HeadlessBackend::Area area;
};

// World y grows upwards, so bottom is the smaller value.
struct WorldRect {
    float left, bottom, right, top;
};

// Slack for float rounding, used for world units and for screen pixels alike.
constexpr float EPSILON = 1e-3f;

WorldRect CameraView() {
    Handle<Camera> camera = Camera::Main();
    const Vec3 eye = camera->Object().Position();
    const float halfWidth = camera->HalfWidth();
    const float halfHeight = camera->orthographicSize;
    return {eye.x - halfWidth, eye.y - halfHeight, eye.x + halfWidth, eye.y + halfHeight};
}

// Every board cell, tray piece and block the game draws, in world units; the backdrop is meant
// to run past the edges.
std::vector<std::pair<std::string, Bounds>> DrawnPieces() {
    std::vector<std::pair<std::string, Bounds>> drawn;
    for (SpriteRenderer* renderer : World::Current().ComponentsOfType<SpriteRenderer>())
        if (renderer->IsActiveAndEnabled() && renderer->sprite &&
            renderer->Object().Name() != "Backdrop")
            drawn.emplace_back(renderer->Object().Name(), renderer->GetBounds());
    return drawn;
}

class ScreenShapes : public ::testing::TestWithParam<ShapeCase> {
protected:
    // The screen size is static and outlives the session, so it is put back for whichever test
    // runs next in this process.
    void TearDown() override { Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }
};

TEST_P(ScreenShapes, TheWholeBoardAndTrayShowAndTheHeaderSitsAboveThemWhileAGamePlays) {
    const ShapeCase& c = GetParam();
    DataDir data;
    InProcessSession app(data.Path(), 11, c.area);
    json state = OpenGame(app);
    ASSERT_EQ(state["ready"], true) << state.dump();

    const float areaAspect = static_cast<float>(c.area.height) / static_cast<float>(c.area.width);
    // Only the ratio is compared, so the screen may differ from the area in pixels: 1280x720 must
    // give about 0.5625.
    EXPECT_NEAR(static_cast<float>(Screen::Height()) / static_cast<float>(Screen::Width()),
                areaAspect, 0.005f);

    for (int move = 0; move < 4; ++move) {
        // View and pieces are read afresh each round, because every placed shape changes what is
        // drawn.
        const WorldRect view = CameraView();
        const auto pieces = DrawnPieces();
        ASSERT_GT(pieces.size(), 64u);
        // Starts below any real bound, so the first piece replaces it.
        float boardTop = -1e9f;
        for (const auto& [name, bounds] : pieces) {
            SCOPED_TRACE(name);
            EXPECT_GE(bounds.Min().x, view.left - EPSILON);
            EXPECT_LE(bounds.Max().x, view.right + EPSILON);
            EXPECT_GE(bounds.Min().y, view.bottom - EPSILON);
            EXPECT_LE(bounds.Max().y, view.top + EPSILON);
            boardTop = std::max(boardTop, bounds.Max().y);
        }
        // The header's labels are on the screen, their middles over the board's top edge (a
        // label's box is taller than its glyphs).
        const float boardTopOnScreen = Camera::Main()->WorldToScreenPoint(Vec3{0, boardTop, 0}).y;
        int labels = 0;
        for (const UIDrawItem& item : UIDrawList::Build(World::Current())) {
            if (item.kind != UIDrawItem::Kind::Text || !item.source)
                continue;
            const std::string name = item.source->Object().Name();
            if (name != "ScoreText" && name != "BestText" && name != "BestLabelText")
                continue;
            SCOPED_TRACE(name);
            ++labels;
            EXPECT_GE(item.rect.x, -EPSILON);
            EXPECT_LE(item.rect.x + item.rect.width, static_cast<float>(Screen::Width()) + EPSILON);
            // Screen y grows upwards here. A label at y 800 with height 60 has its middle at 830,
            // so its box may reach at most 30 below the board's top edge.
            EXPECT_GE(item.rect.y + item.rect.height * 0.5f, boardTopOnScreen);
            EXPECT_LE(item.rect.y + item.rect.height,
                      static_cast<float>(Screen::Height()) + EPSILON);
        }
        // Without this count a missing label would pass, since the loop would have nothing to
        // check.
        EXPECT_EQ(labels, 3);

        const auto fit = Bot::FirstFit(state);
        ASSERT_TRUE(fit);
        const int scoreBefore = state["score"].get<int>();
        const AppSession::Reply placed = app.Send("place " + *fit);
        ASSERT_EQ(placed.output.at(0), json::parse(R"({"placed":true})")) << *fit;
        // The next round needs a ready state: FirstFit chooses from it and its score is the new
        // baseline.
        state = StepUntil(app, [](const json& s) { return s["ready"] == true; }).back();
        EXPECT_GT(state["score"].get<int>(), scoreBefore);
    }
}

// The first-play hint's card sits clear of every tray shape, so the shapes it points at stay in
// sight; three trays (two restarts before any pick-up keep the hint due) give shapes of several
// heights.
TEST_P(ScreenShapes, TheFirstPlayHintsCardCoversNoTrayShape) {
    DataDir data;
    InProcessSession app(data.Path(), 11, GetParam().area);
    ASSERT_EQ(OpenGame(app)["ready"], true);
    for (int tray = 0; tray < 3; ++tray) {
        SCOPED_TRACE(tray);
        const auto shown = StepUntil(app, [](const json& s) {
            return PanelState(s, "LoadingPanel") == "Hide" &&
                   PanelState(s, "TutorialPanel") == "Show" && s["ready"] == true;
        });
        // Catches a wait that ended without the hint on show.
        ASSERT_EQ(PanelState(shown.back(), "TutorialPanel"), "Show");
        std::optional<Rect> card;
        for (const UIDrawItem& item : UIDrawList::Build(World::Current()))
            if (item.source && item.source->Object().Name() == "TutorialCard")
                card = item.rect;
        ASSERT_TRUE(card);
        EXPECT_GE(card->y, -EPSILON);
        EXPECT_LE(card->y + card->height, static_cast<float>(Screen::Height()) + EPSILON);
        int pieces = 0;
        for (const auto& [name, bounds] : DrawnPieces()) {
            if (name != "Piece")
                continue;
            ++pieces;
            const Vec3 low = Camera::Main()->WorldToScreenPoint(bounds.Min());
            const Vec3 high = Camera::Main()->WorldToScreenPoint(bounds.Max());
            // Two boxes are apart when one ends before the other begins on either axis; touching
            // edges count as apart, so a piece whose top is at 200 clears a card starting at 200.
            const bool apart = high.x <= card->x || low.x >= card->x + card->width ||
                               high.y <= card->y || low.y >= card->y + card->height;
            EXPECT_TRUE(apart) << "piece " << low.x << "," << low.y << " .. " << high.x << ","
                               << high.y << " under the card " << card->x << "," << card->y << " "
                               << card->width << "x" << card->height;
        }
        // Guards against passing with no tray piece drawn.
        EXPECT_GT(pieces, 0);
        app.Send("click MoreButton");
        // The restart button has to be up before it can be clicked.
        StepUntil(
            app, [](const json& s) { return HasButton(s, "MoreRestartButton"); }, 240);
        app.Send("click MoreRestartButton");
    }
}

// The camera sizer's line at the default portrait shape is the one players' logs have always
// had; the landscape row joins the table only on screens wider than 3:4.
TEST_F(ScreenShapes, APortraitScreenIsSizedByThePortraitRowsAndLogsAsBefore) {
    DataDir data;
    // A TEST_F has no parameter, so GetParam can't be used and the area is written out.
    InProcessSession app(data.Path(), 11, {540, 960});
    std::vector<std::string> lines;
    json state = app.State();
    for (int frame = 0; frame < 900; ++frame) {
        // Lines are gathered before the ready check, so those of the last state count too.
        for (const auto& line : state["log"])
            lines.push_back(line.get<std::string>());
        if (state["scene"] == "Main" && state["ready"] == true)
            break;
        state = app.Send(HasButton(state, "YesButton") ? "click YesButton" : "frames 1").state;
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), "N:1 Base Index:0"), lines.end())
        << json(lines).dump();
}

// Height over width runs from about 2.33 down to 0.5625. The tablet is exactly 3:4 and only the
// desktop is wider. GoogleTest needs the names to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Areas, ScreenShapes,
    ::testing::Values(ShapeCase{"Tall9x21", {390, 910}}, ShapeCase{"Phone420x860", {420, 860}},
                      ShapeCase{"Phone390x844", {390, 844}}, ShapeCase{"Default9x16", {540, 960}},
                      ShapeCase{"Tablet3x4", {768, 1024}}, ShapeCase{"Desktop16x9", {1280, 720}}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace

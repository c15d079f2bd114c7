/*
 * Checks which screen rectangles FrameDamage::Between reports for redrawing when one list of draw
 * commands follows another. Helpers build the commands and measure the result; a table of small
 * scenes probes single pixels, and separate tests cover the cap on rectangles, joining across a
 * resampled picture, and texture stamps. Each scene starts with the same full-screen fill, so the
 * reported damage comes from the commands after it. The code compiles only where BP_HAVE_WINDOW is
 * defined.
 */
#include <gtest/gtest.h>

#ifdef BP_HAVE_WINDOW

#include "engine/backends/window/FrameDamage.h"

#include <string>
#include <vector>

namespace {

const SDL_Rect SCREEN{0, 0, 540, 960};

// The red value lets two fills of the same place differ only in colour.
DrawCommand Fill(float x, float y, float w, float h, Uint8 red = 200) {
    DrawCommand command;
    command.colour = SDL_Color{red, 10, 10, 255};
    command.target = SDL_FRect{x, y, w, h};
    return command;
}

// A copy drawn at twice its size: resampled, so never cut by a clip.
DrawCommand Scaled(float x, float y, float w, float h) {
    DrawCommand command;
    command.kind = DrawCommand::Kind::Copy;
    // An invented address that serves only as an identity to compare; these commands must never be
    // really drawn.
    command.texture = reinterpret_cast<SDL_Texture*>(0x1000);
    // Any value but zero: a copy stamped 0 counts as changed even against itself, as the last test
    // shows.
    command.stamp = 7;
    command.source = SDL_Rect{0, 0, static_cast<int>(w / 2), static_cast<int>(h / 2)};
    command.target = SDL_FRect{x, y, w, h};
    return command;
}

DrawCommandList ListOf(const std::vector<DrawCommand>& commands) {
    DrawCommandList list;
    for (const DrawCommand& command : commands)
        list.Add(command);
    return list;
}

// SDL leaves out the right and bottom edges: a rectangle at x 10 with width 50 covers 10 to 59.
bool Covers(const std::vector<SDL_Rect>& rects, int x, int y) {
    const SDL_Point point{x, y};
    for (const SDL_Rect& rect : rects)
        if (SDL_PointInRect(&point, &rect))
            return true;
    return false;
}

// Sums the rectangles one by one, so the result is the covered area only if they don't overlap.
// The cast widens before the multiplication.
long long AreaOf(const std::vector<SDL_Rect>& rects) {
    long long area = 0;
    for (const SDL_Rect& rect : rects)
        area += static_cast<long long>(rect.w) * rect.h;
    return area;
}

struct DamageCase {
    std::string name;
    std::vector<DrawCommand> before;
    std::vector<DrawCommand> now;
    // Pixels that must be drawn again, and pixels that must be left alone.
    std::vector<SDL_Point> redrawn;
    // Chosen clear of every change; a result that simply redraws the whole screen fails on them.
    std::vector<SDL_Point> kept;
};

class FrameDamageCases : public ::testing::TestWithParam<DamageCase> {};

TEST_P(FrameDamageCases, RedrawsWhereThePixelsChangeAndLeavesTheRest) {
    const DamageCase& c = GetParam();
    std::vector<SDL_Rect> rects;
    FrameDamage::Between(ListOf(c.before), ListOf(c.now), SCREEN, rects);
    for (const SDL_Point& p : c.redrawn)
        EXPECT_TRUE(Covers(rects, p.x, p.y)) << "(" << p.x << ", " << p.y << ") not redrawn";
    for (const SDL_Point& p : c.kept)
        EXPECT_FALSE(Covers(rects, p.x, p.y)) << "(" << p.x << ", " << p.y << ") redrawn";
    for (size_t i = 0; i < rects.size(); ++i) {
        SDL_Rect inside{0, 0, 0, 0};
        // A rectangle equal to its own intersection with the screen lies wholly inside it. An
        // empty one fails too, as SDL then reports no intersection.
        EXPECT_TRUE(SDL_IntersectRect(&rects[i], &SCREEN, &inside) &&
                    SDL_RectEquals(&inside, &rects[i]))
            << "a rectangle reaches off the screen";
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(SDL_HasIntersection(&rects[i], &rects[j])) << "rectangles overlap";
    }
}

const DrawCommand BACK = Fill(0, 0, 540, 960, 20);

// In MovedBothPlaces the fill goes from x 10-59 to 100-149, so (30, 30) must show the background
// again and (120, 30) the fill. In AddedAndRemoved the fill at (10, 10) slips from second to third
// in the list yet must be left alone, so matching by index is not enough. In ResampledDrawnWhole
// the small fill touches only the picture's corner near (100, 100), yet (299, 299) must be redrawn
// too. The names become parts of test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameDamageCases,
    ::testing::Values(DamageCase{"Unchanged",
                                 {BACK, Fill(10, 10, 50, 50)},
                                 {BACK, Fill(10, 10, 50, 50)},
                                 {},
                                 {{30, 30}, {300, 300}}},
                      DamageCase{"MovedBothPlaces",
                                 {BACK, Fill(10, 10, 50, 50), Fill(300, 300, 20, 20)},
                                 {BACK, Fill(100, 10, 50, 50), Fill(300, 300, 20, 20)},
                                 {{30, 30}, {120, 30}},
                                 {{310, 310}, {30, 500}}},
                      DamageCase{"Recoloured",
                                 {BACK, Fill(10, 10, 50, 50, 1)},
                                 {BACK, Fill(10, 10, 50, 50, 2)},
                                 {{30, 30}},
                                 {{300, 300}}},
                      DamageCase{"AddedAndRemoved",
                                 {BACK, Fill(10, 10, 50, 50), Fill(400, 800, 30, 30)},
                                 {BACK, Fill(200, 200, 40, 40), Fill(10, 10, 50, 50)},
                                 {{220, 220}, {410, 810}},
                                 {{30, 30}, {100, 600}}},
                      // Neither picture changed, but the one on top did.
                      DamageCase{"OrderSwapped",
                                 {BACK, Fill(10, 10, 50, 50, 1), Fill(40, 40, 50, 50, 2)},
                                 {BACK, Fill(40, 40, 50, 50, 2), Fill(10, 10, 50, 50, 1)},
                                 {{50, 50}},
                                 {{300, 300}}},
                      // A resampled picture the change reaches is drawn whole, in one rectangle.
                      DamageCase{"ResampledDrawnWhole",
                                 {BACK, Scaled(100, 100, 200, 200), Fill(90, 90, 20, 20)},
                                 {BACK, Scaled(100, 100, 200, 200), Fill(92, 90, 20, 20)},
                                 {{100, 100}, {299, 299}, {200, 200}},
                                 {{400, 400}}},
                      DamageCase{"ResampledPictureAwayFromTheChange",
                                 {BACK, Scaled(300, 300, 100, 100), Fill(10, 10, 20, 20)},
                                 {BACK, Scaled(300, 300, 100, 100), Fill(12, 10, 20, 20)},
                                 {{20, 20}},
                                 {{350, 350}}},
                      DamageCase{"OffTheScreenCut",
                                 {BACK, Fill(-50, 900, 100, 100)},
                                 {BACK},
                                 {{10, 950}},
                                 {{300, 300}}}),
    [](const ::testing::TestParamInfo<DamageCase>& item) { return item.param.name; });

bool Overlaps(const std::vector<SDL_Rect>& rects) {
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            if (SDL_HasIntersection(&rects[i], &rects[j]))
                return true;
    return false;
}

// Two bursts of small changes far apart (particles of two cleared lines): capped to a few
// rectangles around each burst rather than one around both, and every change redrawn.
TEST(FrameDamage, ManySmallChangesAreJoinedNearWhereTheyAre) {
    // Changes 24 pixels apart are too far apart to join at once: 35 rectangles a burst.
    std::vector<DrawCommand> before{BACK}, now{BACK};
    for (const SDL_Point corner : {SDL_Point{20, 40}, SDL_Point{330, 780}})
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 7; ++column) {
                const float x = static_cast<float>(corner.x + column * 24);
                const float y = static_cast<float>(corner.y + row * 24);
                before.push_back(Fill(x, y, 4, 4));
                // Moved by 2 with a width of 4, the old and new fills overlap; together they cover
                // x to x + 5.
                now.push_back(Fill(x + 2, y, 4, 4));
            }
    std::vector<SDL_Rect> rects;
    FrameDamage::Between(ListOf(before), ListOf(now), SCREEN, rects);
    EXPECT_LE(rects.size(), FrameDamage::MAX_RECTS);
    EXPECT_FALSE(Overlaps(rects));
    // Starts at 1 to skip the background, which did not change.
    for (size_t k = 1; k < now.size(); ++k) {
        const DrawCommand& moved = now[k];
        // One pixel left of the new place lies only in the old one: with x 20 the fill moves to
        // 22, and pixel 21 must be redrawn to show the background.
        EXPECT_TRUE(
            Covers(rects, static_cast<int>(moved.target.x) - 1, static_cast<int>(moved.target.y)));
        // The last pixel of the new place, its bottom right corner.
        EXPECT_TRUE(Covers(rects, static_cast<int>(moved.target.x) + 3,
                           static_cast<int>(moved.target.y) + 3));
    }
    EXPECT_FALSE(Covers(rects, 270, 480)) << "the space between the bursts is redrawn";
    // Each burst spans about 170 x 125 pixels.
    EXPECT_LT(AreaOf(rects), 2LL * 200 * 150);

    // Reuses the filled vector, so the single rectangle expected below also shows that Between
    // replaces old results. The change covers 900 of 960 rows, and the whole screen is expected
    // instead of just that part.
    FrameDamage::Between(ListOf({BACK, Fill(0, 0, 540, 900, 1)}),
                         ListOf({BACK, Fill(0, 0, 540, 900, 2)}), SCREEN, rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(AreaOf(rects), 540LL * 960);
}

// Joining two rectangles across a resampled picture that neither reached makes the joint one
// reach it: it is then drawn whole, inside one rectangle, as it is never cut by a clip.
TEST(FrameDamage, RectanglesJoinedAcrossAResampledPictureHoldItWhole) {
    // Covers x 210-223 and y 95-108. The changes beside it cover x 200-204 and 230-234, so neither
    // touches it. Joined, they span x 200-234 at y 100-103 and cross it, so the joint rectangle
    // must grow to y 95-108.
    const DrawCommand resampled = Scaled(210, 95, 14, 14);
    std::vector<DrawCommand> before{BACK, resampled}, now{BACK, resampled};
    // More separate changes than are kept; the pair around the picture is the nearest.
    std::vector<float> columns{200, 230};
    // Adds one column on each side per round: 264 and 166, then 298 and 132, and so on. These are
    // 34 apart against 30 for the first pair, which keeps that pair the cheapest to join. The loop
    // ends once there are more changes than MAX_RECTS, forcing a join.
    for (float step = 34; columns.size() <= FrameDamage::MAX_RECTS; step += 34) {
        columns.push_back(230 + step);
        columns.push_back(200 - step);
    }
    for (const float x : columns) {
        before.push_back(Fill(x, 100, 4, 4));
        now.push_back(Fill(x + 1, 100, 4, 4));
    }
    std::vector<SDL_Rect> rects;
    FrameDamage::Between(ListOf(before), ListOf(now), SCREEN, rects);
    EXPECT_LE(rects.size(), FrameDamage::MAX_RECTS);
    EXPECT_FALSE(Overlaps(rects));
    const SDL_Rect picture{210, 95, 14, 14};
    bool held = false;
    for (const SDL_Rect& rect : rects) {
        SDL_Rect cut{0, 0, 0, 0};
        if (!SDL_IntersectRect(&rect, &picture, &cut))
            continue;
        // A rectangle may miss the picture or contain it; a smaller intersection means a clip
        // would cut it.
        EXPECT_TRUE(SDL_RectEquals(&cut, &picture)) << "the resampled picture is cut";
        held = true;
    }
    // Without this the test would pass if no rectangle reached the picture, since the loop would
    // skip them all.
    EXPECT_TRUE(held);
}

// A texture freed and another made at its address, or uploaded anew, is another picture.
TEST(FrameDamage, ATextureStampedAgainIsAnotherPicture) {
    DrawCommand copy = Scaled(10, 10, 100, 100);
    DrawCommand restamped = copy;
    // Same address, source and target as before; only the stamp tells the two apart.
    restamped.stamp = copy.stamp + 1;
    DrawCommand unstamped = copy;
    unstamped.stamp = 0;
    std::vector<SDL_Rect> rects;
    FrameDamage::Between(ListOf({BACK, copy}), ListOf({BACK, restamped}), SCREEN, rects);
    EXPECT_TRUE(Covers(rects, 50, 50));
    // Both lists are identical, yet the copy must be redrawn: with stamp 0 nothing shows that the
    // texture's contents stayed the same.
    FrameDamage::Between(ListOf({BACK, unstamped}), ListOf({BACK, unstamped}), SCREEN, rects);
    EXPECT_TRUE(Covers(rects, 50, 50));
}

} // namespace

#endif

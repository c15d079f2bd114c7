/*
 * Checks the geometry of a line, which is held either as slope and intercept or as a vertical x,
 * and its text form. Most cases are rows of one table: each row computes a list of floats, which
 * one loop compares with the expected list. The helpers at the top flatten lines, points and
 * single values into such lists, and the layout of the dashed axis line is checked through the
 * same table. Two separate tests cover the refusal to cross parallel lines and the effect of the
 * global locale on the text.
 */
#include "game/layout/Line.h"

#include "game/layout/AxisLineEffect.h"

#include "engine/Exceptions.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <locale>
#include <string>
#include <vector>

namespace {

// A line as numbers: {1, x} when vertical, {0, m, c} otherwise.
std::vector<float> Shape(const Line& line) {
    // The two forms differ in length as well as in the leading flag, so a line of the wrong kind
    // already fails the size check. A vertical line has an infinite slope, which could not be
    // compared within a tolerance.
    if (line.IsVertical)
        return {1, line.XVertical};
    return {0, line.M(), line.C};
}

std::vector<float> Point(Vec2 p) {
    return {p.x, p.y};
}

// Also takes truth values, which convert to 1 or 0. This is how the table checks for infinite
// results without comparing them.
std::vector<float> Values(float value) {
    return {value};
}

// Reads the layout out as plain floats before the local world is destroyed. The 25 dashes run from
// -7.5 to 6.9, so they stand 14.4 / 24 = 0.6 apart, and a length of 0.3 leaves gaps of 0.3.
std::vector<float> DashLayout() {
    World world;
    auto effect = world.CreateObject("AxisLine").AddComponent<AxisLineEffect>();
    world.RunFrame(1.0f / 60);
    effect->Show();
    const auto& tiles = effect->Tiles();
    return {static_cast<float>(tiles.size()), tiles.front()->Object().LocalPosition().y,
            tiles.back()->Object().LocalPosition().y, tiles.front()->drawSize.x,
            tiles.front()->drawSize.y};
}

// The computation is held as a function so that it runs inside the test, where a failure is
// reported under the name of the row, and not while the table is being initialised.
struct GeometryCase {
    const char* what;
    std::function<std::vector<float>()> actual;
    std::vector<float> expected;
};

// Both roots must stay above the table. Variables of one source file are initialised from top to
// bottom, and the rows copy these values.
const float ROOT_2 = std::sqrt(2.0f);
const float HALF_ROOT_2 = ROOT_2 / 2;

// One row per construction, kept on one line each so the table reads as a table.
// clang-format off
const GeometryCase GEOMETRY_CASES[] = {
    {"direction (2, 1) through (1, 1)", [] { return Shape(Line({2, 1}, {1, 1})); }, {0, 0.5f, 0.5f}},
    {"that line passes through (3, 2)", [] { return Values(Line({2, 1}, {1, 1}).GetY(3)); }, {2}},
    {"direction without base passes through the origin", [] { return Shape(Line(Vec2{1, 3})); }, {0, 3, 0}},
    {"direction x below 0.00001 is vertical", [] { return Shape(Line({0.000001f, 1}, {3, 0})); }, {1, 3}},
    {"direction x of exactly 0.00001 is not vertical", [] { return Values(Line(Vec2{0.00001f, 1}).IsVertical); }, {0}},
    {"vertical M is +infinity", [] { return Values(std::isinf(Line(true, 2).M())); }, {1}},
    {"GetY of a vertical line is not finite", [] { return Values(std::isfinite(Line(true, 2).GetY(1))); }, {0}},
    {"GetX of a horizontal line is its intercept", [] { return Values(Line(0.0f, 3.0f).GetX(5)); }, {3}},
    {"GetX of a vertical line is its x", [] { return Values(Line(true, -4).GetX(5)); }, {-4}},
    {"GetX of y = 2x + 1 at 5", [] { return Values(Line(2.0f, 1.0f).GetX(5)); }, {2}},
    {"unit direction of slope 1", [] { return Point(Line(1.0f, 7.0f).NormalizedVec()); }, {HALF_ROOT_2, HALF_ROOT_2}},
    {"unit direction of a vertical line", [] { return Point(Line(true, 1).NormalizedVec()); }, {0, 1}},
    {"cross of y = x and y = -x + 2", [] { return Point(Line::GetCrossPoint(Line(1.0f, 0.0f), Line(-1.0f, 2.0f))); }, {1, 1}},
    {"cross of x = 2 and y = 3x", [] { return Point(Line::GetCrossPoint(Line(true, 2), Line(3.0f, 0.0f))); }, {2, 6}},
    {"cross of y = 3x and x = 2", [] { return Point(Line::GetCrossPoint(Line(3.0f, 0.0f), Line(true, 2))); }, {2, 6}},
    {"reflection of (0, 2) in y = x", [] { return Point(Line(1.0f, 0.0f).GetReflectPoint({0, 2})); }, {2, 0}},
    {"distance of (0, 2) to y = x", [] { return Values(Line(1.0f, 0.0f).GetDistanceToPoint({0, 2})); }, {ROOT_2}},
    {"foot of (0, 2) on y = x", [] { return Point(Line(1.0f, 0.0f).GetNearestDistancePoint({0, 2})); }, {1, 1}},
    {"foot of (5, 1) on x = 2", [] { return Point(Line(true, 2).GetNearestDistancePoint({5, 1})); }, {2, 1}},
    {"foot of (5, 1) on y = 0.000005x + 1", [] { return Point(Line(0.000005f, 1.0f).GetNearestDistancePoint({5, 1})); }, {5, 1.000025f}},
    {"perpendicular of y = 0.000005x + 1 through (4, 0)", [] { return Shape(Line(0.000005f, 1.0f).GetPerpendicularLine({4, 0})); }, {1, 4}},
    {"perpendicular of slope exactly 0.00001 is vertical", [] { return Shape(Line(0.00001f, 1.0f).GetPerpendicularLine({4, 0})); }, {1, 4}},
    {"perpendicular of slope 0.00002 is steep", [] { return Shape(Line(0.00002f, 1.0f).GetPerpendicularLine({4, 0})); }, {0, -50000, 200000}},
    {"perpendicular of y = 2x through (2, 1)", [] { return Shape(Line(2.0f, 0.0f).GetPerpendicularLine({2, 1})); }, {0, -0.5f, 2}},
    {"perpendicular of x = 1 through (4, 3)", [] { return Shape(Line(true, 1).GetPerpendicularLine({4, 3})); }, {0, 0, 3}},
    {"y = 1 rotated 90 degrees about the origin", [] { return Shape(Line(0.0f, 1.0f).GetRotateAroundLine({0, 0}, 90)); }, {1, -1}},
    {"y = 0 rotated 45 degrees about (0, -1)", [] { return Shape(Line(0.0f, 0.0f).GetRotateAroundLine({0, -1}, 45)); }, {0, 1, ROOT_2 - 1}},
    {"rotation about a point on the line", [] { return Shape(Line(2.0f, 1.0f).GetRotateAroundLine({1, 3}, 30)); }, {0, 0, 3}},
    {"y = 2x + 1 relative to (1, 1)", [] { return Shape(Line(2.0f, 1.0f).GetRelativeLine({1, 1})); }, {0, 2, 2}},
    {"x = 3 relative to (1, 1)", [] { return Shape(Line(true, 3).GetRelativeLine({1, 1})); }, {1, 2}},
    {"dashes: count, first y, last y, thickness, length", DashLayout, {25, -7.5f, 6.9f, 0.2f, 0.3f}},
};
// clang-format on

class GlobalLocale {
public:
    // Setting the global locale returns the one it replaces, which is kept and put back on
    // destruction, so a failing test does not leave its locale to the others.
    explicit GlobalLocale(const std::locale& locale) : _previous(std::locale::global(locale)) {}
    ~GlobalLocale() { std::locale::global(_previous); }

private:
    std::locale _previous;
};

// Changes the decimal sign alone. Grouping keeps its default of none, so no thousands separator
// appears.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

} // namespace

TEST(Line, ComputesEveryConstructionOfTheEdgeCaseTable) {
    // One row worked through: y = 0 lies 1 above the centre (0, -1). Turned by 45 degrees it has
    // slope 1 and is still 1 away from the centre, so it crosses the y axis sqrt(2) above it, at
    // sqrt(2) - 1.
    for (const auto& c : GEOMETRY_CASES) {
        const std::vector<float> actual = c.actual();
        ASSERT_EQ(actual.size(), c.expected.size()) << c.what;
        // The tolerance is absolute up to 1 and relative above it: 0.0001 for an expected 0.5, but
        // 5 for the slope of -50000, where float rounding is larger.
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], c.expected[i], 1e-4f * std::fmax(1.0f, std::fabs(c.expected[i])))
                << c.what << " [" << i << "]";
    }
}

TEST(Line, RefusesToCrossParallelLines) {
    EXPECT_THROW(Line::GetCrossPoint(Line(1.0f, 0.0f), Line(1.0f, 5.0f)),
                 InvalidOperationException);
    // Two vertical lines need their own check, as their infinite slopes are not told apart by the
    // usual difference.
    EXPECT_THROW(Line::GetCrossPoint(Line(true, 1), Line(true, 2)), InvalidOperationException);
}

TEST(Line, WritesSlopeFormIndependentlyOfTheLocaleAndVerticalFormInTheGlobalOne) {
    {
        // The braces end this guard before the next one starts, so each restores the locale that
        // it found.
        GlobalLocale classic(std::locale::classic());
        EXPECT_EQ(Line(0.5f, -2.0f).ToString(), "m:0.5 c:-2");
        // Default stream formatting would shorten this intercept to 1.23457e+06. The slope form
        // must write it out in full.
        EXPECT_EQ(Line(0.1f, 1234567.0f).ToString(), "m:0.1 c:1234567");
        EXPECT_EQ(Line(true, 3).ToString(), "X = 3");
        EXPECT_EQ(Line(true, -1.5f).ToString(), "X = -1.5");
    }
    // The locale takes ownership of the facet.
    GlobalLocale comma(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(Line(0.5f, -2.0f).ToString(), "m:0.5 c:-2");
    // The vertical form follows the global locale and shows a comma, while the slope form above
    // keeps its point under the same locale.
    EXPECT_EQ(Line(true, -1.5f).ToString(), "X = -1,5");
}

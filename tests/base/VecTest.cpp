/*
 * Exercises the value types Vec2, Vec3 and Rgba: arithmetic, length, interpolation and the
 * conversions between the two vectors. Many inputs give results that a float holds exactly, so
 * plain equality is enough for those.
 */
#include "base/Rgba.h"
#include "base/Vec2.h"
#include "base/Vec3.h"

#include <gtest/gtest.h>

TEST(Vec2, DoesArithmeticLengthAndDotProduct) {
    constexpr Vec2 a{3, 4};
    // Evaluated by the compiler, so the constructor, the product and the comparison must all stay
    // constexpr.
    static_assert(a * 2.0f == Vec2{6, 8});
    EXPECT_EQ(a + Vec2(1, -1), Vec2(4, 3));
    EXPECT_EQ(a - Vec2(1, -1), Vec2(2, 5));
    EXPECT_EQ(-a, Vec2(-3, -4));
    EXPECT_EQ(a / 2.0f, Vec2(1.5f, 2));
    EXPECT_FLOAT_EQ(a.Magnitude(), 5);
    EXPECT_FLOAT_EQ(Vec2::Dot(a, {-4, 3}), 0);
    EXPECT_FLOAT_EQ(Vec2::Distance({1, 1}, {4, 5}), 5);
}

TEST(Vec2, NormalizesToUnitLengthAndLeavesANullVectorAtZero) {
    const Vec2 n = Vec2{3, 4}.Normalized();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    // A null vector has length zero, and dividing by that would give NaN in each component.
    EXPECT_EQ(Vec2{}.Normalized(), Vec2{});
    EXPECT_EQ(Vec3{}.Normalized(), Vec3{});
}

TEST(Vec3, LerpsWithoutClampingTheParameter) {
    const Vec3 a{0, 0, 0};
    const Vec3 b{2, 4, -2};
    EXPECT_EQ(Vec3::Lerp(a, b, 0.5f), Vec3(1, 2, -1));
    // A parameter of 1.5 runs half the span past b, as in 0 + 1.5 * 2 = 3; the negative one below
    // runs back before the start.
    EXPECT_EQ(Vec3::Lerp(a, b, 1.5f), Vec3(3, 6, -3));
    EXPECT_EQ(Vec2::Lerp({0, 0}, {2, 4}, -0.5f), Vec2(-1, -2));
}

TEST(Vec3, ConvertsToAndFromVec2OnlyWhenAsked) {
    // An implicit conversion would let a Vec2 pass for a Vec3 unnoticed, with z filled in.
    static_assert(!std::is_convertible_v<Vec2, Vec3>);
    EXPECT_EQ(Vec3::FromVec2({1, 2}), Vec3(1, 2, 0));
    EXPECT_EQ(Vec3(Vec2{1, 2}, 5), Vec3(1, 2, 5));
    EXPECT_EQ(Vec3(1, 2, 3).ToVec2(), Vec2(1, 2));
    // 4 + 9 + 36 = 49, whose root is 7.
    EXPECT_FLOAT_EQ(Vec3(2, 3, 6).Magnitude(), 7);
}

TEST(Rgba, DefaultsToOpaqueWhiteAndLerpsEveryChannel) {
    EXPECT_EQ(Rgba{}, Rgba(1, 1, 1, 1));
    EXPECT_EQ(Rgba::Lerp({0, 0, 0, 0}, {1, 0.5f, 0.25f, 1}, 0.5f), Rgba(0.5f, 0.25f, 0.125f, 0.5f));
}

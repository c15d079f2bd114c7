/*
 * Covers the symbols drawn on piece blocks at two levels. The picture tests compare textures pixel
 * by pixel, so each symbol must be distinct, large enough and clear of the block's rim. The
 * component test watches the textures held by the shared sprites while the display setting
 * changes. A setting change reaches those sprites only while the object carrying the component is
 * active, and activating it applies the current setting.
 */
#include "game/shapes/PieceSymbols.h"

#include "engine/World.h"
#include "engine/render/Sprite.h"
#include "game/shapes/PieceSpriteFactory.h"
#include "game/shapes/PieceSprites.h"
#include "game/storage/DisplaySettings.h"
#include "game/storage/StoreFixture.h"

#include <set>
#include <vector>

namespace {

constexpr Rgba RED{0.94f, 0.27f, 0.33f, 1};

// Which pixels of a symbol texture differ from the plain block: the symbol's footprint.
std::vector<bool> Footprint(const Texture& plain, const Texture& marked) {
    // The mask runs row by row, so pixel (x, y) sits at index y * width + x, which the shape test
    // relies on.
    std::vector<bool> mask;
    for (int y = 0; y < plain.Height(); ++y)
        for (int x = 0; x < plain.Width(); ++x) {
            const Rgba a = plain.GetPixel(x, y), b = marked.GetPixel(x, y);
            // Sums the change over the three colour channels and ignores differences up to 0.05.
            // Alpha is left out here; the shape test compares it separately.
            mask.push_back(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.05f);
        }
    return mask;
}

TEST(PieceSymbolPictures, EverySymbolHasItsOwnShapeInsideTheBlockAndKeepsTheBlocksOutline) {
    const auto plain = PieceSpriteFactory::CreatePieceTexture(RED, std::nullopt);
    std::set<std::vector<bool>> footprints;
    for (int symbol = 0; symbol < PieceSpriteFactory::SYMBOL_COUNT; ++symbol) {
        const auto marked = PieceSpriteFactory::CreatePieceTexture(RED, symbol);
        const auto mask = Footprint(*plain, *marked);
        const int size = plain->Width();
        int marks = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Uses the width as the height too, so it needs square textures.
                const bool mark = mask[static_cast<size_t>(y * size + x)];
                marks += mark;
                // The outline and the bevel (the outer sixth) stay the block's own.
                const int edge = size / 6;
                // Integer division rounds the rim down: a width of 64 would give 10, leaving x and
                // y from 10 to 53 for the symbol.
                if (x < edge || x >= size - edge || y < edge || y >= size - edge) {
                    EXPECT_FALSE(mark) << "symbol " << symbol << " at " << x << ", " << y;
                }
                EXPECT_EQ(marked->GetPixel(x, y).a, plain->GetPixel(x, y).a);
            }
        // The symbol must cover more than a twentieth of the block, so an almost invisible mark
        // fails.
        EXPECT_GT(marks, size * size / 20) << "symbol " << symbol;
        footprints.insert(mask);
    }
    // The set drops equal masks, so two symbols with the same footprint would make it smaller than
    // the symbol count.
    EXPECT_EQ(footprints.size(), static_cast<size_t>(PieceSpriteFactory::SYMBOL_COUNT));
    // Indices wrap around, so any number of colours gets a symbol.
    EXPECT_EQ(Footprint(*plain, *PieceSpriteFactory::CreatePieceTexture(RED, 1)),
              Footprint(*plain, *PieceSpriteFactory::CreatePieceTexture(
                                    RED, 1 + PieceSpriteFactory::SYMBOL_COUNT)));
}

class PieceSymbolsTest : public StoreFixture {
protected:
    void TearDown() override {
        // The sprites are shared beyond this fixture, so symbols left showing would carry over
        // into later tests.
        sprites->ShowSymbols(PieceSprites::Symbols::Hidden);
        StoreFixture::TearDown();
    }
    // Returns the texture pointers, so comparing two results tells whether the very same pictures
    // are in use, not whether they look alike.
    std::vector<std::shared_ptr<Texture>> Pictures() const {
        std::vector<std::shared_ptr<Texture>> pictures;
        for (const auto& sprite : *sprites)
            pictures.push_back(sprite->texture);
        return pictures;
    }

    World world;
    std::shared_ptr<const PieceSprites> sprites = PieceSprites::DEFAULT();
};

TEST_F(PieceSymbolsTest, TheSharedSpritesSwitchPicturesWithTheSettingWhileTheComponentRuns) {
    const auto plain = Pictures();
    GameObject& object = world.CreateObject("Board");
    object.AddComponent<PieceSymbols>();
    EXPECT_EQ(Pictures(), plain);

    DisplaySettings::SetColorSymbols(true);
    const auto marked = Pictures();
    ASSERT_EQ(marked.size(), plain.size());
    for (size_t i = 0; i < marked.size(); ++i)
        EXPECT_NE(marked[i], plain[i]) << "colour " << i;
    EXPECT_EQ(sprites->ShownSymbols(), PieceSprites::Symbols::Shown);

    DisplaySettings::SetColorSymbols(false);
    EXPECT_EQ(Pictures(), plain);

    // Switched on while no scene shows pieces, the next scene shows them from the start.
    object.SetActive(false);
    DisplaySettings::SetColorSymbols(true);
    EXPECT_EQ(Pictures(), plain);
    object.SetActive(true);
    // Equal pointers here mean that the symbol pictures shown earlier are used again.
    EXPECT_EQ(Pictures(), marked);
}

} // namespace

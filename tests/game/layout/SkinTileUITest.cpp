/*
 * Exercises SkinTileUI on a small hand-built object tree: a tile object with two marker children
 * and an icon image. A test hands the tile a view model or a selection state, then reads the
 * result from the children, since the markers' active flags and the image's sprite are what the
 * tile changes. No frame is run, so these effects must happen inside the calls themselves.
 */
#include "game/layout/SkinTileUI.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Image.h"

#include <gtest/gtest.h>

namespace {

class SkinTileUITest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        GameObject& object = world.CreateObject("SkinTile");
        selected = Handle<GameObject>(&world.CreateObject("Selected", &object));
        locked = Handle<GameObject>(&world.CreateObject("Locked", &object));
        image = world.CreateObject("Icon", &object).AddComponent<Image>();
        // Both markers start inactive, so a marker found active later was switched on by the tile.
        selected->SetActive(false);
        locked->SetActive(false);
        tile = object.AddComponent<SkinTileUI>(selected, locked, image);
    }

    static PlayerSkin Skin(std::string id) {
        PlayerSkin skin;
        skin.id = std::move(id);
        skin.icon = Sprite::Create(std::make_shared<Texture>(4, 4), 100);
        skin.lockDetails = {LockDetails::Type::PlayCount, 10};
        return skin;
    }

    World world;
    Handle<GameObject> selected;
    Handle<GameObject> locked;
    Handle<Image> image;
    Handle<SkinTileUI> tile;
};

TEST_F(SkinTileUITest, ShowsTheIconAndTheLockedMarkerOfTheModel) {
    const PlayerSkin skin = Skin("gold");
    tile->SetMViewModel({skin, true});
    EXPECT_EQ(image->sprite, skin.icon);
    EXPECT_TRUE(locked->ActiveSelf());
    EXPECT_EQ(tile->MViewModel().Skin.id, "gold");

    // A second model on the same tile must switch the marker off again, not just leave it as it
    // was.
    tile->SetMViewModel({Skin("silver"), false});
    EXPECT_FALSE(locked->ActiveSelf());
}

TEST_F(SkinTileUITest, TogglesTheSelectionMarkerWithoutTouchingTheLockedMarker) {
    tile->SetMViewModel({Skin("gold"), true});

    tile->SetSelected(true);
    EXPECT_TRUE(tile->Selected());
    EXPECT_TRUE(selected->ActiveSelf());
    tile->SetSelected(false);
    EXPECT_FALSE(tile->Selected());

    EXPECT_TRUE(locked->ActiveSelf());
}

TEST_F(SkinTileUITest, RaisesClickedWithItself) {
    // The first click has no subscriber and must simply pass; the second must deliver the tile's
    // own handle.
    tile->OnClicked();
    Handle<SkinTileUI> clicked;
    tile->Clicked.Subscribe([&](Handle<SkinTileUI> which) { clicked = which; });
    tile->OnClicked();
    EXPECT_EQ(clicked, tile);
}

} // namespace

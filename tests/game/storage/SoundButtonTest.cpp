#include "game/storage/SoundButton.h"

#include "StoreFixture.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "game/storage/AudioManager.h"

#include <vector>

#include <memory>
#include <string>

namespace {

class SoundButtonTest : public StoreFixture {
protected:
    Handle<Button> MakeSoundButton(const std::string& name) {
        GameObject& object = world.CreateObject(name);
        object.AddComponent<Image>();
        auto button = object.AddComponent<Button>();
        object.AddComponent<SoundButton>(std::array<std::shared_ptr<Sprite>, 2>{on, off});
        return button;
    }
    static std::shared_ptr<Sprite> Shown(const Handle<Button>& button) {
        return button->TargetImage()->sprite;
    }

    World world;
    std::shared_ptr<Sprite> on =
        Sprite::Create(std::make_shared<Texture>(4, 4), 100, {0.5f, 0.5f}, "on");
    std::shared_ptr<Sprite> off =
        Sprite::Create(std::make_shared<Texture>(4, 4), 100, {0.5f, 0.5f}, "off");
};

TEST_F(SoundButtonTest, FreshInstallShowsSoundOn) {
    EXPECT_EQ(Shown(MakeSoundButton("SoundButton")), on);
}

TEST_F(SoundButtonTest, ClickStoresTheFlippedSwitchAndEveryEnabledButtonFollows) {
    auto first = MakeSoundButton("SoundButton");
    auto second = MakeSoundButton("OtherSoundButton");
    first->Click();
    EXPECT_EQ(store.GetInt("IsSoundEnable", -1), 0);
    EXPECT_EQ(Shown(first), off);
    EXPECT_EQ(Shown(second), off);
    second->Click();
    EXPECT_EQ(store.GetInt("IsSoundEnable", -1), 1);
    EXPECT_EQ(Shown(first), on);
}

TEST_F(SoundButtonTest, ButtonSwitchedOnAgainShowsTheStateItMissed) {
    auto button = MakeSoundButton("SoundButton");
    button->Object().SetActive(false);
    AudioManager::SetIsSoundEnable(false);
    EXPECT_EQ(Shown(button), on);
    button->Object().SetActive(true);
    EXPECT_EQ(Shown(button), off);
}

TEST_F(SoundButtonTest, DestroyedButtonNoLongerListens) {
    auto button = MakeSoundButton("SoundButton");
    world.DestroyImmediate(button->Object());
    world.RunFrame(1.0f / 60);
    AudioManager::SetIsSoundEnable(false);
    EXPECT_FALSE(AudioManager::SoundStateChanged.HasSubscribers());
}

} // namespace

TEST_F(SoundButtonTest, AClickWhoseWriteIsRefusedStillSwitchesEverythingTogether) {
    KeyValueStore full(std::make_unique<RefusingPersistence>());
    KeyValueStore::SetCurrent(&full);
    auto button = MakeSoundButton("SoundButton");
    std::vector<bool> raised;
    const auto id =
        AudioManager::SoundStateChanged.Subscribe([&](bool value) { raised.push_back(value); });
    AudioSource::ClearPlayed();

    button->Click();
    full.Commit();
    AudioManager::PlayEffect(std::make_shared<AudioClip>("drop", std::vector<int16_t>(64), 44100));
    EXPECT_FALSE(AudioManager::IsSoundEnable());
    EXPECT_EQ(raised, (std::vector<bool>{false}));
    EXPECT_EQ(Shown(button), off);
    EXPECT_TRUE(AudioSource::Played().empty());
    EXPECT_TRUE(Log::Contains("[store] cannot write key 'IsSoundEnable': disk full; the session "
                              "keeps the change and tries again later"));
    AudioManager::SoundStateChanged.Unsubscribe(id);
    KeyValueStore::SetCurrent(&store);
}

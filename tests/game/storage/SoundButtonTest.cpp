/*
 * Runs the same tests over the sound and the haptics button, then one more for sound alone. A
 * small struct per switch supplies the button type, the store key, the setter and a probe for
 * listeners, and the typed fixture builds buttons from it. A click flips the stored value, the
 * change event carries it to the enabled buttons, and the tests compare the sprite shown with the
 * fixture's on and off sprites.
 */
#include "game/storage/SoundButton.h"

#include "StoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "game/storage/AudioManager.h"
#include "game/storage/Haptics.h"
#include "game/storage/HapticsButton.h"

#include <vector>

#include <memory>
#include <string>
#include <vector>

namespace {

// The two stored switches on buttons: sound and haptics behave alike.
struct Sound {
    using ButtonType = SoundButton;
    static constexpr const char* KEY = "IsSoundEnable";
    static void Set(bool value) { AudioManager::SetIsSoundEnable(value); }
    // Lets a test see whether a destroyed button has left its subscription behind.
    static bool Listened() { return AudioManager::SoundStateChanged.HasSubscribers(); }
};
struct Vibration {
    using ButtonType = HapticsButton;
    static constexpr const char* KEY = "IsHapticsEnable";
    static void Set(bool value) { Haptics::SetIsHapticsEnable(value); }
    static bool Listened() { return Haptics::HapticsStateChanged.HasSubscribers(); }
};

template <class Switch> class SwitchButtonTest : public StoreFixture {
protected:
    // The image and the button are added before the switch component, so both are present on the
    // object when it is attached. The sprite pair is ordered on first, then off.
    Handle<Button> MakeButton(const std::string& name) {
        GameObject& object = world.CreateObject(name);
        object.AddComponent<Image>();
        auto button = object.AddComponent<Button>();
        object.AddComponent<typename Switch::ButtonType>(
            std::array<std::shared_ptr<Sprite>, 2>{on, off});
        return button;
    }
    // Sprites are compared as shared pointers, so a match means the very same sprite object, not
    // one that looks alike.
    static std::shared_ptr<Sprite> Shown(const Handle<Button>& button) {
        return button->TargetImage()->sprite;
    }

    // Belongs to the derived fixture, so it is destroyed after TearDown has cleared the current
    // store but before the store itself goes.
    World world;
    std::shared_ptr<Sprite> on =
        Sprite::Create(std::make_shared<Texture>(4, 4), 100, {0.5f, 0.5f}, "on");
    std::shared_ptr<Sprite> off =
        Sprite::Create(std::make_shared<Texture>(4, 4), 100, {0.5f, 0.5f}, "off");
};

using Switches = ::testing::Types<Sound, Vibration>;
TYPED_TEST_SUITE(SwitchButtonTest, Switches);

TYPED_TEST(SwitchButtonTest, FreshInstallShowsTheSwitchOn) {
    // The base class depends on the template parameter, so its members have to be reached through
    // this.
    EXPECT_EQ(this->Shown(this->MakeButton("Switch")), this->on);
}

TYPED_TEST(SwitchButtonTest, ClickStoresTheFlippedSwitchAndEveryEnabledButtonFollows) {
    auto first = this->MakeButton("Switch");
    auto second = this->MakeButton("OtherSwitch");
    first->Click();
    // A fresh switch is on, so the first click stores 0 and the second 1. The default of -1 would
    // show that nothing was stored.
    EXPECT_EQ(this->store.GetInt(TypeParam::KEY, -1), 0);
    EXPECT_EQ(this->Shown(first), this->off);
    EXPECT_EQ(this->Shown(second), this->off);
    second->Click();
    EXPECT_EQ(this->store.GetInt(TypeParam::KEY, -1), 1);
    EXPECT_EQ(this->Shown(first), this->on);
}

TYPED_TEST(SwitchButtonTest, ButtonSwitchedOnAgainShowsTheStateItMissed) {
    auto button = this->MakeButton("Switch");
    button->Object().SetActive(false);
    TypeParam::Set(false);
    // An inactive button does not follow the change; it catches up when it is activated below.
    EXPECT_EQ(this->Shown(button), this->on);
    button->Object().SetActive(true);
    EXPECT_EQ(this->Shown(button), this->off);
}

TYPED_TEST(SwitchButtonTest, DestroyedButtonNoLongerListens) {
    auto button = this->MakeButton("Switch");
    this->world.DestroyImmediate(button->Object());
    this->world.RunFrame(1.0f / 60);
    // Raises the event once more with the button gone, before the subscriber list is checked.
    TypeParam::Set(false);
    EXPECT_FALSE(TypeParam::Listened());
}

// The sound switch alone: a refused write mutes the game all the same.
using SoundButtonTest = SwitchButtonTest<Sound>;

TEST_F(SoundButtonTest, AClickWhoseWriteIsRefusedStillSwitchesEverythingTogether) {
    KeyValueStore full(std::make_unique<RefusingPersistence>());
    // Must come before the button is made and clicked, so that both work on the refusing store.
    KeyValueStore::SetCurrent(&full);
    auto button = MakeButton("SoundButton");
    std::vector<bool> raised;
    const auto id =
        AudioManager::SoundStateChanged.Subscribe([&](bool value) { raised.push_back(value); });
    // Drops sounds recorded earlier, so the empty list below speaks for this click and effect
    // alone.
    AudioSource::ClearPlayed();

    button->Click();
    // Forces the write now, so the refusal is logged before the expectations run.
    full.Commit();
    AudioManager::PlayEffect(std::make_shared<AudioClip>("drop", std::vector<int16_t>(64), 44100));
    EXPECT_FALSE(AudioManager::IsSoundEnable());
    EXPECT_EQ(raised, (std::vector<bool>{false}));
    EXPECT_EQ(Shown(button), off);
    EXPECT_TRUE(AudioSource::Played().empty());
    EXPECT_TRUE(Log::Contains("[store] cannot write key 'IsSoundEnable': disk full; the session "
                              "keeps the change and tries again later"));
    // The listener refers to a local vector and the current store is a local too, so both are
    // detached before the function ends.
    AudioManager::SoundStateChanged.Unsubscribe(id);
    KeyValueStore::SetCurrent(&store);
}

} // namespace

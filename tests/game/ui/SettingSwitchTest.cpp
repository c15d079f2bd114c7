/*
 * Checks one switch component against the four stored settings it can be bound to. A table gives
 * each setting's key and starting value, and the parameterized tests run once per row, while the
 * tests of a missing sprite and a refused write use sound alone. A click writes the flipped value,
 * the setting's change event updates the enabled switches, and the sprite on the button's image
 * shows the result.
 */
#include "game/ui/SettingSwitch.h"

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
#include "game/storage/StoreFixture.h"
#include "game/storage/StoredSwitch.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Every stored setting the game puts on a switch, with its key and its value on a fresh install.
struct SettingCase {
    std::string name;
    // A function, not a finished object: the setting is obtained when a test calls it, so the
    // table needs none during static initialization.
    StoredSwitch (*setting)();
    const char* key;
    bool fresh;
};

// Two settings start on and two start off, so the shared tests go through both directions of a
// flip.
const SettingCase SETTINGS[] = {
    {"Sound", &StoredSwitch::Sound, "IsSoundEnable", true},
    {"Haptics", &StoredSwitch::Haptics, "IsHapticsEnable", true},
    {"ColorSymbols", &StoredSwitch::ColorSymbols, "COLOR_SYMBOLS", false},
    {"ReduceMotion", &StoredSwitch::ReduceMotion, "REDUCE_MOTION", false},
};

class SettingSwitchTest : public StoreFixture {
protected:
    // The image and the button are in place before the switch is attached to the same object.
    // Sprites are passed on first, then off.
    Handle<Button> MakeSwitch(const std::string& name, StoredSwitch setting) {
        GameObject& object = world.CreateObject(name);
        object.AddComponent<Image>();
        auto button = object.AddComponent<Button>();
        object.AddComponent<SettingSwitch>(setting, std::array{on, off});
        return button;
    }
    std::shared_ptr<Sprite> SpriteFor(bool isOn) const { return isOn ? on : off; }
    static std::shared_ptr<Sprite> Shown(const Handle<Button>& button) {
        return button->TargetImage()->sprite;
    }

    World world;
    std::shared_ptr<Sprite> on =
        Sprite::Create(std::make_shared<Texture>(4, 4), 100, {0.5f, 0.5f}, "on");
    std::shared_ptr<Sprite> off =
        Sprite::Create(std::make_shared<Texture>(4, 4), 100, {0.5f, 0.5f}, "off");
};

class EverySettingSwitchTest : public SettingSwitchTest,
                               public ::testing::WithParamInterface<SettingCase> {
protected:
    // Hides the two-argument version of the base class, which is why the call below has to name
    // that class.
    Handle<Button> MakeSwitch(const std::string& name) {
        return SettingSwitchTest::MakeSwitch(name, GetParam().setting());
    }
    // Writes through the setting itself and bypasses the switches, as a change made elsewhere in
    // the game would.
    void Set(bool value) const { GetParam().setting().write(value); }
};

TEST_P(EverySettingSwitchTest, FreshInstallShowsTheSettingsDefault) {
    EXPECT_EQ(Shown(MakeSwitch("Switch")), SpriteFor(GetParam().fresh));
}

TEST_P(EverySettingSwitchTest, ClickStoresTheFlippedSettingAndEveryEnabledSwitchFollows) {
    const bool fresh = GetParam().fresh;
    auto first = MakeSwitch("Switch");
    auto second = MakeSwitch("OtherSwitch");
    first->Click();
    // For sound, which starts on, the first click stores 0 and the second 1; for color symbols it
    // is the reverse. A result of -1 would mean that nothing was stored.
    EXPECT_EQ(store.GetInt(GetParam().key, -1), fresh ? 0 : 1);
    EXPECT_EQ(Shown(first), SpriteFor(!fresh));
    EXPECT_EQ(Shown(second), SpriteFor(!fresh));
    second->Click();
    EXPECT_EQ(store.GetInt(GetParam().key, -1), fresh ? 1 : 0);
    EXPECT_EQ(Shown(first), SpriteFor(fresh));
}

TEST_P(EverySettingSwitchTest, SwitchShownAgainShowsTheStateItMissed) {
    const bool fresh = GetParam().fresh;
    auto button = MakeSwitch("Switch");
    button->Object().SetActive(false);
    Set(!fresh);
    // While inactive the switch keeps its old sprite, and it reads the setting again when it is
    // activated.
    EXPECT_EQ(Shown(button), SpriteFor(fresh));
    button->Object().SetActive(true);
    EXPECT_EQ(Shown(button), SpriteFor(!fresh));
}

TEST_P(EverySettingSwitchTest, DestroyedSwitchNoLongerListens) {
    auto button = MakeSwitch("Switch");
    world.DestroyImmediate(button->Object());
    world.RunFrame(1.0f / 60);
    // Changes the value after the switch is gone, so the event is raised without it.
    Set(!GetParam().fresh);
    EXPECT_FALSE(GetParam().setting().changed->HasSubscribers());
}

// The row's name becomes the last part of the test name, as in
// FreshInstallShowsTheSettingsDefault/Sound. GoogleTest needs these names to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Settings, EverySettingSwitchTest, ::testing::ValuesIn(SETTINGS),
                         [](const auto& testCase) { return testCase.param.name; });

TEST_F(SettingSwitchTest, ASwitchLackingASpriteSaysSoAndKeepsItsPicture) {
    GameObject& object = world.CreateObject("BareSwitch");
    object.AddComponent<Image>();
    auto button = object.AddComponent<Button>();
    // Sound starts on, so the gap shows up with the click that turns it off: the image keeps the
    // on sprite and the log names the object.
    object.AddComponent<SettingSwitch>(StoredSwitch::Sound(),
                                       std::array<std::shared_ptr<Sprite>, 2>{on, nullptr});
    button->Click();
    EXPECT_EQ(Shown(button), on);
    EXPECT_TRUE(Log::Contains("[ui] the switch on BareSwitch lacks the sprite for off"));
}

// The sound switch alone: a refused write mutes the game all the same.
TEST_F(SettingSwitchTest, ASoundClickWhoseWriteIsRefusedStillSwitchesEverythingTogether) {
    KeyValueStore full(std::make_unique<RefusingPersistence>());
    // Made current before the switch exists, so the click and the sound check both use the
    // refusing store.
    KeyValueStore::SetCurrent(&full);
    auto button = MakeSwitch("SoundButton", StoredSwitch::Sound());
    std::vector<bool> raised;
    const auto id =
        AudioManager::SoundStateChanged.Subscribe([&](bool value) { raised.push_back(value); });
    AudioSource::ClearPlayed();

    button->Click();
    // Makes the store attempt its write here, which puts the refusal in the log before it is
    // looked for.
    full.Commit();
    // Asks for an effect after the click; the empty list of played sounds shows that muting took
    // hold although nothing was saved.
    AudioManager::PlayEffect(std::make_shared<AudioClip>("drop", std::vector<int16_t>(64), 44100));
    EXPECT_FALSE(AudioManager::IsSoundEnable());
    EXPECT_EQ(raised, (std::vector<bool>{false}));
    EXPECT_EQ(Shown(button), off);
    EXPECT_TRUE(AudioSource::Played().empty());
    EXPECT_TRUE(Log::Contains("[store] cannot write key 'IsSoundEnable': disk full; the session "
                              "keeps the change and tries again later"));
    AudioManager::SoundStateChanged.Unsubscribe(id);
    // The refusing store is local to this test, so it must stop being current before it is
    // destroyed.
    KeyValueStore::SetCurrent(&store);
}

} // namespace

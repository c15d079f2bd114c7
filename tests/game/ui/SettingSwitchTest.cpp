#include "game/ui/SettingSwitch.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "game/storage/DisplaySettings.h"

#include "game/storage/StoreFixture.h"

namespace {

class SettingSwitchTest : public StoreFixture {
protected:
    Handle<Button> MakeSwitch(const std::string& name) {
        GameObject& object = world.CreateObject(name);
        object.AddComponent<Image>();
        auto button = object.AddComponent<Button>();
        labels.push_back(world.CreateObject(name + "Label", &object).AddComponent<Text>("", 20));
        object.AddComponent<SettingSwitch>(SettingSwitch::Setting{
            "Symbols", &DisplaySettings::ColorSymbols, &DisplaySettings::SetColorSymbols,
            &DisplaySettings::ColorSymbolsChanged});
        return button;
    }

    World world;
    std::vector<Handle<Text>> labels;
};

TEST_F(SettingSwitchTest, AClickFlipsTheSettingAndEverySwitchOnItReadsTheNewState) {
    auto first = MakeSwitch("First");
    auto second = MakeSwitch("Second");
    EXPECT_EQ(labels[0]->GetText(), "Symbols: Off");
    first->Click();
    EXPECT_TRUE(DisplaySettings::ColorSymbols());
    EXPECT_EQ(labels[0]->GetText(), "Symbols: On");
    EXPECT_EQ(labels[1]->GetText(), "Symbols: On");
    second->Click();
    EXPECT_FALSE(DisplaySettings::ColorSymbols());
    EXPECT_EQ(labels[0]->GetText(), "Symbols: Off");
}

TEST_F(SettingSwitchTest, AHiddenSwitchShowsTheStateItFindsWhenShownAgain) {
    auto button = MakeSwitch("Switch");
    button->Object().SetActive(false);
    DisplaySettings::SetColorSymbols(true);
    EXPECT_EQ(labels[0]->GetText(), "Symbols: Off");
    button->Object().SetActive(true);
    EXPECT_EQ(labels[0]->GetText(), "Symbols: On");
}

} // namespace

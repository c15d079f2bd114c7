/*
 * Lets a driver script press buttons and read the UI by object name. Extend registers one command
 * and four state fields, whose lambdas look the widgets up afresh on each call, so they follow
 * scene changes. The driver is captured by reference and must outlive them.
 */
#include "app/UIDriver.h"

#include "app/Driver.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/KeyboardFocus.h"
#include "engine/widgets/Text.h"
#include "game/ui/ShowHidable.h"

namespace {

// Names need not be unique: the first interactable match wins, and a disabled namesake is passed
// over. The handle is empty when nothing matches.
Handle<Button> FindClickable(World& world, const std::string& name) {
    for (Button* button : world.ComponentsOfType<Button>())
        if (button->Object().Name() == name && button->IsInteractable())
            return Handle<Button>(button);
    return {};
}

} // namespace

void UIDriver::Extend(Driver& driver) {
    driver.AddCommand("click", [&driver](const std::vector<std::string>& args, std::string& error) {
        if (args.size() != 1) {
            error = "click takes the NAME of a button";
            return false;
        }
        Runtime& runtime = driver.GetRuntime();
        Handle<Button> button = FindClickable(runtime.GetWorld(), args[0]);
        if (!button) {
            error = "no active, interactable button named " + args[0];
            return false;
        }
        button->Click();
        // One step runs after the click, so the next command sees its effect.
        runtime.Step();
        return true;
    });

    driver.AddStateField("panels", [&driver] {
        Driver::Json panels = Driver::Json::object();
        // Passing false includes panels on inactive objects, so hidden ones are reported with
        // their state too.
        for (ShowHidable* panel :
             driver.GetRuntime().GetWorld().ComponentsOfType<ShowHidable>(false))
            panels[panel->Object().Name()] = ShowStateName(panel->CurrentShowState());
        return panels;
    });
    driver.AddStateField("buttons", [&driver] {
        Driver::Json buttons = Driver::Json::array();
        for (Button* button : driver.GetRuntime().GetWorld().ComponentsOfType<Button>())
            if (button->IsInteractable())
                buttons.push_back(button->Object().Name());
        return buttons;
    });
    driver.AddStateField("focus", [] {
        Handle<KeyboardFocus> focus = KeyboardFocus::Current();
        // No focus component and no focused button both end up as null.
        Handle<Button> button = focus ? focus->Focused() : nullptr;
        return button ? Driver::Json(button->Object().Name()) : Driver::Json(nullptr);
    });
    // Labels without a name are skipped. When two share a name, the later one's text replaces the
    // earlier one's.
    driver.AddStateField("texts", [&driver] {
        Driver::Json texts = Driver::Json::object();
        for (Text* text : driver.GetRuntime().GetWorld().ComponentsOfType<Text>())
            if (!text->Object().Name().empty())
                texts[text->Object().Name()] = text->GetText();
        return texts;
    });
}

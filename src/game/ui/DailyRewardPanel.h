#pragma once

#include "engine/Handle.h"
#include "game/ui/ShowHidable.h"

class Button;
class Text;

// The daily-reward dialog: present in the shared dialogs, shown by nothing yet.
class DailyRewardPanel : public ShowHidable {
public:
    DailyRewardPanel(Handle<Button> collectBtn, Handle<Button> doubleBtn, Handle<Text> coinsTxt)
        : _collectBtn(collectBtn), _doubleBtn(doubleBtn), _coinsTxt(coinsTxt) {}

private:
    Handle<Button> _collectBtn;
    Handle<Button> _doubleBtn;
    Handle<Text> _coinsTxt;
};

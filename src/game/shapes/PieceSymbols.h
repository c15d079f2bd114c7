#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

// Keeps the piece pictures in step with the player's colour-symbol setting
// (DisplaySettings::ColorSymbols) while the scene that holds it runs.
class PieceSymbols : public Component {
protected:
    // Each time enabled: shows the setting's state and follows its changes.
    void OnEnable() override;
    // Each time disabled: stops following the setting; the pictures stay as they are.
    void OnDisable() override;

private:
    static void Show(bool shown);

    Event<bool>::SubscriptionId _listener = 0;
};

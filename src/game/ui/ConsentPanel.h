#pragma once

#include "engine/Handle.h"
#include "game/ui/ShowHidable.h"

class Button;

// The first-run question whether ads may be personalised. Either answer is stored, which is
// what lets the splash go on.
class ConsentPanel : public ShowHidable {
public:
    explicit ConsentPanel(Handle<Button> policyBtn) : _policyBtn(policyBtn) {}

    // The answer handlers do nothing while the panel is hiding, so a second tap during the
    // hide cannot overwrite the first answer.
    void OnClickYes();
    void OnClickNo();
    // Opens the privacy policy; the panel stays open.
    void OnClickPrivacy();

protected:
    // When created: the policy button is offered only when the settings enable it.
    void Awake() override;

private:
    void Answer(bool consent);

    Handle<Button> _policyBtn;
};

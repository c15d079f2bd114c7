/*
 * Keeps a fixed set of button slots and refits it to each model. SetMViewModel writes the texts
 * and wires a listener per used slot; a click goes to OnClickButton, which hides the dialog and
 * runs the action. ShowAsConfirmation builds a two-button model and sends it through the same
 * path.
 */
#include "game/ui/PopUpPanel.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"

// The ids are sized from the member, as the parameter has been moved from, so _buttons must stay
// declared before _listenerIds. An id of 0 stands for no listener yet.
PopUpPanel::PopUpPanel(Handle<Text> titleTxt, Handle<Text> messageTxt,
                       std::vector<Handle<::Button>> buttons)
    : _titleTxt(titleTxt), _messageTxt(messageTxt), _buttons(std::move(buttons)),
      _listenerIds(_buttons.size(), 0) {}

void PopUpPanel::SetMViewModel(ViewModel value) {
    if (_titleTxt)
        _titleTxt->SetText(value.Title);
    if (_messageTxt)
        _messageTxt->SetText(value.Message);
    for (size_t i = 0; i < _buttons.size(); ++i) {
        Handle<::Button> button = _buttons[i];
        if (!button)
            continue;
        // With three slots and two buttons, the slot at index 2 is hidden; its old listener stays
        // until the slot is filled again.
        if (i >= value.Buttons.size()) {
            button->Object().SetActive(false);
            continue;
        }
        button->Object().SetActive(true);
        if (_listenerIds[i] != 0)
            button->onClick.RemoveListener(_listenerIds[i]);
        Action action = value.Buttons[i].action;
        // The slot's button may outlive the dialog.
        Handle<PopUpPanel> self(this);
        _listenerIds[i] = button->onClick.AddListener([self, action] {
            if (self)
                self->OnClickButton(action);
        });
        if (auto label = button->Object().GetComponentInChildren<Text>(true))
            label->SetText(value.Buttons[i].title);
    }
    // Moved last, because the loop above still reads the model.
    _mViewModel = std::move(value);
}

void PopUpPanel::OnClickButton(Action action) {
    if (CurrentShowState() == ShowState::HideAnimation)
        return;
    Hide(true, nullptr);
    if (action)
        action();
}

void PopUpPanel::ShowAsConfirmation(const std::string& title, const std::string& message,
                                    std::function<void(bool)> onResulted) {
    // Checked first, so the dialog on screen keeps its texts and answers.
    if (Showing())
        throw InvalidOperationException("The pop-up is already shown");
    ViewModel model;
    model.Title = title;
    model.Message = message;
    model.Buttons.push_back({"No", [onResulted] {
                                 if (onResulted)
                                     onResulted(false);
                             }});
    model.Buttons.push_back({"Yes", [onResulted] {
                                 if (onResulted)
                                     onResulted(true);
                             }});
    SetMViewModel(std::move(model));
    Show(true, nullptr);
}

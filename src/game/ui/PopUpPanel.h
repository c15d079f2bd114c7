#pragma once

#include "engine/Handle.h"
#include "game/ui/ShowHidable.h"

#include <functional>
#include <string>
#include <vector>

class Button;
class Text;

// A generic dialog: a title, a message and up to as many buttons as it has slots.
class PopUpPanel : public ShowHidable {
public:
    using Action = std::function<void()>;

    struct ViewModel {
        struct Button {
            std::string title;
            Action action;
        };
        std::string Title;
        std::string Message;
        std::vector<Button> Buttons;
    };

    PopUpPanel(Handle<Text> titleTxt, Handle<Text> messageTxt,
               std::vector<Handle<::Button>> buttons);

    const ViewModel& MViewModel() const { return _mViewModel; }
    // Fills the texts and the button slots; a slot beyond the model's buttons is hidden. Each
    // slot keeps only the listener of the last write, which hides the dialog and then runs the
    // button's action, and does nothing while the dialog is hiding.
    void SetMViewModel(ViewModel value);

    // Hides the dialog and runs the action; nothing while the dialog is hiding.
    void OnClickButton(Action action);
    // Two buttons, "No" then "Yes", answering false and true. Rejected as an invalid operation,
    // with nothing changed, while the dialog is already up.
    void ShowAsConfirmation(const std::string& title, const std::string& message,
                            std::function<void(bool)> onResulted);

private:
    Handle<Text> _titleTxt;
    Handle<Text> _messageTxt;
    std::vector<Handle<::Button>> _buttons;
    ViewModel _mViewModel;
    // The listener each write added to each slot, so the next write can remove exactly it.
    std::vector<int> _listenerIds;
};

#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "game/layout/PlayerSkin.h"

class Image;

// One tile of a skins list: shows a skin's icon, a locked marker and a selection marker.
// Which skins exist and which are locked is up to whoever fills the view model.
class SkinTileUI : public Component {
public:
    struct ViewModel {
        PlayerSkin Skin;
        bool Locked = false;
    };

    Event<Handle<SkinTileUI>> Clicked;

    SkinTileUI() = default;
    SkinTileUI(Handle<GameObject> selectedEffectGO, Handle<GameObject> lockedEffectGO,
               Handle<Image> img);

    const ViewModel& MViewModel() const { return _mViewModel; }
    // Shows the skin's icon and the locked marker exactly when the model is locked.
    void SetMViewModel(ViewModel value);
    // The selection marker's own active flag.
    bool Selected() const;
    void SetSelected(bool value);
    // Bound to the tile's button: raises Clicked with this tile.
    void OnClicked();

private:
    Handle<GameObject> _selectedEffectGO;
    Handle<GameObject> _lockedEffectGO;
    Handle<Image> _img;
    ViewModel _mViewModel;
};

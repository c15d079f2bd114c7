/*
 * Pushes a view model's icon and lock state into the tile's own parts and reports clicks with the
 * tile as the argument; selection is kept solely in the marker's active flag, which OnClicked
 * itself does not change.
 */
#include "game/layout/SkinTileUI.h"

#include "engine/widgets/Image.h"

SkinTileUI::SkinTileUI(Handle<GameObject> selectedEffectGO, Handle<GameObject> lockedEffectGO,
                       Handle<Image> img)
    : _selectedEffectGO(std::move(selectedEffectGO)), _lockedEffectGO(std::move(lockedEffectGO)),
      _img(std::move(img)) {}

void SkinTileUI::SetMViewModel(ViewModel value) {
    _img->sprite = value.Skin.icon;
    _lockedEffectGO->SetActive(value.Locked);
    _mViewModel = std::move(value);
}

bool SkinTileUI::Selected() const {
    return _selectedEffectGO->ActiveSelf();
}

void SkinTileUI::SetSelected(bool value) {
    _selectedEffectGO->SetActive(value);
}

void SkinTileUI::OnClicked() {
    Clicked.Raise(Handle<SkinTileUI>(this));
}

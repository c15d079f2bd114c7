/*
 * Ties the rating prompt to a stored game-count threshold. OfferOnce asks Available, which
 * compares that threshold with the total game count, and the "later" answer moves the threshold
 * ahead. Both answers end in an animated Hide.
 */
#include "game/ui/RatingPopUp.h"

#include "base/MathUtils.h"
#include "game/control/GameManager.h"
#include "game/storage/PrefManager.h"
#include "game/ui/RatingButton.h"

int RatingPopUp::NEXT_MIN_COUNT() {
    return PrefManager::GetInt(NEXT_MIN_COUNT_KEY, MIN_GAME_COUNT_AT_START);
}

void RatingPopUp::SetNEXT_MIN_COUNT(int value) {
    PrefManager::SetInt(NEXT_MIN_COUNT_KEY, value);
}

bool RatingPopUp::Available() {
    if (RatingButton::Rated())
        return false;
    // Strictly more: with the starting value 5, five games are not enough and six are.
    return NEXT_MIN_COUNT() < MyGame::GameManager::TOTAL_GAME_COUNT();
}

void RatingPopUp::OnClickRate() {
    // Hide accepts a panel that is already hiding, as its object is still active, so this stops a
    // second click from acting again.
    if (CurrentShowState() == ShowState::HideAnimation)
        return;
    RatingButton::OpenUrl();
    Hide(true, nullptr);
}

void RatingPopUp::OnClickLater() {
    if (CurrentShowState() == ShowState::HideAnimation)
        return;
    // Counted from now, not from the old threshold: after 6 games it becomes 56, so game 57 makes
    // the prompt available.
    SetNEXT_MIN_COUNT(MathUtils::SaturatingAdd(MyGame::GameManager::TOTAL_GAME_COUNT(),
                                               MIN_GAME_COUNT_AFTER_LATER));
    Hide(true, nullptr);
}

bool RatingPopUp::OfferOnce() {
    if (_offeredThisRun || Showing() || !Available())
        return false;
    _offeredThisRun = true;
    Show(true, nullptr);
    return true;
}

/*
 * Fills in the results only when the show transition completes, then asks for a video, takes one
 * ad pacing step and lets the base class finish. The rating offer comes last and runs as a
 * routine, so that it can wait frame by frame while an ad is showing.
 */
#include "game/ui/GameOverPanel.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/widgets/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoAdsScript.h"
#include "game/control/GameManager.h"
#include "game/control/LevelManager.h"
#include "game/ui/RatingPopUp.h"
#include "game/ui/SharedUIManager.h"
#include "game/ui/UIManager.h"

#include <string>

namespace Game {

void GameOverPanel::OnShowCompleted() {
    _bestTxt->SetText(std::to_string(MyGame::GameManager::BEST_SCORE()));
    _scoreTxt->SetText(std::to_string(LevelManager::Instance()->Score()));
    if (_newBestBadge) {
        auto ui = UIManager::Instance();
        // Without a UIManager the badge is hidden.
        _newBestBadge->SetActive(ui && ui->NewBestThisGame());
    }
    // Without the ad component there is no video to ask for; the pacing still counts.
    if (auto ads = VideoAdsScript::Instance())
        ads->ShowServiceRewardedAd();
    AdsManager::ShowOrPassAdsIfCan();
    ShowHidable::OnShowCompleted();
    if (SharedUIManager::GetRatingPopUp() && RatingPopUp::Available())
        StartRoutine(OfferRatingEnumerator());
}

Routine GameOverPanel::OfferRatingEnumerator() {
    while (VideoAdsScript::Instance() && VideoAdsScript::Instance()->IsShowingAd())
        co_await NextFrame{};
    // Looked up again because frames may have passed since OnShowCompleted checked it.
    if (auto rating = SharedUIManager::GetRatingPopUp())
        rating->OfferOnce();
}

void GameOverPanel::OnClickRestart() {
    MyGame::GameManager::LoadScene(SceneManager::ActiveSceneName(), false, 1.0f);
}

} // namespace Game

/*
 * Answers readiness by comparing game time with stored times, so no timer or frame hook runs here.
 * Load stores when a placement becomes ready, IsReady weighs that against the video interval and
 * the scene-load count, and Show hands the video to an on-screen host created on first use. The
 * host's callback frees the single video slot and restarts the interval. Initialize has to come
 * first, since Load refuses to work before it.
 */
#include "game/ads/LocalAdService.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {
// Gives 0 when there is no current world, so the load count is asked for only while a world
// exists.
int64_t LoadsSoFar() {
    return World::CurrentOrNull() ? SceneManager::LoadCount() : 0;
}
} // namespace

LocalAdService::LocalAdService() = default;

std::string LocalAdService::Resolve(const std::string& placementId) {
    return placementId.empty() ? DEFAULT_PLACEMENT_ID : placementId;
}

void LocalAdService::Initialize(const std::string& gameId, bool) {
    _state->initialized = true;
    _state->gameId = gameId;
    _state->readyAt.clear();
    _state->showing.reset();
    _state->bannerPlacement.reset();
    _state->nextVideoAt = Time::TimeAsDouble() + VIDEO_INTERVAL_SECONDS;
    // With 4 loads so far this becomes 5, and IsReady then needs a count of at least 6.
    _state->firstGameLoad = LoadsSoFar() + 1;
    // Has to follow the flag and the clearing above: Load refuses while uninitialised, and an
    // entry made earlier would be wiped.
    Load(DEFAULT_PLACEMENT_ID);
}

void LocalAdService::Load(const std::string& placementId) {
    if (!_state->initialized) {
        Log::Error("[ads] '" + placementId + "' was loaded before the ad service was initialised");
        return;
    }
    const std::string id = Resolve(placementId);
    // A repeated load keeps the first time, so loading again and again cannot push readiness back.
    if (_state->showing == id || _state->readyAt.count(id))
        return;
    _state->readyAt[id] = Time::TimeAsDouble() + LOAD_SECONDS;
    UpdateBanner();
}

bool LocalAdService::IsReady(const std::string& placementId) const {
    if (!_state->initialized || _state->showing)
        return false;
    auto it = _state->readyAt.find(Resolve(placementId));
    const double now = Time::TimeAsDouble();
    // Initialised at time 0, the default placement has loaded at 3 but stays unready until 180,
    // and longer if the scene load after the first game has not come.
    return it != _state->readyAt.end() && now >= it->second && now >= _state->nextVideoAt &&
           LoadsSoFar() > _state->firstGameLoad;
}

void LocalAdService::Show(const std::string& placementId, ShowCallback onResult) {
    if (!IsReady(placementId)) {
        if (onResult)
            onResult(ShowResult::Failed);
        return;
    }
    // Taken before PlayVideo, so that a result delivered inside that call still finds the slot set
    // and clears it.
    _state->showing = Resolve(placementId);
    std::weak_ptr<State> weak = _state;
    Host().PlayVideo(NOTICE_SECONDS, VIDEO_SECONDS,
                     [weak, onResult = std::move(onResult)](ShowResult result) {
                         if (auto state = weak.lock()) {
                             // Freed before onResult runs, so the caller's callback already sees
                             // no video showing.
                             state->showing.reset();
                             // A cancelled announcement showed nothing: the video stays ready.
                             if (result != ShowResult::Failed)
                                 state->nextVideoAt = Time::TimeAsDouble() + VIDEO_INTERVAL_SECONDS;
                         }
                         if (onResult)
                             onResult(result);
                     });
}

void LocalAdService::ShowBanner(const std::string& placementId) {
    _state->bannerPlacement = Resolve(placementId);
    UpdateBanner();
}

void LocalAdService::SetBannerPosition(BannerPosition position) {
    _state->bannerPosition = position;
    UpdateBanner();
}

HouseAdHost& LocalAdService::Host() {
    if (!_state->host)
        _state->host = HouseAdHost::Create();
    return *_state->host;
}

void LocalAdService::UpdateBanner() {
    // Load, ShowBanner and SetBannerPosition each end here, so they may come in either order; the
    // host hears of the banner once its placement is both requested and loaded. It gets the ready
    // time, which may still lie ahead.
    if (!_state->bannerPlacement)
        return;
    auto it = _state->readyAt.find(*_state->bannerPlacement);
    if (it == _state->readyAt.end())
        return;
    Host().SetBanner(it->second, _state->bannerPosition);
}

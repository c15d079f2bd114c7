/*
 * Sends its button's clicks to RatingButton::OpenUrl, so a successful open also marks the app
 * rated.
 */
#include "game/ui/FavoriteButton.h"

#include "engine/GameObject.h"
#include "engine/widgets/Button.h"
#include "game/ui/RatingButton.h"

void FavoriteButton::Awake() {
    if (auto button = GetComponent<Button>())
        button->onClick.AddListener([] { RatingButton::OpenUrl(); });
}

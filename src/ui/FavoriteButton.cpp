/*
 * Makes the object's button open the rating URL; without a button nothing is attached.
 */
#include "ui/FavoriteButton.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/RatingButton.h"

void FavoriteButton::Awake() {
    if (auto button = GetComponent<Button>())
        button->onClick.AddListener([] { RatingButton::OpenUrl(); });
}

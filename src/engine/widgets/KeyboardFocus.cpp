/*
 * Moves a keyboard focus over the buttons a pointer could click and shows it as a ring object
 * under the focused button. Reachable is rebuilt for each move and gives the order, and SetFocus
 * is the one place where focus and ring change together. Focused repeats the claim check and the
 * hit test at each call, so a stored handle alone does not mean there is a focus. Update drops a
 * lapsed focus before it reads the keys, and acts only on the instance Current returns. The claims
 * are shared by all instances.
 */
#include "engine/widgets/KeyboardFocus.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct ClaimEntry {
    KeyboardFocus::ClaimId id;
    KeyboardFocus::Claim claim;
};

// Never destroyed: a world torn down by a static owner at exit still removes its claims, and a
// function-local static made after that owner would already be gone by then.
std::vector<ClaimEntry>& Claims() {
    static auto* claims = new std::vector<ClaimEntry>();
    return *claims;
}

KeyboardFocus::ClaimId nextClaimId = 1;

Vec2 CentreOf(const Button& button) {
    const RectTransform* rect = button.GetComponent<RectTransform>().Get();
    return rect ? rect->ScreenRect().Center() : Vec2{};
}

bool AnyKeyDown(std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (Input::GetKeyDown(name))
            return true;
    return false;
}

} // namespace

KeyboardFocus::ClaimId KeyboardFocus::AddClaim(Claim claim) {
    // Ids count up and are not handed out again after a removal, so a late RemoveClaim cannot hit
    // a newer claim.
    const ClaimId id = nextClaimId++;
    Claims().push_back({id, std::move(claim)});
    return id;
}

void KeyboardFocus::RemoveClaim(ClaimId id) {
    auto& claims = Claims();
    claims.erase(std::remove_if(claims.begin(), claims.end(),
                                [id](const ClaimEntry& entry) { return entry.id == id; }),
                 claims.end());
}

bool KeyboardFocus::Claimed() {
    // A claim only answers; it adds and removes no claims, so the list is walked in place.
    for (const ClaimEntry& entry : Claims())
        if (entry.claim && entry.claim())
            return true;
    return false;
}

Handle<KeyboardFocus> KeyboardFocus::Current() {
    World* world = World::CurrentOrNull();
    if (!world)
        return {};
    return Handle<KeyboardFocus>(world->FirstOfType<KeyboardFocus>());
}

bool KeyboardFocus::IsReachable(const Button& button) {
    // The hit test must come back to this very button: anything else that takes hits over its
    // centre makes it unreachable, even if its edges still show.
    return button.IsInteractable() && EventSystem::ButtonAt(CentreOf(button)).Get() == &button;
}

std::vector<Handle<Button>> KeyboardFocus::Reachable() {
    std::vector<std::pair<Vec2, Handle<Button>>> found;
    World* world = World::CurrentOrNull();
    if (!world)
        return {};
    for (Button* button : world->ComponentsOfType<Button>())
        if (IsReachable(*button))
            found.emplace_back(CentreOf(*button), Handle<Button>(button));
    // Rows from the top down (y points up on the screen), each from the left; centres within a
    // pixel count as one row.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Comparing rounded values keeps the order consistent, as the sort requires: 400.2 and
        // 399.8 both become 400 and are ordered by x, while 400.4 and 400.6 become separate rows.
        const float ay = std::round(a.first.y), by = std::round(b.first.y);
        if (ay != by)
            return ay > by;
        return a.first.x < b.first.x;
    });
    std::vector<Handle<Button>> buttons;
    buttons.reserve(found.size());
    for (auto& entry : found)
        buttons.push_back(std::move(entry.second));
    return buttons;
}

Handle<Button> KeyboardFocus::Focused() const {
    if (!_focused || Claimed() || !IsReachable(*_focused))
        return nullptr;
    return _focused;
}

void KeyboardFocus::MoveFocus(int steps) {
    const auto buttons = Reachable();
    if (buttons.empty() || steps == 0) {
        if (buttons.empty())
            ClearFocus();
        return;
    }
    const int count = static_cast<int>(buttons.size());
    const auto at = std::find(buttons.begin(), buttons.end(), Focused());
    int index = 0;
    // Without a focus, counting starts just outside the list: of 3 buttons, 1 step gives index 0
    // and -1 step gives index 2.
    if (at == buttons.end())
        index = steps > 0 ? steps - 1 : count + steps;
    else
        index = static_cast<int>(at - buttons.begin()) + steps;
    // The remainder of a negative number is negative in C++, hence the added count: with 3
    // buttons, -1 becomes -1, then 2, and stays 2.
    index = ((index % count) + count) % count;
    SetFocus(buttons[static_cast<size_t>(index)]);
}

bool KeyboardFocus::PressFocused() {
    const Handle<Button> button = Focused();
    return button && button->Click();
}

void KeyboardFocus::ClearFocus() {
    SetFocus(nullptr);
}

void KeyboardFocus::Update() {
    if (Current().Get() != this)
        return;
    // Frames without keys and without a focus cost nothing here.
    if (_focused && !Focused())
        ClearFocus();
    if (!Input::AnyKeyDown() || Claimed())
        return;
    if (AnyKeyDown({"Tab", "Right", "Down"}))
        MoveFocus(1);
    if (AnyKeyDown({"Left", "Up"}))
        MoveFocus(-1);
    if (AnyKeyDown({"Return", "Space", "Keypad Enter"})) {
        // Asked again here because an arrow or Tab in the same frame may have just moved the
        // focus; the press then goes to the new button.
        if (Focused())
            PressFocused();
        else
            MoveFocus(1);
    }
    if (Input::GetKeyDown("Escape"))
        BackPressed.Raise();
}

void KeyboardFocus::OnDisable() {
    ClearFocus();
}

void KeyboardFocus::SetFocus(Handle<Button> button) {
    // An unchanged focus is left alone, except when a sprite is set and the button has no ring:
    // then the ring is built again.
    if (button == _focused && (!button || _ring || !ringSprite))
        return;
    if (_ring)
        _ring->GetWorld().Destroy(*_ring);
    _ring = nullptr;
    _focused = std::move(button);
    if (!_focused || !ringSprite)
        return;
    GameObject& ring = _focused->Object().GetWorld().CreateObject("FocusRing", &_focused->Object());
    auto rect = ring.AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    // The anchors span the button, so sizeDelta is the size added to it: a margin of 8 adds 16 per
    // axis.
    rect->sizeDelta = {ringMargin * 2, ringMargin * 2};
    auto image = ring.AddComponent<Image>(ringSprite, ringColor);
    image->type = Image::Type::Sliced;
    // A hit on the ring would resolve to its parent button, so taking hits would widen the
    // clickable area by the margin.
    image->raycastTarget = false;
    _ring = Handle<GameObject>(&ring);
}

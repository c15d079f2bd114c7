/*
 * Assembles UI objects by creating a scene object and attaching the components it needs. Apart
 * from the canvas, everything created here starts in MakeRect, so one set of placement rules holds
 * for panels, cards, labels, images and buttons. The only state kept between calls is the click
 * feedback, which MakeButton copies into the button it is making; it therefore has to be set
 * before the buttons that should have it.
 */
#include "game/common/UIFactory.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/Animator.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "game/common/UISprites.h"

GameObject& UIFactory::MakeCanvas(const std::string& name, int sortingOrder, GameObject* parent) {
    GameObject& object = World::Current().CreateObject(name, parent);
    object.AddComponent<RectTransform>();
    auto canvas = object.AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    // The panels are laid out for 540 × 960: at any other shape they keep that size and the
    // spare room goes to the edges they anchor to.
    canvas->scaleMode = Canvas::ScaleMode::Expand;
    return object;
}

GameObject& UIFactory::MakeRect(GameObject& parent, const std::string& name, Vec2 position,
                                Vec2 size, Vec2 anchor) {
    GameObject& object = World::Current().CreateObject(name, &parent);
    auto rect = object.AddComponent<RectTransform>();
    // Only a size of zero in both components stretches, and position and anchor are then not used.
    // A size of {0, 40} still makes a fixed rectangle, one without width.
    if (size.x == 0 && size.y == 0) {
        rect->StretchToParent();
    } else {
        // With both anchors on one point, sizeDelta is the real size, and the middle pivot makes
        // the position that of the centre. At TOP, position {0, -40} and height 60 cover 10 to 70
        // units below the parent's upper edge.
        rect->anchorMin = anchor;
        rect->anchorMax = anchor;
        rect->pivot = {0.5f, 0.5f};
        rect->sizeDelta = size;
        rect->anchoredPosition = position;
    }
    return object;
}

GameObject& UIFactory::MakePanelObject(GameObject& parent, const std::string& name, Vec2 size,
                                       Rgba color) {
    GameObject& object = MakeRect(parent, name, {0, 0}, size);
    object.AddComponent<CanvasGroup>();
    // A clear panel gets no image at all, which leaves room for MakeDialogObject to put its own
    // backdrop on the same object.
    if (color.a > 0) {
        auto image = object.AddComponent<Image>(UISprites::RoundedRect(), color);
        image->type = Image::Type::Sliced;
    }
    return object;
}

GameObject& UIFactory::MakeDialogObject(GameObject& parent, const std::string& name,
                                        Vec2 cardSize) {
    GameObject& panel = MakePanelObject(parent, name, {0, 0}, CLEAR);
    panel.AddComponent<Image>(UISprites::Solid(), SCRIM_COLOR);
    GameObject& card = MakeRect(panel, name + "Card", {0, 0}, cardSize);
    auto image = card.AddComponent<Image>(UISprites::RoundedRect(), PANEL_COLOR);
    image->type = Image::Type::Sliced;
    // The fade group sits on the card's parent, so code that shows or hides the whole dialog has
    // to reach one level up from here.
    return card;
}

Handle<Animator> UIFactory::PanelAnimator(GameObject& panel) {
    auto animator = panel.GetComponent<Animator>();
    // The states are added only together with a new animator, so repeated calls do not add them
    // twice.
    if (!animator) {
        animator = panel.AddComponent<Animator>();
        animator->AddState(AnimatorState::PanelShow());
        animator->AddState(AnimatorState::PanelHide());
    }
    return animator;
}

Handle<Text> UIFactory::MakeText(GameObject& parent, const std::string& name,
                                 const std::string& text, int fontSize, Vec2 position, Vec2 size,
                                 Vec2 anchor) {
    GameObject& object = MakeRect(parent, name, position, size, anchor);
    auto label = object.AddComponent<Text>(text, fontSize);
    label->color = TEXT_COLOR;
    return label;
}

Handle<Button> UIFactory::MakeButton(GameObject& parent, const std::string& name,
                                     const std::string& label, Vec2 position, Vec2 size,
                                     std::function<void()> onClick, Rgba color, Vec2 anchor) {
    GameObject& object = MakeRect(parent, name, position, size, anchor);
    auto image = object.AddComponent<Image>(UISprites::RoundedRect(), color);
    image->type = Image::Type::Sliced;
    auto button = object.AddComponent<Button>();
    // Added before onClick to keep its place in front. Both are tested because calling an empty
    // std::function throws.
    if (_buttonFeedback)
        button->onClick.AddListener(_buttonFeedback);
    if (onClick)
        button->onClick.AddListener(std::move(onClick));
    // The zero size stretches the label over the button. The font size is cut to a whole number: a
    // height of 60 gives 25.2, so 25.
    auto text =
        MakeText(object, name + "Label", label, static_cast<int>(size.y * 0.42f), {0, 0}, {0, 0});
    text->bold = true;
    return button;
}

void UIFactory::SetButtonFeedback(std::function<void()> feedback) {
    _buttonFeedback = std::move(feedback);
}

Handle<Image> UIFactory::MakeImage(GameObject& parent, const std::string& name, Vec2 position,
                                   Vec2 size, Rgba color, Vec2 anchor) {
    GameObject& object = MakeRect(parent, name, position, size, anchor);
    auto image = object.AddComponent<Image>(UISprites::Solid(), color);
    // Takes no pointer hits, so a picture laid over a button does not block it.
    image->raycastTarget = false;
    return image;
}

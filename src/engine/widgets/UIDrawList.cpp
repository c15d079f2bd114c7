#include "engine/widgets/UIDrawList.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/GUI.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"

#include <algorithm>
#include <cmath>

namespace {

// Every enabled graphic of an active object, the object first and then its children
// depth-first: the drawing order, later siblings on top.
template <class F> void ForEachGraphic(const GameObject& object, F&& visit) {
    // An inactive object ends its whole branch here, while a disabled component further down drops
    // only itself and leaves the children in.
    if (!object.IsAlive() || !object.ActiveInHierarchy())
        return;
    for (const auto& component : object.Components()) {
        if (!component->IsAlive() || !component->Enabled())
            continue;
        if (Graphic* graphic = component->As<Graphic>())
            visit(object, *graphic);
    }
    for (const auto& child : object.Children())
        ForEachGraphic(*child, visit);
}

// Whether an enabled group on the object stops pointer hits for its whole subtree.
bool StopsHits(const GameObject& object) {
    for (const auto& component : object.Components())
        if (component->IsAlive() && component->Enabled())
            if (const auto* group = component->As<CanvasGroup>(); group && !group->blocksRaycasts)
                return true;
    return false;
}

// One object's rectangle on the way down a hit test, laid out only once a graphic on it or
// below it takes hits: most of a UI tree is frames and labels that take none.
struct LazyLayout {
    // The parent object's rectangle (null: laid out in the screen).
    const LazyLayout* parent = nullptr;
    const RectTransform* rect = nullptr;
    const Canvas* rootCanvas = nullptr;
    mutable bool known = false;
    mutable RectTransform::Layout layout;

    const RectTransform::Layout& Get() const {
        if (!known) {
            layout = rect->LayoutIn(parent ? &parent->Get() : nullptr, rootCanvas);
            known = true;
        }
        return layout;
    }
};

// The hit test walks the canvas's tree once, laying rectangles out from their parents' as it
// goes down (RectTransform::LayoutIn: the numbers ScreenRect gives), and leaves out the
// subtrees a group keeps from pointer hits: a graphic is a hit when Graphic::TakesPointerHits
// holds and its screen rectangle (its object's first live RectTransform) holds the point.
void AppendHitsBelow(const GameObject& object, const LazyLayout* parentLayout, bool canvasAbove,
                     Vec2 screenPoint, std::vector<Handle<Graphic>>& out) {
    if (!object.IsAlive() || !object.ActiveInHierarchy())
        return;
    const RectTransform* rect = nullptr;
    const Canvas* canvas = nullptr;
    bool targets = false;
    for (const auto& component : object.Components()) {
        if (!component->IsAlive())
            continue;
        if (!rect)
            if ((rect = component->As<RectTransform>()))
                continue;
        if (!canvas)
            if ((canvas = component->As<Canvas>()))
                continue;
        if (!component->Enabled())
            continue;
        if (const auto* graphic = component->As<Graphic>()) {
            targets = targets || graphic->raycastTarget;
        } else if (const auto* group = component->As<CanvasGroup>();
                   group && !group->blocksRaycasts) {
            return;
        }
    }
    LazyLayout layout;
    if (rect) {
        layout.rect = rect;
        // A canvas below another is laid out in the screen; a root one covers it.
        if (canvas)
            layout.rootCanvas = canvasAbove ? nullptr : canvas;
        else
            layout.parent = parentLayout;
        if (targets && RectTransform::ScreenRectOf(layout.Get()).Contains(screenPoint))
            for (const auto& component : object.Components())
                if (component->IsAlive() && component->Enabled())
                    if (Graphic* graphic = component->As<Graphic>();
                        graphic && graphic->raycastTarget)
                        out.push_back(Handle<Graphic>(graphic));
    }
    for (const auto& child : object.Children())
        AppendHitsBelow(*child, rect ? &layout : nullptr, canvasAbove || canvas, screenPoint, out);
}

// Hit tests run on every press and release: the groups above the canvas are looked at once,
// then its tree is walked once.
void AppendHitsInObject(const GameObject& root, Vec2 screenPoint,
                        std::vector<Handle<Graphic>>& out) {
    bool canvasAbove = false;
    for (const GameObject* above = root.Parent(); above; above = above->Parent()) {
        if (StopsHits(*above))
            return;
        canvasAbove = canvasAbove || above->GetComponent<Canvas>();
    }
    AppendHitsBelow(root, nullptr, canvasAbove, screenPoint, out);
}

void AppendObject(const GameObject& root, float canvasScale, std::vector<UIDrawItem>& out) {
    ForEachGraphic(root, [&](const GameObject& object, Graphic& graphic) {
        RectTransform* rect = graphic.GetRectTransform();
        if (!rect)
            return;
        UIDrawItem item;
        item.color = graphic.color;
        item.color.a = graphic.EffectiveAlpha();
        // Tested before the rectangle is asked for, so an invisible graphic costs no layout walk.
        if (item.color.a <= 0)
            return;
        item.rect = rect->ScreenRect();
        const Vec3 scale = object.LossyScale();
        // Only the y scale counts, so stretching in x leaves font size and borders alone. The
        // absolute value keeps them positive on a mirrored object: canvas scale 0.5 with a y scale
        // of -2 gives 1.
        item.scale = canvasScale * std::fabs(scale.y);
        item.source = Handle<Graphic>(&graphic);
        if (auto* image = graphic.As<Image>()) {
            item.kind = UIDrawItem::Kind::Image;
            item.sprite = image->sprite;
            item.imageType = image->type;
            item.fillMethod = image->fillMethod;
            item.fillOrigin = image->fillOrigin;
            item.fillAmount = image->fillAmount;
            item.preserveAspect = image->preserveAspect;
        } else if (auto* text = graphic.As<Text>()) {
            item.kind = UIDrawItem::Kind::Text;
            item.text = text->GetText();
            // Rounded to the nearest pixel: size 26 at scale 0.75 is 19.5 and becomes 20.
            item.fontSize = static_cast<int>(std::lround(text->fontSize * item.scale));
            item.bold = text->bold;
            item.alignment = text->alignment;
        } else {
            // A graphic that is neither image nor text yields no item, yet it can still be found
            // by AppendHits.
            return;
        }
        out.push_back(std::move(item));
    });
}

} // namespace

void UIDrawList::AppendCanvas(const Canvas& canvas, std::vector<UIDrawItem>& out) {
    AppendObject(canvas.Object(), canvas.ScaleFactor(), out);
}

void UIDrawList::AppendHits(const Canvas& canvas, Vec2 screenPoint,
                            std::vector<Handle<Graphic>>& out) {
    AppendHitsInObject(canvas.Object(), screenPoint, out);
}

std::vector<UIDrawItem> UIDrawList::Build(World& world) {
    (void)world;
    std::vector<UIDrawItem> items;
    // Labels are added after the last canvas, which puts them over the whole UI.
    for (Canvas* canvas : Canvas::RootCanvases())
        AppendCanvas(*canvas, items);
    const float screenHeight = static_cast<float>(Screen::Height());
    for (const GUILabel& label : GUI::Labels()) {
        UIDrawItem item;
        item.kind = UIDrawItem::Kind::Label;
        // The label's y runs down from the top, and the item wants its bottom edge from below: on
        // a screen 960 high, y 100 and height 50 give 960 - 100 - 50 = 810.
        item.rect = {label.rect.x, screenHeight - label.rect.y - label.rect.height,
                     label.rect.width, label.rect.height};
        // The alpha is not tested here, so a transparent label does enter the list; Draw is what
        // passes over it.
        item.color = label.style.textColor;
        item.text = label.text;
        item.fontSize = label.style.fontSize;
        item.alignment = label.style.alignment;
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<UIDrawList::ImagePlace> UIDrawList::PlaceImage(const UIDrawItem& item) {
    if (!item.sprite || !item.sprite->texture)
        return std::nullopt;
    const Sprite& sprite = *item.sprite;
    const auto textureHeight = static_cast<float>(sprite.texture->Height());
    ImagePlace place;
    place.sourceX = std::round(sprite.rectX);
    // The sprite's rectangle counts from the texture's bottom row and the source from the top: a
    // 64-pixel sprite at rectY 0 in a texture 256 high starts at row 192.
    place.sourceY = std::round(textureHeight - sprite.rectY - sprite.rectHeight);
    place.sourceWidth = std::round(sprite.rectWidth);
    place.sourceHeight = std::round(sprite.rectHeight);
    // A side below half a pixel has rounded to 0. Leaving here also keeps the aspect division
    // below from dividing by 0.
    if (place.sourceWidth <= 0 || place.sourceHeight <= 0)
        return std::nullopt;
    Rect target = item.rect;
    if (item.preserveAspect && item.imageType != Image::Type::Sliced) {
        const float aspect = place.sourceWidth / place.sourceHeight;
        // The largest rectangle of the picture's aspect that fits, centred: a square picture in
        // 200 × 100 becomes 100 × 100, moved 50 to the right.
        const float width = std::min(target.width, target.height * aspect);
        const float height = width / aspect;
        target = Rect{target.x + (target.width - width) * 0.5f,
                      target.y + (target.height - height) * 0.5f, width, height};
    }
    place.target = target;
    if (item.imageType == Image::Type::Sliced) {
        place.shape = ImagePlace::Shape::Sliced;
        // The corners are cut at the border's texture size and drawn at the canvas's scale,
        // whatever the target's size: border 12 at scale 0.5 is drawn 6 pixels wide.
        place.sourceBorder = sprite.border;
        place.border = sprite.border * item.scale;
        return place;
    }
    // The fill settings count for Filled images only; the others show the whole picture.
    if (item.imageType != Image::Type::Filled)
        return place;
    const float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
    if (fill <= 0)
        return std::nullopt;
    // Source and target stay whole for a radial fill; the backend gets the fraction and does the
    // cutting.
    if (item.fillMethod == Image::FillMethod::Radial360) {
        place.shape = ImagePlace::Shape::Radial;
        place.fill = fill;
        return place;
    }
    // Cut the same fraction off the picture (y down) and off its place (y up).
    if (item.fillMethod == Image::FillMethod::Horizontal) {
        // At least one texture pixel is kept, so a tiny fill still has a source: 40 × 0.01 rounds
        // to 0 and becomes 1. The target is not rounded.
        const float part = std::max(1.0f, std::round(place.sourceWidth * fill));
        place.target.width = target.width * fill;
        // Origin 1 keeps the right end. With fill 0.25, a source 100 wide moves by 75 and a target
        // 200 wide shrinks to 50 and moves by 150.
        if (item.fillOrigin == 1) {
            place.sourceX += place.sourceWidth - part;
            place.target.x = target.x + target.width - place.target.width;
        }
        place.sourceWidth = part;
    } else {
        const float part = std::max(1.0f, std::round(place.sourceHeight * fill));
        place.target.height = target.height * fill;
        // Origin 0 keeps the bottom: the source skips its upper rows and the target stays.
        // Otherwise the top is kept, so the source stays and the target moves up. A source 80 high
        // at fill 0.25 keeps 20 rows, starting 60 further down for origin 0.
        if (item.fillOrigin == 0)
            place.sourceY += place.sourceHeight - part;
        else
            place.target.y = target.y + target.height - place.target.height;
        place.sourceHeight = part;
    }
    return place;
}

/*
 * Flattens canvas hierarchies and GUI labels into one list of draw items. A recursive walk appends
 * an object's own graphics before it descends, so the list order itself is the stacking order. The
 * same walk serves hit tests, which leave the loop early with just a rectangle and a source
 * handle. Build runs the drawing walk over the root canvases and then adds the labels, which
 * therefore land on top.
 */
#include "engine/ui/UIDrawList.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace {

void AppendObject(const GameObject& object, float canvasScale, std::vector<UIDrawItem>& out,
                  UIDrawList::Purpose purpose) {
    const bool hitTest = purpose == UIDrawList::Purpose::HitTest;
    // Returning here also drops the whole subtree, since the children are reached only through
    // this call.
    if (!object.IsAlive() || !object.ActiveInHierarchy())
        return;
    for (const auto& component : object.Components()) {
        if (!component->IsAlive() || !component->Enabled())
            continue;
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (!graphic || (hitTest && !graphic->TakesPointerHits()))
            continue;
        RectTransform* rect = graphic->GetRectTransform();
        if (!rect)
            continue;
        UIDrawItem item;
        // Must come before the alpha test below, or transparent graphics would stop taking hits.
        if (hitTest) {
            item.rect = rect->ScreenRect();
            item.source = Handle<Graphic>(graphic);
            out.push_back(std::move(item));
            continue;
        }
        item.color = graphic->color;
        item.color.a = graphic->EffectiveAlpha();
        // Skips this graphic alone; the object's other graphics and its children are still
        // visited.
        if (item.color.a <= 0)
            continue;
        item.rect = rect->ScreenRect();
        const Vec3 scale = object.LossyScale();
        // The absolute value keeps the scale, and the font size derived from it, from going
        // negative on a vertically mirrored object.
        item.scale = canvasScale * std::fabs(scale.y);
        item.source = Handle<Graphic>(graphic);
        if (auto* image = dynamic_cast<Image*>(graphic)) {
            item.kind = UIDrawItem::Kind::Image;
            item.sprite = image->sprite;
            item.imageType = image->type;
            item.fillMethod = image->fillMethod;
            item.fillOrigin = image->fillOrigin;
            item.fillAmount = image->fillAmount;
            item.preserveAspect = image->preserveAspect;
        } else if (auto* text = dynamic_cast<Text*>(graphic)) {
            item.kind = UIDrawItem::Kind::Text;
            item.text = text->GetText();
            // Rounded to whole pixels: size 14 at scale 1.25 is 17.5 and becomes 18.
            item.fontSize = static_cast<int>(std::lround(text->fontSize * item.scale));
            item.bold = text->bold;
            item.alignment = text->alignment;
        } else {
            continue;
        }
        out.push_back(std::move(item));
    }
    for (const auto& child : object.Children())
        AppendObject(*child, canvasScale, out, purpose);
}

} // namespace

void UIDrawList::AppendCanvas(const Canvas& canvas, std::vector<UIDrawItem>& out, Purpose purpose) {
    AppendObject(canvas.Object(), canvas.ScaleFactor(), out, purpose);
}

std::vector<UIDrawItem> UIDrawList::Build(World& world) {
    (void)world;
    std::vector<UIDrawItem> items;
    for (Canvas* canvas : Canvas::RootCanvases())
        AppendCanvas(*canvas, items);
    const float screenHeight = static_cast<float>(Screen::Height());
    for (const GUILabel& label : GUI::Labels()) {
        UIDrawItem item;
        item.kind = UIDrawItem::Kind::Label;
        // Label rectangles count y from the top; the item needs its bottom edge from below. On a
        // screen 600 high, y 10 with height 20 gives 570.
        item.rect = {label.rect.x, screenHeight - label.rect.y - label.rect.height, label.rect.width,
                     label.rect.height};
        item.color = label.style.textColor;
        item.text = label.text;
        item.fontSize = label.style.fontSize;
        item.alignment = label.style.alignment;
        items.push_back(std::move(item));
    }
    return items;
}

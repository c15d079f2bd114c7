#include "engine/widgets/CanvasGroup.h"

#include "engine/GameObject.h"

namespace {
// Every enabled group from the object up to its root; asked for every graphic drawn or hit,
// so it walks the component lists in place instead of collecting them.
template <class F> void ForEachGroupAbove(const GameObject& object, F&& visit) {
    for (const GameObject* o = &object; o; o = o->Parent())
        for (const auto& component : o->Components())
            if (component->IsAlive() && component->Enabled())
                if (auto* group = component->As<CanvasGroup>())
                    if (!visit(*group))
                        return;
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1;
    ForEachGroupAbove(object, [&](const CanvasGroup& group) {
        alpha *= group.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    bool blocks = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& group) {
        blocks = group.blocksRaycasts;
        return blocks;
    });
    return blocks;
}

bool CanvasGroup::Interactable(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        for (const auto& group : o->GetComponents<CanvasGroup>())
            if (group->Enabled() && !group->interactable)
                return false;
    return true;
}

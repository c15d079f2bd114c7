#pragma once

#include "base/Vec3.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/World.h"

#include <functional>
#include <memory>
#include <string>

// A recipe for a configured scene object, declared once (as a scene-editor template would be)
// and cloned on demand. Every clone is built afresh by the recipe, so references inside it
// point at its own parts. The clone's creation hooks run after the recipe has configured it.
template <class T = GameObject> class Template {
public:
    using Recipe = std::function<void(GameObject& root)>;

    Template() = default;
    Template(std::string name, Recipe recipe)
        : _recipe(std::make_shared<Data>(Data{std::move(name), std::move(recipe)})) {}

    explicit operator bool() const { return static_cast<bool>(_recipe); }
    const std::string& Name() const { return _recipe->name; }

    // The clone is placed at `position` in world space under `parent` (a root when null) and
    // answered as its component T (or the object itself for Template<GameObject>).
    Handle<T> Instantiate(Vec3 position, GameObject* parent = nullptr) const {
        return Build(parent, &position);
    }
    Handle<T> Instantiate(GameObject* parent = nullptr) const { return Build(parent, nullptr); }

private:
    struct Data {
        std::string name;
        Recipe recipe;
    };

    Handle<T> Build(GameObject* parent, const Vec3* position) const {
        if (!_recipe)
            throw ArgumentException("The template to clone is not set");
        World& world = World::Current();
        world.BeginBuild();
        GameObject* root = nullptr;
        try {
            root = &world.CreateObject(_recipe->name, parent);
            if (position)
                root->SetLocalPosition(parent ? parent->InverseTransformPoint(*position)
                                              : *position);
            _recipe->recipe(*root);
            if (position)
                root->SetPosition(*position);
        } catch (...) {
            world.EndBuild();
            throw;
        }
        world.EndBuild();
        if constexpr (std::is_same_v<T, GameObject>)
            return Handle<GameObject>(root);
        else
            return root->GetComponent<T>();
    }

    std::shared_ptr<const Data> _recipe;
};

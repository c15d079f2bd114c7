/*
 * Pins down how a Handle behaves once its target is gone: it reads as none, whichever way it was
 * obtained. One test destroys a whole object tree, the other a single component, and both keep
 * handles taken beforehand to look at afterwards.
 */
#include "engine/Handle.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

class Marker : public Component {
public:
    int value = 0;
};

class OtherMarker : public Component {};

} // namespace

TEST(Handle, ReadsAsNoneThroughEveryKeptReferenceOnceItsTargetIsDestroyed) {
    World world;
    GameObject& root = world.CreateObject("Root");
    GameObject& child = world.CreateObject("Child", &root);
    Handle<GameObject> rootHandle = &root;
    Handle<GameObject> childHandle = &child;
    Handle<Marker> marker = child.AddComponent<Marker>();
    Handle<Component> asBase = marker;
    Handle<Marker> viaLookup = root.GetComponentInChildren<Marker>();
    const Handle<GameObject> copies[] = {rootHandle, childHandle};

    // Destroying the root takes the child and its Marker along, so the handles to those must turn
    // empty too.
    world.DestroyImmediate(root);

    EXPECT_FALSE(rootHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_TRUE(marker == nullptr);
    EXPECT_FALSE(asBase);
    EXPECT_FALSE(viaLookup);
    for (const auto& copy : copies)
        EXPECT_EQ(copy.Get(), nullptr);
    // The arrow operator throws before the assignment can reach the destroyed component.
    EXPECT_THROW(marker->value = 1, NullReferenceException);

    world.RunFrame(1.0f / 60);
    EXPECT_FALSE(marker);
    EXPECT_FALSE(marker.As<Component>());
}

TEST(Handle, ComparesAndHashesByLiveTarget) {
    World world;
    GameObject& object = world.CreateObject("Object");
    Handle<Marker> marker = object.AddComponent<Marker>();
    Handle<Component> base = marker;

    EXPECT_TRUE(marker == base);
    // As narrows the base handle back to Marker, while the unrelated type below gives an empty
    // handle.
    EXPECT_EQ(base.As<Marker>(), marker);
    EXPECT_FALSE(base.As<OtherMarker>());
    std::unordered_set<Handle<Component>> set{base};
    EXPECT_EQ(set.count(Handle<Component>(marker)), 1u);

    world.DestroyImmediate(*marker);
    // With its target dead, the handle equals one that never had a target, and the object that
    // held the component lives on.
    EXPECT_TRUE(marker == Handle<Marker>());
    EXPECT_TRUE(object.IsAlive());
    EXPECT_FALSE(object.GetComponent<Marker>());
}

#include "app/App.h"

#include "app/Driver.h"
#include "engine/World.h"
#include "engine/render/Camera.h"

void App::RegisterScenes(World& world) {
    world.RegisterScene("Main", [&world] {
        GameObject& camera = world.CreateObject("Main Camera");
        camera.SetPosition(Vec3{0, 0, -10});
        camera.AddComponent<Camera>();
    });
}

void App::Boot(World& world) { world.LoadSceneNow(FIRST_SCENE); }

void App::ExtendDriver(Driver& driver) { (void)driver; }

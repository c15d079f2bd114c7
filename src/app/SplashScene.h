#pragma once

// The first scene: the splash screen with its flow, and every component that lives for the
// whole run (the shared dialogs, the game, ad and audio managers, the ad component), each on
// a root object of its own.
class SplashScene {
public:
    static constexpr const char* NAME = "Splash";

    // Builds the scene into the current world; a scene builder.
    static void Build();
};

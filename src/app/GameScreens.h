#pragma once

class GameObject;

// The screens of the game scene "Main": the canvas with the in-game, more, game-over, menu and
// wish-words panels, UIManager, the screen-fitting components and the backdrop.
class GameScreens {
public:
    // Part of the "Main" scene builder; camera: the scene's main camera, which gets the
    // camera sizer (none: no sizing).
    static void Build(GameObject* camera);
};

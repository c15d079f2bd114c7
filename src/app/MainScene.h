#pragma once

#include <memory>

class AudioClip;
class World;

// The game scene "Main", laid out in world units around the camera: the board fills the width
// of a 9:16 portrait screen but for a small margin, the tray sits below it. On other shapes the
// camera's sizer widens or heightens the view around the same layout.
class MainScene {
public:
    struct Clips {
        std::shared_ptr<AudioClip> drop;
        std::shared_ptr<AudioClip> line;
        std::shared_ptr<AudioClip> returnShape;
        std::shared_ptr<AudioClip> gameOver;
    };

    static constexpr const char* NAME = "Main";
    // Before the sizer fits it: 2 x 8 = 16 units of height, hence 9 of width on a 9:16 screen.
    static constexpr float CAMERA_SIZE = 8.0f;
    static constexpr int ROWS = 8;
    static constexpr float BOARD_WIDTH = 8.5f;
    static constexpr float BOARD_Y = 1.25f;
    static constexpr float SPACING = 0.05f;
    static constexpr float TRAY_Y = -5.4f;
    static constexpr float TRAY_WIDTH = 8.5f;
    static constexpr float TRAY_PADDING = 0.15f;
    static constexpr float TRAY_SPACE = 0.3f;
    static constexpr int SLOT_COUNT = 3;
    static constexpr float SLOT_SHAPE_SCALE = 0.5f;
    static constexpr int FEEDBACK_SORTING_ORDER = -1;

    // Creates, in this order, the camera, the board, the tray, the drag controller and the
    // game state: each one's creation relies on the ones before it.
    static void Build(World& world, const Clips& clips);
};

/*
 * Assembles the playable scene from fixed measures and the clips it is given. The board and the
 * tray come first, and their handles go into the setup of the GamePlayManager, which the keyboard,
 * level, feedback and hint objects then receive. The order of creation therefore matters twice: a
 * handle has to exist before it is passed on, and components that react to a drag are added after
 * the one that moves it.
 */
#include "app/MainScene.h"

#include "app/GameScreens.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "game/board/BoardConfig.h"
#include "game/board/BoardTemplates.h"
#include "game/common/UIFactory.h"
#include "game/control/GamePlayManager.h"
#include "game/control/InputController.h"
#include "game/control/KeyboardPlay.h"
#include "game/control/LevelManager.h"
#include "game/layout/DragFeedback.h"
#include "game/layout/ScoreFeedback.h"
#include "game/shapes/PieceSymbols.h"
#include "game/shapes/ShapePoolConfig.h"
#include "game/shapes/ShapeProvider.h"
#include "game/shapes/ShapeTemplates.h"
#include "game/ui/FirstPlayHint.h"

void MainScene::Build(World& world, const Clips& clips) {
    GameObject& cameraObject = world.CreateObject("Main Camera");
    // Stands back from the plane z = 0, where the board and the tray lie.
    cameraObject.SetPosition(Vec3{0, 0, -10});
    cameraObject.AddComponent<Camera>()->orthographicSize = CAMERA_SIZE;

    BoardConfig board;
    board.position = Vec3{0, BOARD_Y, 0};
    board.width = BOARD_WIDTH;
    board.rows = ROWS;
    board.spacing = SPACING;
    board.placeShapeClip = clips.drop;
    board.matchLineClip = clips.line;
    Handle<Board> boardComponent = BoardTemplates::BuildBoard(nullptr, board);

    ShapePoolConfig tray;
    tray.position = Vec3{0, TRAY_Y, 0};
    tray.width = TRAY_WIDTH;
    tray.padding = TRAY_PADDING;
    tray.space = TRAY_SPACE;
    tray.holderCount = SLOT_COUNT;
    tray.shapeScale = SLOT_SHAPE_SCALE;
    Handle<ShapePool> pool = ShapeTemplates::BuildShapePool(nullptr, tray);

    GamePlayManager::Setup control;
    control.pool = pool;
    control.board = boardComponent;
    control.shapeTemplate = ShapeTemplates::ShapeTemplate();
    // The limits for the shapes come from the finished board's tile size and spacing and from the
    // tray's settings, so this can't move above either of them.
    control.shapeProvider = ShapeProvider::Load(
        ShapeProvider::DEFAULT_NAME,
        ShapeTableLimits::For(ROWS, boardComponent->TileSize(), boardComponent->Spacing(), tray));
    control.returnShapeClip = clips.returnShape;
    control.overClip = clips.gameOver;
    GameObject& controlObject = world.CreateObject("GamePlayManager");
    // The setup is moved from here, so `control` mustn't be read afterwards.
    Handle<GamePlayManager> gamePlayManager =
        controlObject.AddComponent<GamePlayManager>(std::move(control));
    // After the controller, so every frame's keys act on its finished drag step.
    controlObject.AddComponent<KeyboardPlay>(gamePlayManager);
    boardComponent->Object().AddComponent<PieceSymbols>();

    world.CreateObject("LevelManager")
        .AddComponent<Game::LevelManager>(boardComponent, gamePlayManager);
    // Adds the sizer to this camera and builds in World::Current(), so `world` has to be the
    // current one for the screens to join this scene.
    GameScreens::Build(&cameraObject);
    // After the drag controller, so each frame's feedback sees that frame's drag step.
    world.CreateObject("DragFeedback").AddComponent<DragFeedback>(gamePlayManager);
    // Beneath the game's panels: a dialog opening over a rising label covers it.
    GameObject& feedbackLayer = UIFactory::MakeCanvas("FeedbackCanvas", FEEDBACK_SORTING_ORDER);
    // Its labels go on a canvas of order -1, under the panels' canvas at 0.
    world.CreateObject("ScoreFeedback")
        .AddComponent<ScoreFeedback>(boardComponent, gamePlayManager,
                                     Handle<GameObject>(&feedbackLayer));
    world.CreateObject("FirstPlayHint").AddComponent<Game::FirstPlayHint>(gamePlayManager);
    // Nothing of the game listens to it; scenes that want pointer events on tiles subscribe.
    InputController::AddToScene(world);
}

/*
 * Connects the game to the engine: it registers the scenes with their shared sounds, supplies the
 * runtime's options and asset folder, loads the first scene, and gives the driver game commands
 * and state fields. Boot loads its scene by name, so RegisterScenes has to come first. The helpers
 * look up the level, controller and board afresh at each call, because a restart replaces them;
 * with no game loaded they give null and the state fields still answer. Place plays a drop through
 * the same pointer input a player uses, stepping frames between the events, and Ready tells when
 * such a press would work.
 */
#include "app/App.h"

#include "app/ClipFactory.h"
#include "app/Driver.h"
#include "app/MainScene.h"
#include "app/NumberText.h"
#include "app/SplashScene.h"
#include "app/UIDriver.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/assets/Assets.h"
#include "engine/platform/Application.h"
#include "engine/widgets/EventSystem.h"
#include "game/board/Board.h"
#include "game/common/UIFactory.h"
#include "game/control/GameManager.h"
#include "game/control/GamePlayManager.h"
#include "game/control/KeyboardPlay.h"
#include "game/control/LevelManager.h"
#include "game/shapes/Shape.h"
#include "game/shapes/ShapePool.h"
#include "game/shapes/TileHolder.h"
#include "game/storage/AudioManager.h"
#include "game/storage/DisplaySettings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

using Json = Driver::Json;

// The limit holds for each wait, not for a whole command: a full drop waits three times, so Place
// can take up to 30 seconds.
constexpr float PLACE_MAX_SECONDS = 10.0f;
constexpr float SETTLE_MAX_SECONDS = 10.0f;

// Scales, rounds to the nearest whole number and scales back, with halves going away from zero.
// Rounded(1.23456, 3) goes through 1234.56 and 1235 to 1.235.
double Rounded(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

Json Point(Vec2 point, int digits) {
    return Json::array({Rounded(point.x, digits), Rounded(point.y, digits)});
}

Handle<Game::LevelManager> Level() {
    return Game::LevelManager::Instance();
}

// Null while no level exists, so callers test the handle before using it.
Handle<GamePlayManager> Controller() {
    Handle<Game::LevelManager> level = Level();
    return level ? level->GetGamePlayManager() : nullptr;
}

Handle<Board> GameBoard() {
    Handle<GamePlayManager> controller = Controller();
    return controller ? controller->GetBoard() : nullptr;
}

// Without a camera the pointer goes to the point as given.
Vec2 ToScreen(float x, float y) {
    return Driver::ScreenPointOf(Vec2{x, y}).value_or(Vec2{x, y});
}

// Counts from the tile at cell 0,0, which must exist. With that tile at (-2, -3), a tile size of
// 0.9 and a spacing of 0.1, cell (3, 1) lies at (1, -2). The cell is not checked against the
// board's size: one outside it gives a point further along the same grid.
Vec2 CellCenter(const Board& board, Coord cell) {
    const Vec3 origin = board.Item(Coord{0, 0})->Object().Position();
    const float pitch = board.TileSize() + board.Spacing();
    return Vec2{origin.x + pitch * static_cast<float>(cell.x),
                origin.y + pitch * static_cast<float>(cell.y)};
}

// Adds a pointer command that moves the pointer to a world point and runs one frame.
void AddPointerCommand(Driver& driver, const std::string& name, void (*write)(Vec2)) {
    // The driver is captured by reference and has to outlive the command. The frame is run here so
    // that the game has seen this pointer event before the next command sends another.
    driver.AddPointCommand(name, [&driver, write](Vec2 world, std::string&) {
        write(ToScreen(world.x, world.y));
        driver.GetRuntime().Step();
        return true;
    });
}

// Drags the shape in a tray slot to a cell as a player would: press, wait for the lift, move,
// release, wait for the drop to end. Returns true only if the shape left its holder; a missing
// game, a slot out of range and an empty slot give false before any input is sent.
bool Place(Driver& driver, int slot, Coord cell) {
    Handle<GamePlayManager> controller = Controller();
    Handle<Board> board = GameBoard();
    if (!controller || !board || !controller->Pool())
        return false;
    const auto& holders = controller->Pool()->Holders();
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (slot < 0 || static_cast<size_t>(slot) >= holders.size() || !holders[slot] ||
        !holders[slot]->GetShape())
        return false;
    Runtime& runtime = driver.GetRuntime();
    const Handle<TileHolder> holder = holders[slot];
    const Handle<Shape> shape = holder->GetShape();
    // The game can go away between any two frames (a restart loads the scene again), so the
    // handles are checked after every frame; a shape whose game went away was not placed.
    const auto gameGone = [&] { return !controller || !board || !holder; };
    // A shape that goes back to the tray is still the one its holder has, so it counts as not
    // placed. One that was destroyed, or whose holder is empty or has another shape, counts as
    // placed.
    const auto placed = [&] { return !gameGone() && (!shape || holder->GetShape() != shape); };
    // A vanished game also ends the wait, and testing it first keeps the controller from being
    // used after it is gone.
    const auto dropEnded = [&] { return gameGone() || !controller->Placing(); };

    // A player lets the previous drop land before reaching for the next shape.
    driver.RunUntil(dropEnded, PLACE_MAX_SECONDS);
    // The wait ran frames, so what was checked before it has to be checked again.
    if (gameGone() || !shape)
        return false;
    // Read after the wait, so the press goes to where the shape is now.
    const Vec2 grab = shape->CenterPoint();
    Input::PressPointer(ToScreen(grab.x, grab.y));
    runtime.Step();
    if (gameGone() || !shape || controller->DraggingShape() != shape) {
        // Not picked up (no game running, or the press landed on the UI): let go again. The
        // answer still reports what happened to the shape.
        Input::ReleasePointer(ToScreen(grab.x, grab.y));
        runtime.Step();
        driver.RunUntil(dropEnded, PLACE_MAX_SECONDS);
        return placed();
    }
    // The gap to the target is measured only after the lift, since a shape still being lifted
    // would move on after the measurement.
    driver.RunUntil([&] { return gameGone() || !controller->Lifting(); }, PLACE_MAX_SECONDS);
    if (gameGone() || !shape) {
        // Lets the pointer go even though the shape is lost, so the press does not carry over into
        // later commands.
        Input::ReleasePointer(Input::MousePosition());
        runtime.Step();
        return false;
    }

    // The drag moves the shape by the pointer's movement, so moving the pointer by the gap
    // between the shape's origin and the target cell lands the origin on that cell.
    const Vec3 origin = shape->Object().Position();
    const Vec2 target = CellCenter(*board, cell);
    const Vec2 pointer = controller->MouseWorldPoint();
    // With the pointer at (1, -4), the origin at (0.5, -3) and the target at (2, 1), the drop
    // point is (2.5, 0): the pointer moves by (1.5, 4), and so does the shape.
    const Vec2 drop{pointer.x + target.x - origin.x, pointer.y + target.y - origin.y};
    Input::MovePointer(ToScreen(drop.x, drop.y));
    // The move gets a frame of its own, so the drag has followed the pointer before the release
    // ends it.
    runtime.Step();
    Input::ReleasePointer(ToScreen(drop.x, drop.y));
    runtime.Step();
    // Waits for the holder's own routines too, which dropEnded does not look at, so the holder is
    // at rest when the command answers.
    driver.RunUntil(
        [&] { return gameGone() || (!controller->Placing() && !holder->HasRunningRoutines()); },
        PLACE_MAX_SECONDS);
    return placed();
}

// Counts the running routines of the whole world, not just those of the board or the tray.
bool AnythingAnimating(World& world) {
    return world.Routines().RunningCount() > 0;
}

// True when a press on any tray shape would pick it up now: a game is being played, the drag
// controller takes input and holds or places nothing, the tray animates nothing, and no UI
// element takes pointer hits over a tray shape. Tests wait on this rather than on time.
bool Ready() {
    Handle<Game::LevelManager> level = Level();
    Handle<GamePlayManager> controller = Controller();
    // The null tests stand before the calls that depend on them, so a scene still being set up
    // reads as not ready.
    if (!level || level->CurrentState() != Game::LevelManager::State::Playing || !controller ||
        !controller->Active() || !controller->IsActiveAndEnabled() || controller->IsOver() ||
        controller->Dragging() || controller->Placing() || !controller->Pool())
        return false;
    for (const Handle<TileHolder>& holder : controller->Pool()->Holders()) {
        if (!holder || holder->HasRunningRoutines())
            return false;
        // An empty holder does not hold readiness back; only a missing or animating one, or a
        // covered shape, does. The point tested is the shape's center, the same one Place presses.
        if (Handle<Shape> shape = holder->GetShape()) {
            const Vec2 center = shape->CenterPoint();
            if (!EventSystem::RaycastAll(ToScreen(center.x, center.y)).empty())
                return false;
        }
    }
    return true;
}

// One string per row, with '.' for an empty cell, the digit of a piece's color from 0 to 9, and
// '#' for other colors. The row count serves as the width too, so the board is taken to be square.
// Null without a board.
Json BoardRows() {
    Handle<Board> board = GameBoard();
    if (!board)
        return nullptr;
    Json rows = Json::array();
    const int size = board->Rows();
    // Cell y grows upwards, so counting down puts the top row first, as on the screen. On a board
    // of 4, a piece of color 3 at (1, 0) shows as ".3.." in the last string.
    for (int y = size - 1; y >= 0; --y) {
        std::string row(static_cast<size_t>(size), '.');
        for (int x = 0; x < size; ++x) {
            Handle<BoardTile> cell = board->Item(Coord{x, y});
            Handle<Piece> piece = cell ? cell->GetTile().As<Piece>() : nullptr;
            // A color past 9 has no single digit: '0' + 10 would give ':'.
            if (piece)
                row[static_cast<size_t>(x)] = piece->Color() >= 0 && piece->Color() < 10
                                                  ? static_cast<char>('0' + piece->Color())
                                                  : '#';
        }
        rows.push_back(row);
    }
    return rows;
}

// Gives a script the numbers CellCenter works with, so it can find a cell's center as origin +
// pitch * cell and aim the pointer commands itself.
Json Geometry() {
    Handle<Board> board = GameBoard();
    if (!board || !board->Item(Coord{0, 0}))
        return nullptr;
    const Vec3 origin = board->Item(Coord{0, 0})->Object().Position();
    return Json{{"origin", Point(Vec2{origin.x, origin.y}, 4)},
                {"pitch", Rounded(board->TileSize() + board->Spacing(), 6)},
                {"tileSize", Rounded(board->TileSize(), 6)}};
}

Json Tray() {
    Handle<GamePlayManager> controller = Controller();
    if (!controller || !controller->Pool())
        return nullptr;
    Json tray = Json::array();
    const auto& holders = controller->Pool()->Holders();
    for (size_t slot = 0; slot < holders.size(); ++slot) {
        Handle<Shape> shape = holders[slot] ? holders[slot]->GetShape() : nullptr;
        if (!shape) {
            // The null keeps every later shape at the array index that equals its slot, the number
            // the place command takes.
            tray.push_back(nullptr);
            continue;
        }
        Json cells = Json::array();
        for (const Handle<Piece>& piece : shape->Pieces())
            if (piece)
                cells.push_back(
                    Json::array({piece->LocalCoordinate().x, piece->LocalCoordinate().y}));
        const Vec3 origin = shape->Object().Position();
        tray.push_back(Json{{"slot", slot},
                            {"color", shape->Color()},
                            {"cells", cells},
                            {"origin", Point(Vec2{origin.x, origin.y}, 3)},
                            {"center", Point(shape->CenterPoint(), 3)}});
    }
    return tray;
}

Json KeyboardSelection() {
    Handle<GamePlayManager> controller = Controller();
    Handle<KeyboardPlay> keys = controller ? controller->GetComponent<KeyboardPlay>() : nullptr;
    // A selection exists only when keys is set, so Fits below needs no null test of its own.
    const auto selection = keys ? keys->CurrentSelection() : std::nullopt;
    if (!selection)
        return nullptr;
    return Json{{"slot", selection->slot},
                {"cell", Json::array({selection->cell.x, selection->cell.y})},
                {"fits", keys->Fits()}};
}

} // namespace

void App::RegisterScenes(World& world) {
    // Each clip is made once and shared, so the clips prepared by the backend are the very ones
    // the button feedback and the main scene play.
    const auto click = ClipFactory::Click();
    UIFactory::SetButtonFeedback(
        [click] { AudioManager::PlayEffect(click, AudioManager::EFFECT_VOLUME); });
    MainScene::Clips clips{ClipFactory::Drop(), ClipFactory::Line(), ClipFactory::Return(),
                           ClipFactory::GameOver()};
    world.GetBackend().PrepareClips(
        {click, clips.drop, clips.line, clips.returnShape, clips.gameOver});
    // The clips are captured by value and stay alive for each later load of the scene. The world
    // is captured by reference and must outlive the registration.
    world.RegisterScene(MainScene::NAME, [&world, clips] { MainScene::Build(world, clips); });
    world.RegisterScene(SplashScene::NAME, [] { SplashScene::Build(); });
}

// Sets only what is the same for every run; AppOptions::ToRuntimeOptions adds the seed, data
// folder, frame rate and asset folder.
Runtime::Options App::RuntimeOptions() {
    Runtime::Options options;
    options.appName = NAME;
    options.identifier = IDENTIFIER;
    options.storeFileName = STORE_FILE;
    // The best score never goes down, also when a second instance writes the same file.
    options.keysKeptHighest = {MyGame::GameManager::BEST_SCORE_KEY};
    return options;
}

std::string App::FindAssets() {
    // The program does not move while it runs: its folders are looked for once, although the
    // start asks twice (whether there are assets at all, then for the runtime's options).
    static const std::string found = [] {
        const std::string program = Application::ExecutableFolder();
        if (program.empty())
            return std::string();
        // The folder beside the program is tried first and wins when both exist.
        for (const std::string& folder :
             {program + "/" + Assets::FOLDER, program + "/" + INSTALLED_ASSETS}) {
            // With an error code, a folder that is missing or cannot be examined counts as absent
            // instead of throwing.
            std::error_code error;
            if (std::filesystem::is_directory(folder, error))
                return std::filesystem::weakly_canonical(folder, error).string();
        }
        return std::string();
    }();
    return found;
}

// The first scene makes the components that live for the whole run.
void App::Boot(World& world) {
    // Comes before the load, so the run has begun by the time the scene's components are made.
    MyGame::GameManager::BeginRun();
    world.LoadSceneNow(FIRST_SCENE);
}

// The state fields look the game up when they are asked, not here, so they can be added before a
// scene is loaded and stay right after a restart.
void App::ExtendDriver(Driver& driver) {
    UIDriver::Extend(driver);
    AddPointerCommand(driver, "press", &Input::PressPointer);
    AddPointerCommand(driver, "move", &Input::MovePointer);
    AddPointerCommand(driver, "release", &Input::ReleasePointer);

    driver.AddCommand("place", [&driver](const std::vector<std::string>& args, std::string& error) {
        int slot = 0, x = 0, y = 0;
        // The count is tested first, so the three indexes are valid when they are read.
        if (args.size() != 3 || !NumberText::ParseWhole(args[0], slot) ||
            !NumberText::ParseWhole(args[1], x) || !NumberText::ParseWhole(args[2], y)) {
            error = "place takes SLOT X Y (integers)";
            return false;
        }
        // A shape that could not be placed is an answer, not an error: the command prints false
        // and still succeeds. Only malformed arguments make it fail.
        driver.Print(Json{{"placed", Place(driver, slot, Coord{x, y})}});
        return true;
    });
    driver.AddCommand(
        "settle", [&driver](const std::vector<std::string>& args, std::string& error) {
            if (!args.empty()) {
                error = "settle takes no arguments";
                return false;
            }
            World& world = driver.GetRuntime().GetWorld();
            // Succeeds also when the time limit ends the wait while something still animates.
            driver.RunUntil([&world] { return !AnythingAnimating(world); }, SETTLE_MAX_SECONDS);
            return true;
        });
    driver.AddCommand("key", [&driver](const std::vector<std::string>& args, std::string& error) {
        // A wrong number of arguments and an unknown key name both end as no name, and so share
        // one message.
        const auto name = args.size() == 1 ? Input::KnownKeyName(args[0]) : std::nullopt;
        if (!name) {
            error = "key takes a letter, a digit or a key name (Tab, Return, Space, Escape, "
                    "Left, Right, Up, Down, ...)";
            return false;
        }
        Input::PressKey(*name);
        driver.GetRuntime().Step();
        return true;
    });
    driver.AddStateField("score", [] {
        Handle<Game::LevelManager> level = Level();
        // Null tells "no level" apart from a score of 0.
        return level ? Json(level->Score()) : Json(nullptr);
    });
    driver.AddStateField("best", [] { return Json(MyGame::GameManager::BEST_SCORE()); });
    driver.AddStateField("state", [] {
        Handle<Game::LevelManager> level = Level();
        // Without a level the field still holds a name, that of State::None.
        return Json(Game::LevelManager::StateName(level ? level->CurrentState()
                                                        : Game::LevelManager::State::None));
    });
    driver.AddStateField("over", [] {
        Handle<GamePlayManager> controller = Controller();
        return Json(controller && controller->IsOver());
    });
    driver.AddStateField("board", [] { return BoardRows(); });
    driver.AddStateField("geometry", [] { return Geometry(); });
    driver.AddStateField("tray", [] { return Tray(); });
    driver.AddStateField("dragging", [] {
        Handle<GamePlayManager> controller = Controller();
        return Json(controller && controller->Dragging());
    });
    driver.AddStateField("ready", [] { return Json(Ready()); });
    driver.AddStateField("lifting", [] {
        Handle<GamePlayManager> controller = Controller();
        return Json(controller && controller->Lifting());
    });
    driver.AddStateField("keyboard", [] { return KeyboardSelection(); });
    driver.AddStateField("motion", [] { return Json(Rounded(DisplaySettings::MotionScale(), 3)); });
    driver.AddStateField("sound", [] { return Json(AudioManager::IsSoundEnable()); });
}

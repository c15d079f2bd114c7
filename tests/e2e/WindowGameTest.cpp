#include <gtest/gtest.h>

#ifdef BP_HAVE_WINDOW

#include "TempFolder.h"
#include "engine/backends/window/PngPicture.h"

#include <nlohmann/json.hpp>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Json = nlohmann::json;

constexpr int ANSWER_TIMEOUT_MS = 60000;

// The built game in its window, driven line by line through --script /dev/stdin.
class WindowSession {
public:
    WindowSession(const std::filesystem::path& dataDir, int seed) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        const std::string seedText = std::to_string(seed);
        const std::string dataText = dataDir.string();
        std::vector<char*> argv{
            const_cast<char*>(BP_BINARY),        const_cast<char*>("--script"),
            const_cast<char*>("/dev/stdin"),     const_cast<char*>("--seed"),
            const_cast<char*>(seedText.c_str()), const_cast<char*>("--data-dir"),
            const_cast<char*>(dataText.c_str()), nullptr};
        _started = posix_spawn(&_pid, BP_BINARY, &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        _in = toChild[1];
        _out = fromChild[0];
    }

    ~WindowSession() {
        Send("quit");
        close(_in);
        close(_out);
        if (_started) {
            int status = 0;
            waitpid(_pid, &status, 0);
        }
    }

    bool Started() const { return _started; }

    void Send(const std::string& line) {
        const std::string text = line + "\n";
        if (write(_in, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            ADD_FAILURE() << "the game stopped reading at: " << line;
    }

    // Sends a command that answers with one JSON line and returns that line.
    Json Ask(const std::string& line) {
        Send(line);
        std::string answer;
        while (true) {
            const size_t end = _buffer.find('\n');
            if (end != std::string::npos) {
                answer = _buffer.substr(0, end);
                _buffer.erase(0, end + 1);
                break;
            }
            pollfd ready{_out, POLLIN, 0};
            char chunk[4096];
            const ssize_t got =
                poll(&ready, 1, ANSWER_TIMEOUT_MS) > 0 ? read(_out, chunk, sizeof chunk) : -1;
            if (got <= 0) {
                ADD_FAILURE() << "no answer to: " << line;
                return Json::object();
            }
            _buffer.append(chunk, static_cast<size_t>(got));
        }
        return Json::parse(answer, nullptr, false);
    }

    // Steps a frame at a time until `done` holds for the state, at most `maxFrames` frames of
    // game time, answering a first run's consent question when the game asks it; answers the
    // last state.
    template <class Done> Json StepUntil(Done done, int maxFrames = 900) {
        Json state = Ask("state");
        // An empty answer means the game stopped answering (already reported).
        for (int frame = 0;
             frame < maxFrames && state.is_object() && !state.empty() && !done(state); ++frame) {
            const Json buttons = state.value("buttons", Json::array());
            const bool asked =
                std::find(buttons.begin(), buttons.end(), Json("YesButton")) != buttons.end();
            Send(asked ? "click YesButton" : "frames 1");
            state = Ask("state");
        }
        return state;
    }

private:
    pid_t _pid = 0;
    bool _started = false;
    int _in = -1;
    int _out = -1;
    std::string _buffer;
};

// World points to screenshot pixels (y down), from the view the game reports.
struct ScreenMap {
    explicit ScreenMap(const Json& view)
        : width(view["screen"][0].get<float>()), height(view["screen"][1].get<float>()),
          eyeX(view["camera"][0].get<float>()), eyeY(view["camera"][1].get<float>()),
          pixelsPerUnit(height / (2 * view["orthographicSize"].get<float>())) {}

    std::pair<int, int> Pixel(float x, float y) const {
        return {static_cast<int>(std::lround((x - eyeX) * pixelsPerUnit + width / 2)),
                static_cast<int>(std::lround(height / 2 - (y - eyeY) * pixelsPerUnit))};
    }

    float width, height, eyeX, eyeY, pixelsPerUnit;
};

class WindowGameTest : public ::testing::Test {
protected:
    TempFolder folder{"bp-window-game"};
};

Rgb Sample(const PngPicture& picture, std::pair<int, int> at) {
    return picture.At(at.first, at.second);
}

// The first cell of an empty board of `size` where every cell of the tray shape lands inside it.
std::optional<std::pair<int, int>> FirstCellOnTheEmptyBoard(const Json& shape, int size) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool fits = true;
            for (const Json& cell : shape["cells"]) {
                const int cx = x + cell[0].get<int>(), cy = y + cell[1].get<int>();
                fits = fits && cx >= 0 && cy >= 0 && cx < size && cy < size;
            }
            if (fits)
                return std::make_pair(x, y);
        }
    return std::nullopt;
}

// Through the first run's consent question until a press on a tray shape would pick it up and
// nothing animates any more (the loading screen has faded from the board).
Json OpenSettledGame(WindowSession& game) {
    const Json ready = game.StepUntil(
        [](const Json& s) { return s.value("scene", "") == "Main" && s.value("ready", false); });
    if (!ready.value("ready", false))
        return ready;
    game.Send("settle");
    return game.Ask("state");
}

// What a resumed game must bring back: the board, the tray's shapes and the score.
Json ShownGame(const Json& state) {
    Json tray = Json::array();
    for (const Json& slot : state.value("tray", Json::array()))
        tray.push_back(slot.is_object() ? Json{slot["color"], slot["cells"]} : Json());
    return {{"board", state.value("board", Json())}, {"tray", tray}, {"score", state["score"]}};
}

TEST_F(WindowGameTest, ShowsAShapeDraggedWithTheMouseOnItsBoardCellsAndTheNewScore) {
    WindowSession game(folder / "data", 11);
    ASSERT_TRUE(game.Started());
    const Json before = OpenSettledGame(game);
    ASSERT_TRUE(before.value("ready", false)) << before.dump();
    ASSERT_TRUE(before["view"].contains("camera")) << before.dump();
    const ScreenMap screen(before["view"]);
    const Json& geometry = before["geometry"];
    const float originX = geometry["origin"][0], originY = geometry["origin"][1];
    const float pitch = geometry["pitch"];
    const int size = static_cast<int>(before["board"].size());
    auto cellPixel = [&](int x, int y) {
        return screen.Pixel(originX + pitch * static_cast<float>(x),
                            originY + pitch * static_cast<float>(y));
    };
    const Json shape = before["tray"][0];
    ASSERT_TRUE(shape.is_object()) << before.dump();
    const std::optional<std::pair<int, int>> target = FirstCellOnTheEmptyBoard(shape, size);
    ASSERT_TRUE(target);
    ASSERT_EQ(game.Ask("screenshot " + (folder / "before.png").string()).value("screenshot", ""),
              (folder / "before.png").string());

    // Pick the shape up, let the lift finish, then carry its first cell onto the target.
    const float pressX = shape["center"][0], pressY = shape["center"][1];
    game.Send("press " + std::to_string(pressX) + " " + std::to_string(pressY));
    const Json lifted = game.StepUntil(
        [](const Json& s) { return s.value("dragging", false) && !s.value("lifting", true); });
    ASSERT_TRUE(lifted.value("dragging", false) && !lifted.value("lifting", true)) << lifted.dump();
    const float heldX = lifted["tray"][0]["origin"][0], heldY = lifted["tray"][0]["origin"][1];
    const float goalX = originX + pitch * static_cast<float>(target->first);
    const float goalY = originY + pitch * static_cast<float>(target->second);
    const int steps = 12;
    float pointerX = pressX, pointerY = pressY;
    for (int step = 1; step <= steps; ++step) {
        const float t = static_cast<float>(step) / steps;
        pointerX = pressX + (goalX - heldX) * t;
        pointerY = pressY + (goalY - heldY) * t;
        game.Send("move " + std::to_string(pointerX) + " " + std::to_string(pointerY));
    }
    game.Send("release " + std::to_string(pointerX) + " " + std::to_string(pointerY));
    game.Send("settle");
    const Json after = game.Ask("state");
    ASSERT_GT(after.value("score", 0), 0) << after.dump();
    const std::string afterShot = (folder / "after.png").string();
    ASSERT_EQ(game.Ask("screenshot " + afterShot).value("screenshot", ""), afterShot);

    const PngPicture first((folder / "before.png").string());
    const PngPicture second(afterShot);
    ASSERT_TRUE(first.Valid() && second.Valid());
    ASSERT_EQ(first.Width(), 540);
    ASSERT_EQ(first.Height(), 960);

    // The empty board: every cell shows the same colour, set off from the background.
    const Rgb empty = Sample(first, cellPixel(0, 0));
    const Json& background = before["view"]["background"];
    const Rgb backdrop{static_cast<int>(std::lround(background[0].get<float>() * 255)),
                       static_cast<int>(std::lround(background[1].get<float>() * 255)),
                       static_cast<int>(std::lround(background[2].get<float>() * 255))};
    EXPECT_GT(empty.DistanceTo(backdrop), 10);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            EXPECT_LE(Sample(first, cellPixel(x, y)).DistanceTo(empty), 6)
                << "cell " << x << "," << y;

    // The placed pieces show the shape's colour as the tray drew it; the other cells stay empty.
    const Rgb pieceColour = Sample(first, screen.Pixel(shape["origin"][0], shape["origin"][1]));
    EXPECT_GT(pieceColour.DistanceTo(empty), 60);
    const char digit = static_cast<char>('0' + shape["color"].get<int>());
    int placed = 0;
    for (int y = 0; y < size; ++y) {
        const std::string row = after["board"][size - 1 - y];
        for (int x = 0; x < size; ++x) {
            const Rgb shown = Sample(second, cellPixel(x, y));
            if (row[static_cast<size_t>(x)] == digit) {
                ++placed;
                EXPECT_LE(shown.DistanceTo(pieceColour), 24) << "placed cell " << x << "," << y;
            } else if (row[static_cast<size_t>(x)] == '.') {
                EXPECT_LE(shown.DistanceTo(empty), 6) << "empty cell " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(placed, static_cast<int>(shape["cells"].size()));

    // The score label was redrawn with the new score.
    const Json& labels = after["view"]["labels"];
    ASSERT_TRUE(labels.contains("ScoreText")) << after["view"].dump();
    const Json& rect = labels["ScoreText"];
    const int left = static_cast<int>(rect[0].get<float>()),
              width = static_cast<int>(rect[2].get<float>());
    const int top = static_cast<int>(screen.height - rect[1].get<float>() - rect[3].get<float>());
    const int height = static_cast<int>(rect[3].get<float>());
    int changed = 0;
    for (int y = std::max(0, top); y < std::min(960, top + height); ++y)
        for (int x = std::max(0, left); x < std::min(540, left + width); ++x)
            changed += first.At(x, y).DistanceTo(second.At(x, y)) > 30;
    EXPECT_GT(changed, 20);
}

// The window's pointer commands turn world points into whole window pixels: one far off the
// window stays on its side of the window, one with no window pixel at all is refused, and the
// shape dragged there comes back to its slot.
TEST_F(WindowGameTest, APointerFarOffTheWindowStaysOnItsSideAndTheShapeComesBack) {
    WindowSession game(folder / "data", 11);
    ASSERT_TRUE(game.Started());
    const Json before = OpenSettledGame(game);
    ASSERT_TRUE(before.value("ready", false)) << before.dump();
    const Json center = before["tray"][0]["center"];
    game.Send("press " + center[0].dump() + " " + center[1].dump());
    const Json lifted = game.StepUntil(
        [](const Json& s) { return s.value("dragging", false) && !s.value("lifting", true); });
    ASSERT_TRUE(lifted.value("dragging", false)) << lifted.dump();
    const float heldX = lifted["tray"][0]["origin"][0], heldY = lifted["tray"][0]["origin"][1];

    game.Send("move 1e30 -1e30");
    const Json far = game.Ask("state");
    EXPECT_GT(far["tray"][0]["origin"][0].get<float>(), heldX + 1) << far["tray"].dump();
    EXPECT_LT(far["tray"][0]["origin"][1].get<float>(), heldY - 1) << far["tray"].dump();
    // 1e38 world units lie beyond any float once in window pixels.
    EXPECT_TRUE(game.Ask("move 1e38 1e38").contains("error"));

    game.Send("release 1e30 -1e30");
    game.Send("settle");
    const Json after = game.Ask("state");
    EXPECT_FALSE(after.value("dragging", true)) << after.dump();
    EXPECT_EQ(after["tray"][0]["center"], center);
    EXPECT_TRUE(after.value("ready", false)) << after.dump();
}

// The window keeps the unfinished game as the headless game does: the next start on the same
// data folder shows the board, tray and score of the last finished move, and draws its pieces.
TEST_F(WindowGameTest, TheNextStartShowsAndDrawsTheGameLeftAtQuit) {
    Json played;
    std::pair<int, int> placedCell;
    {
        WindowSession game(folder / "data", 11);
        ASSERT_TRUE(game.Started());
        const Json before = OpenSettledGame(game);
        ASSERT_TRUE(before.value("ready", false)) << before.dump();
        const Json& shape = before["tray"][0];
        const auto target =
            FirstCellOnTheEmptyBoard(shape, static_cast<int>(before["board"].size()));
        ASSERT_TRUE(target);
        ASSERT_EQ(game.Ask("place 0 " + std::to_string(target->first) + " " +
                           std::to_string(target->second)),
                  Json({{"placed", true}}));
        played = game.Ask("state");
        placedCell = {target->first + shape["cells"][0][0].get<int>(),
                      target->second + shape["cells"][0][1].get<int>()};
    }
    WindowSession again(folder / "data", 12);
    ASSERT_TRUE(again.Started());
    const Json resumed = OpenSettledGame(again);
    ASSERT_TRUE(resumed.value("ready", false)) << resumed.dump();
    EXPECT_EQ(ShownGame(resumed), ShownGame(played));

    const std::string shot = (folder / "resumed.png").string();
    ASSERT_EQ(again.Ask("screenshot " + shot).value("screenshot", ""), shot);
    const PngPicture picture(shot);
    ASSERT_TRUE(picture.Valid());
    const ScreenMap screen(resumed["view"]);
    const Json& geometry = resumed["geometry"];
    auto cellPixel = [&](std::pair<int, int> cell) {
        const float pitch = geometry["pitch"];
        return screen.Pixel(geometry["origin"][0].get<float>() + pitch * cell.first,
                            geometry["origin"][1].get<float>() + pitch * cell.second);
    };
    const int size = static_cast<int>(resumed["board"].size());
    std::optional<std::pair<int, int>> emptyCell;
    for (int y = 0; y < size && !emptyCell; ++y)
        for (int x = 0; x < size && !emptyCell; ++x)
            if (resumed["board"][size - 1 - y].get<std::string>()[static_cast<size_t>(x)] == '.')
                emptyCell = std::make_pair(x, y);
    ASSERT_TRUE(emptyCell);
    EXPECT_GT(
        Sample(picture, cellPixel(placedCell)).DistanceTo(Sample(picture, cellPixel(*emptyCell))),
        60);
}

} // namespace

#else

TEST(WindowGameTest, NeedsTheWindowBuild) {
    GTEST_SKIP() << "built without the SDL window (BP_WINDOW=OFF)";
}

#endif

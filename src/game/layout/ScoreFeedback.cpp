/*
 * Turns the board's score events and the controller's game over into floating labels, particle
 * bursts, a camera shake and haptic pulses. OnScored tells a drop from a clear by the state the
 * board is in when it raises the event, then starts the effects. Labels wait in a list that Update
 * animates until their objects are destroyed. A shake is split in two: OnGUI displaces the camera
 * and a routine puts it back at the end of the frame, both relative to one stored rest position.
 * The Update and Gui hooks sleep when idle, so whatever starts an effect has to wake its hook.
 */
#include "game/layout/ScoreFeedback.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "game/board/Board.h"
#include "game/common/UIFactory.h"
#include "game/control/GamePlayManager.h"
#include "game/layout/PointsFeedback.h"
#include "game/shapes/PieceSpriteFactory.h"
#include "game/shapes/Shape.h"
#include "game/storage/DisplaySettings.h"
#include "game/storage/Haptics.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float PI = 3.14159265f;
constexpr Vec2 LABEL_SIZE{360, 90};
// The label pops in a little larger than its size for this part of its life.
constexpr float POP_PART = 0.12f;
// Fraction of the life after which the label fades: with 0.9 seconds it stays opaque for 0.54 and
// fades over the remaining 0.36.
constexpr float FADE_FROM = 0.6f;
constexpr Rgba BURST_COLOR{1.0f, 0.95f, 0.75f, 1};
// Position of the label relative to its parent, the shadow: the label sits 2 left and 3 up, which
// leaves the shadow showing at the lower right.
constexpr Vec2 SHADOW_OFFSET{-2, 3};
constexpr Rgba SHADOW_COLOR{0.02f, 0.03f, 0.07f, 0.75f};
} // namespace

ScoreFeedback::ScoreFeedback(Handle<Board> board, Handle<GamePlayManager> controller,
                             Handle<GameObject> layer)
    : _board(std::move(board)), _controller(std::move(controller)), _layer(std::move(layer)) {}

// The empty string also tells OnScored to leave out the bursts and the shake.
std::string ScoreFeedback::ClearWord(int lines) {
    switch (lines) {
    case 0:
    case 1:
        return "";
    case 2:
        return "Double!";
    case 3:
        return "Triple!";
    case 4:
        return "Quad!";
    default:
        return "Unreal!";
    }
}

void ScoreFeedback::OnEnable() {
    // The hooks decide again in their next pass whether they have anything to do.
    WakeHook(FrameHook::Update);
    WakeHook(FrameHook::Gui);
    if (_board)
        _scoredId = _board->Scored.Subscribe(*this, [this](int points) { OnScored(points); });
    if (_controller)
        _overId = _controller->GameOver.Subscribe(*this, [this] { OnGameOver(); });
}

void ScoreFeedback::OnDisable() {
    if (_board)
        _board->Scored.Unsubscribe(_scoredId);
    if (_controller)
        _controller->GameOver.Unsubscribe(_overId);
    StopShake();
}

// Relies on when the board raises the event: a shape that still matches a spot means a drop,
// otherwise the matched lines are taken as a clear. With neither, nothing is shown.
void ScoreFeedback::OnScored(int points) {
    if (!_board)
        return;
    _cells.clear();
    const auto match = _board->MatchCoordinateForDragShape();
    const Handle<Shape> shape = _board->DraggingShape();
    if (match && shape) {
        // The drop: the board raises the piece count while the shape still hangs over its spot.
        for (const auto& piece : shape->Pieces())
            if (piece)
                _cells.push_back(*match + piece->LocalCoordinate());
        ShowPoints(points, CentreOf(_cells), DROP_FONT_SIZE, DROP_COLOR);
        Haptics::Pulse(Haptics::DROP_MILLISECONDS);
        return;
    }
    // The lines, raised after the landing while the board still holds the lines to clear.
    const auto lines = _board->MatchLines();
    // A cell where two matched lines cross is added twice and so weighs double in the centre.
    for (const auto& line : lines)
        _cells.insert(_cells.end(), line.begin(), line.end());
    if (_cells.empty())
        return;
    const Vec3 centre = CentreOf(_cells);
    const int count = static_cast<int>(lines.size());
    ShowPoints(points, centre, CLEAR_FONT_SIZE, CLEAR_COLOR);
    if (const std::string word = ClearWord(count); !word.empty()) {
        Handle<Text> wordLabel = MakeLabel(WORD_NAME, word, WORD_FONT_SIZE);
        // The word has no PointsFeedback to remove it, so its destruction is scheduled here, on
        // the shadow parent that carries the label.
        World::Current().Destroy(*wordLabel->Object().Parent(), LABEL_SECONDS);
        Float(wordLabel, centre + Vec3{0, WORD_ABOVE, 0}, WORD_FONT_SIZE, CLEAR_COLOR);
        // The count multiplies twice, per line and over the lines: two lines give 2 bursts of 16,
        // three give 3 of 24, before motion scaling.
        for (const auto& line : lines)
            Burst(CentreOf(line), BURST_PER_LINE * count);
        // Two lines give 0.10, three 0.15, and four would give 0.20 but are held at 0.18.
        Shake(std::min(SHAKE_PER_LINE * static_cast<float>(count), SHAKE_MAX));
    }
    Haptics::Pulse(Haptics::LINE_MILLISECONDS * count);
}

void ScoreFeedback::OnGameOver() {
    Haptics::Pulse(Haptics::GAME_OVER_MILLISECONDS);
}

// Averages the world positions of the cells that have a tile. Without any it returns the origin
// instead of dividing by zero.
Vec3 ScoreFeedback::CentreOf(std::span<const Coord> cells) const {
    Vec3 sum{0, 0, 0};
    int count = 0;
    for (const Coord& cell : cells) {
        if (Handle<BoardTile> tile = _board->Item(cell)) {
            sum = sum + tile->Object().Position();
            ++count;
        }
    }
    return count > 0 ? sum * (1.0f / static_cast<float>(count)) : sum;
}

Handle<Text> ScoreFeedback::MakeLabel(const char* name, const std::string& text, int fontSize) {
    // A dark copy of the label is its parent, drawn first and a little lower, so the text
    // reads over pieces of any colour.
    Handle<Text> shadow = UIFactory::MakeText(*_layer, std::string(name) + "Shadow", text, fontSize,
                                              {0, 0}, LABEL_SIZE, {0, 0});
    shadow->bold = true;
    Handle<Text> label =
        UIFactory::MakeText(shadow->Object(), name, text, fontSize, SHADOW_OFFSET, LABEL_SIZE);
    label->bold = true;
    return label;
}

void ScoreFeedback::ShowPoints(int points, Vec3 world, int fontSize, Rgba color) {
    Handle<Text> label = MakeLabel(POINTS_NAME, "", fontSize);
    // PointsFeedback sits on the shadow, so its timed destruction takes the label along. SetValue
    // has to come before Float, which copies the finished text to the shadow.
    label->Object().Parent()->AddComponent<PointsFeedback>(label, LABEL_SECONDS)->SetValue(points);
    Float(label, world, fontSize, color);
}

void ScoreFeedback::Float(Handle<Text> text, Vec3 world, int fontSize, Rgba color) {
    // Stays the starting point when there is no main camera or no canvas on the layer.
    Vec2 start{0, 0};
    Handle<Camera> camera = Camera::Main();
    Handle<Canvas> canvas = _layer ? _layer->GetComponent<Canvas>() : nullptr;
    if (camera && canvas) {
        const Vec3 screen = camera->WorldToScreenPoint(world);
        const float scale = canvas->ScaleFactor();
        // Screen pixels become canvas units: at a scale factor of 2, x = 600 becomes 300.
        start = Vec2{screen.x / scale, screen.y / scale};
    }
    text->color = color;
    GameObject& shadow = *text->Object().Parent();
    if (auto shadowText = shadow.GetComponent<Text>()) {
        shadowText->SetText(text->GetText());
        shadowText->color = SHADOW_COLOR;
    }
    _floating.push_back({text, shadow.GetComponent<Text>(), shadow.GetComponent<RectTransform>(),
                         start, Time::TimeAsDouble(), fontSize, color});
    _floating.back().rect->anchoredPosition = start;
    WakeHook(FrameHook::Update);
}

void ScoreFeedback::Burst(Vec3 at, int count) {
    // Rounded after scaling: 16 shards at a motion scale of 0.5 become 8, and at 0 no object is
    // created.
    const int shards =
        static_cast<int>(std::lround(static_cast<float>(count) * DisplaySettings::MotionScale()));
    if (shards <= 0)
        return;
    static const auto texture = PieceSpriteFactory::CreateParticleTexture(BURST_COLOR);
    GameObject& object = World::Current().CreateObject(BURST_NAME);
    object.SetPosition(at);
    World::Current().WithinBuild([&] {
        auto burst = object.AddComponent<ParticleSystem>();
        burst->mainTexture = texture;
        burst->burstCount = shards;
        burst->startSpeedMin = 4.0f;
        burst->startSpeedMax = 9.0f;
        burst->startSizeMin = 0.18f;
        burst->startSizeMax = 0.4f;
        burst->startLifetimeMin = 0.5f;
        burst->startLifetimeMax = 0.95f;
        burst->sortingOrder = 20;
    });
    World::Current().Destroy(object, BURST_SECONDS);
}

void ScoreFeedback::Shake(float amplitude) {
    const float strength = amplitude * DisplaySettings::MotionScale();
    if (strength <= 0)
        return;
    Handle<Camera> camera = Camera::Main();
    if (!camera)
        return;
    // The rest position is read only when a shake begins on this camera. Reading it again during a
    // shake could store a displaced position and leave the camera there.
    if (!_shakeCamera || _shakeCamera != camera) {
        StopShake();
        _shakeCamera = camera;
        _cameraRest = camera->Object().Position();
    }
    _shakeStart = Time::TimeAsDouble();
    // The clock restarts but the larger amplitude stays: a 0.10 shake during one of 0.18 runs the
    // full time again at 0.18.
    _shakeAmplitude = std::max(strength, _shakeAmplitude);
    WakeHook(FrameHook::Gui);
    // One restoring routine serves overlapping shakes.
    if (!_restoring.IsRunning())
        _restoring = StartRoutine(RestoreCameraEnumerator());
}

Routine ScoreFeedback::RestoreCameraEnumerator() {
    while (_shakeCamera && _shakeAmplitude > 0) {
        co_await EndOfFrame{};
        // Checked again because StopShake may have cleared the camera while the routine was
        // waiting.
        if (_shakeCamera)
            _shakeCamera->Object().SetPosition(_cameraRest);
        co_await NextFrame{};
    }
}

// Dropping the camera makes the next Shake record a fresh rest position, and the zero amplitude
// ends the restoring routine's loop. Harmless when nothing shakes.
void ScoreFeedback::StopShake() {
    if (_shakeCamera)
        _shakeCamera->Object().SetPosition(_cameraRest);
    _shakeCamera = nullptr;
    _shakeAmplitude = 0;
}

void ScoreFeedback::Update() {
    const double now = Time::TimeAsDouble();
    const float strength = DisplaySettings::MotionScale();
    bool anyGone = false;
    for (Floating& label : _floating) {
        // Each label is looked up once a frame: every handle access checks its target's life.
        Text* text = label.text.Get();
        RectTransform* rect = label.rect.Get();
        if (!text || !rect) {
            anyGone = true;
            continue;
        }
        Text* shadow = label.shadow.Get();
        if (!shadow)
            continue;
        const float t =
            std::clamp(static_cast<float>((now - label.born) / LABEL_SECONDS), 0.0f, 1.0f);
        // Rises fast and then slows: halfway through its life the label has covered 0.75 of the
        // way, 67.5 of 90 units at full motion.
        const float eased = 1 - (1 - t) * (1 - t);
        rect->anchoredPosition = label.start + Vec2{0, LABEL_RISE * strength * eased};
        // Starts 30 percent larger at full motion and shrinks linearly until t = 0.12: size 44
        // begins at 57 and is 51 at t = 0.06.
        const float pop = t < POP_PART ? 0.3f * strength * (1 - t / POP_PART) : 0;
        text->fontSize =
            pop == 0
                ? label.fontSize
                : static_cast<int>(std::lround(static_cast<float>(label.fontSize) * (1 + pop)));
        // At t = 0.8 half of the fade is done, so alpha is 0.5.
        const float alpha = t < FADE_FROM ? 1 : 1 - (t - FADE_FROM) / (1 - FADE_FROM);
        text->color = Rgba{label.color.r, label.color.g, label.color.b, label.color.a * alpha};
        // The shadow copies the label's text and size, darkly.
        if (shadow->GetText() != text->GetText())
            shadow->SetText(text->GetText());
        shadow->fontSize = text->fontSize;
        shadow->color =
            Rgba{SHADOW_COLOR.r, SHADOW_COLOR.g, SHADOW_COLOR.b, SHADOW_COLOR.a * alpha};
    }
    // After the walk: labels whose objects have removed themselves leave the list.
    if (anyGone)
        std::erase_if(_floating, [](const Floating& label) { return !label.text || !label.rect; });
    // Nothing floats: the next label wakes the hook.
    if (_floating.empty())
        SleepHook(FrameHook::Update);
}

void ScoreFeedback::OnGUI() {
    // No shake: the next one wakes the hook.
    if (!_shakeCamera || _shakeAmplitude <= 0) {
        SleepHook(FrameHook::Gui);
        return;
    }
    const double now = Time::TimeAsDouble();
    const float t = static_cast<float>(now - _shakeStart) / SHAKE_SECONDS;
    if (t >= 1) {
        StopShake();
        return;
    }
    // Quadratic fall-off: halfway through the shake a quarter of the amplitude is left.
    const float decay = (1 - t) * (1 - t);
    const float seconds = static_cast<float>(now - _shakeStart);
    // The axes swing at different rates, 31 and 23 cycles a second, so the camera does not just
    // move back and forth along one line.
    const Vec3 offset{_shakeAmplitude * decay * std::sin(2 * PI * 31 * seconds),
                      _shakeAmplitude * decay * std::cos(2 * PI * 23 * seconds), 0};
    // Added to the rest position, not the current one, so offsets do not pile up from pass to
    // pass.
    _shakeCamera->Object().SetPosition(_cameraRest + offset);
}

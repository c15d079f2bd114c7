#pragma once

#include "base/Coord.h"
#include "base/Rgba.h"
#include "base/Vec2.h"
#include "base/Vec3.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/coroutines/Routine.h"

#include <span>
#include <string>
#include <vector>

class Board;
class Camera;
class GameObject;
class GamePlayManager;
class RectTransform;
class Text;

// What a move feels like beyond the board's own effects, without touching the rules: the
// points of a drop rise from where it landed ("+4"); a clear shows its points over the cleared
// lines, and from two lines on it also gets a word ("Double!"), extra bursts and a short
// screen shake that grow with the number of lines; drops, clears and the game over buzz the
// device (Haptics). Everything that moves scales with DisplaySettings::MotionScale.
class ScoreFeedback : public Component {
public:
    static inline const char* POINTS_NAME = "PointsText";
    static inline const char* WORD_NAME = "ClearWordText";
    static inline const char* BURST_NAME = "ClearBurst";

    ScoreFeedback(Handle<Board> board, Handle<GamePlayManager> controller,
                  Handle<GameObject> layer);

    // The word of a clear of `lines` lines at once; empty below two.
    static std::string ClearWord(int lines);
    // Game time until which the camera shakes, and how far (world units) at its start.
    double ShakingUntil() const { return _shakeStart + (_shakeAmplitude > 0 ? SHAKE_SECONDS : 0); }
    float ShakeAmplitude() const { return _shakeAmplitude; }

    static constexpr float LABEL_SECONDS = 0.9f;
    static constexpr float LABEL_RISE = 90;
    static constexpr int DROP_FONT_SIZE = 44;
    static constexpr int CLEAR_FONT_SIZE = 58;
    static constexpr int WORD_FONT_SIZE = 64;
    // World units between a clear's points and its word above them.
    static constexpr float WORD_ABOVE = 1.35f;
    static constexpr float SHAKE_SECONDS = 0.28f;
    static constexpr float SHAKE_PER_LINE = 0.05f;
    static constexpr float SHAKE_MAX = 0.18f;
    static constexpr int BURST_PER_LINE = 8;
    static constexpr float BURST_SECONDS = 1.5f;
    static constexpr Rgba DROP_COLOR{1, 1, 1, 1};
    static constexpr Rgba CLEAR_COLOR{1.0f, 0.86f, 0.36f, 1};

protected:
    // Each time enabled / disabled: listens to the board's points and the game over; disabling
    // also puts the camera back at rest.
    void OnEnable() override;
    void OnDisable() override;
    // Every frame while a label floats: moves and fades the floating labels.
    void Update() override;
    // Every GUI pass while the camera shakes, just before drawing: offsets the camera for it. The
    // offset is taken off again at the end of the frame, so everything the frame's play reads (the
    // pointer in the world, the snap) sees the camera at rest: only the picture shakes.
    void OnGUI() override;

private:
    struct Floating {
        Handle<Text> text;
        Handle<Text> shadow;
        // The shadow's rectangle, which carries the label.
        Handle<RectTransform> rect;
        Vec2 start;
        double born = 0;
        int fontSize = 0;
        Rgba color;
    };

    void OnScored(int points);
    void OnGameOver();
    Vec3 CentreOf(std::span<const Coord> cells) const;
    // A label over its dark shadow, both under the layer; answers the label.
    Handle<Text> MakeLabel(const char* name, const std::string& text, int fontSize);
    // A PointsFeedback label rising from the world point; it removes itself.
    void ShowPoints(int points, Vec3 world, int fontSize, Rgba color);
    void Float(Handle<Text> text, Vec3 world, int fontSize, Rgba color);
    void Burst(Vec3 at, int count);
    void Shake(float amplitude);
    // While a shake lasts: puts the camera back at rest at the end of each frame.
    Routine RestoreCameraEnumerator();
    void StopShake();

    Handle<Board> _board;
    Handle<GamePlayManager> _controller;
    Handle<GameObject> _layer;
    Event<int>::SubscriptionId _scoredId = 0;
    Event<>::SubscriptionId _overId = 0;
    std::vector<Floating> _floating;
    std::vector<Coord> _cells;
    Handle<Camera> _shakeCamera;
    Vec3 _cameraRest;
    RoutineHandle _restoring;
    double _shakeStart = 0;
    float _shakeAmplitude = 0;
};

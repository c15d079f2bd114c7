#pragma once

#include <map>
#include <memory>

class AudioClip;

// One-shot playback of engine clips with Web Audio. The page may start sound only inside a user
// gesture, so the audio context is resumed (or made) by Unlock at each gesture; each clip becomes
// an AudioBuffer once there is a context. Making the first audio context of a page stalls it
// for tens of milliseconds, so Prepare makes it ahead, at a moment when the screen stands
// still, rather than in the frame of the player's first press. The page side is WebSound.js.
class WebSound {
public:
    // Runs at a scene load after the first frame, or after a frame was drawn while no routine
    // runs and no pointer is down; makes the audio context on its first call (suspended until
    // Unlock where the browser wants a gesture first; a failure is told by Unlock).
    void Prepare();
    bool Prepared() const { return _prepared; }
    // Runs inside a gesture (a press, a touch's start and end, a key press: browsers differ in
    // which of them may start sound); logs once when the browser has no Web Audio.
    void Unlock();
    // volume 0..1; silent until unlocked.
    void Play(const std::shared_ptr<AudioClip>& clip, float volume);
    // Frees the buffers of clips that are gone.
    void Prune();

private:
    struct ClipEntry {
        std::weak_ptr<AudioClip> source;
        int id = 0;
        // Its AudioBuffer exists; made once the page has an audio context.
        bool made = false;
    };

    int ClipId(const std::shared_ptr<AudioClip>& clip);

    bool _prepared = false;
    bool _failureLogged = false;
    std::map<const AudioClip*, ClipEntry> _clips;
    int _nextClipId = 1;
};

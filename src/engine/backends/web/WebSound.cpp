/*
 * Plays engine clips through buffers kept on the page, each known there by an integer id. Play
 * asks ClipId for the id, which makes the buffer at first use and tries again at later plays while
 * that fails; Prune frees the ids of clips that no longer exist. The map holds clips weakly, so an
 * entry here does not keep a clip alive.
 */
#include "engine/backends/web/WebSound.h"

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

// The page side, in WebSound.js.
extern "C" {
void bp_audio_prepare();
int bp_audio_unlock();
int bp_audio_clip(int id, const short* samples, int count, int rate);
void bp_audio_play(int id, float volume);
void bp_audio_free(int id);
}

void WebSound::Prepare() {
    if (_prepared)
        return;
    _prepared = true;
    bp_audio_prepare();
}

void WebSound::Unlock() {
    if (bp_audio_unlock() == 0 && !_failureLogged) {
        _failureLogged = true;
        Log::Error("[audio] this browser has no Web Audio, the game runs silent");
    }
}

void WebSound::Play(const std::shared_ptr<AudioClip>& clip, float volume) {
    if (!clip || clip->Samples().empty() || clip->SampleRate() <= 0)
        return;
    if (const int id = ClipId(clip); id != 0)
        bp_audio_play(id, volume);
}

int WebSound::ClipId(const std::shared_ptr<AudioClip>& clip) {
    ClipEntry& entry = _clips[clip.get()];
    // Another clip may have been made at the address of a freed one.
    if (entry.source.lock() != clip) {
        if (entry.id != 0)
            bp_audio_free(entry.id);
        // Ids are not reused, and since they start at 1, 0 can stand for "no buffer" both here and
        // in Play.
        entry = ClipEntry{clip, _nextClipId++, false};
    }
    if (!entry.made)
        entry.made =
            bp_audio_clip(entry.id, clip->Samples().data(),
                          static_cast<int>(clip->Samples().size()), clip->SampleRate()) != 0;
    return entry.made ? entry.id : 0;
}

void WebSound::Prune() {
    for (auto it = _clips.begin(); it != _clips.end();) {
        if (it->second.source.expired()) {
            bp_audio_free(it->second.id);
            it = _clips.erase(it);
        } else {
            ++it;
        }
    }
}

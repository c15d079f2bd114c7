/*
 * Appends each played clip to a process-wide list, then passes it to the current world's backend.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"

namespace {
std::vector<AudioSource::PlayedClip>& Records() {
    static std::vector<AudioSource::PlayedClip> records;
    return records;
}
constexpr size_t MAX_RECORDS = 4096;
} // namespace

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 position,
                                  float volume) {
    if (!clip)
        return;
    auto& records = Records();
    // At 4096 records the oldest 2048 go in one erase, so the shifting is paid once per 2048 plays
    // instead of on each one.
    if (records.size() >= MAX_RECORDS)
        records.erase(records.begin(), records.begin() + MAX_RECORDS / 2);
    records.push_back({clip->Name(), volume, position, Time::FrameCount()});
    // Without a world the play is still recorded; only the sound is skipped.
    if (World* world = World::CurrentOrNull())
        world->GetBackend().PlayClip(clip, position, volume);
}

const std::vector<AudioSource::PlayedClip>& AudioSource::Played() {
    return Records();
}

void AudioSource::ClearPlayed() {
    Records().clear();
}

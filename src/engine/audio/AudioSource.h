#pragma once

#include "base/Vec3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip;

// One-shot sounds. Every play is also recorded, so tests and the driver can tell what sounded.
class AudioSource {
public:
    struct PlayedClip {
        std::string clip;
        float volume = 1;
        Vec3 position;
        int64_t frame = 0;
    };

    static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 position,
                                float volume = 1);
    static const std::vector<PlayedClip>& Played();
    static void ClearPlayed();
};

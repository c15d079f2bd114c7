#pragma once

#include "engine/coroutines/Routine.h"
#include "game/common/Singleton.h"

#include <cstdint>
#include <string>

// Developer screenshots: the key C saves the drawn frame as a PNG beside the data folder.
class ScreenShotManager : public Singleton<ScreenShotManager> {
public:
    // "Screenshot_yyyyMMdd_Hmmss.png" for local date and time ticks (100 ns since 1 January
    // of the year 1); the hour has no leading zero.
    static std::string FileName(int64_t localTicks);
    // The parent folder of the persistent data folder.
    static std::string Folder();

    static constexpr char CAPTURE_KEY = 'c';

protected:
    // When it starts: logs the persistent data folder.
    void Start() override;
    // Every frame, after the components created before it: starts a capture on the key.
    void Update() override;

private:
    // Waits until the frame has been drawn, then writes it.
    Routine Capture();
};

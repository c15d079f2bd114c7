/*
 * Starts a coroutine on the capture key that saves the screen at the end of the frame, in the
 * parent of the persistent data folder. The file name comes from a tick count, split by integer
 * arithmetic into a calendar date and a time of day.
 */
#include "game/layout/ScreenShotManager.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/ScreenCapture.h"

#include <cstdio>
#include <filesystem>

namespace {
constexpr int64_t TICKS_PER_SECOND = 10000000LL;
constexpr int64_t SECONDS_PER_DAY = 86400;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t DAYS_TO_UNIX_EPOCH = 719162;

struct CivilDate {
    int64_t year;
    unsigned month;
    unsigned day;
};

// Proleptic Gregorian date of a day count since 1970-01-01.
CivilDate CivilFromDays(int64_t days) {
    // Counts from 1 March of year 0, so that a leap day falls at the end of its year. Day 0
    // becomes 719468: era 4, year 369 of the era, day 306, which ends as 1 January 1970.
    days += 719468;
    // Integer division truncates towards zero, so negative counts are shifted first to round down
    // to the era they belong to.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February close a year that began in March, so they belong to the next calendar
    // year.
    const int64_t year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}
} // namespace

std::string ScreenShotManager::FileName(int64_t localTicks) {
    const int64_t seconds = localTicks / TICKS_PER_SECOND;
    const int64_t days = seconds / SECONDS_PER_DAY;
    const int64_t secondOfDay = seconds % SECONDS_PER_DAY;
    const CivilDate date = CivilFromDays(days - DAYS_TO_UNIX_EPOCH);
    char name[64];
    // The hour is not padded, unlike minutes and seconds: 09:05:07 on 9 March 2024 gives
    // Screenshot_20240309_90507.png.
    std::snprintf(name, sizeof name, "Screenshot_%04lld%02u%02u_%lld%02lld%02lld.png",
                  static_cast<long long>(date.year), date.month, date.day,
                  static_cast<long long>(secondOfDay / 3600),
                  static_cast<long long>(secondOfDay / 60 % 60),
                  static_cast<long long>(secondOfDay % 60));
    return name;
}

std::string ScreenShotManager::Folder() {
    std::filesystem::path data(Application::PersistentDataPath());
    // A trailing separator would make the data folder its own parent.
    if (!data.has_filename())
        data = data.parent_path();
    return data.parent_path().string();
}

void ScreenShotManager::Start() {
    Log::Info(Application::PersistentDataPath());
}

void ScreenShotManager::Update() {
    if (Input::GetKeyDown(CAPTURE_KEY))
        StartRoutine(Capture());
}

Routine ScreenShotManager::Capture() {
    // The name is built after this wait, so it carries the time of the capture, not of the key
    // press.
    co_await EndOfFrame{};
    const std::filesystem::path path = std::filesystem::path(Folder()) / FileName(Time::NowTicks());
    // A failed capture has logged its reason; it captured nothing.
    if (ScreenCapture::CaptureScreenshot(path.string()))
        Log::Info("Screen Shot Captured");
}

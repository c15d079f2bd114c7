/*
 * Hands out numeric ids one above the last stored, or above the clock when none is stored; each is
 * stored before it is returned, so the next call counts on from it.
 */
#include "game/storage/UUID.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "game/storage/PrefManager.h"

#include <limits>

std::int64_t UUID::LastId() {
    const std::int64_t stored = PrefManager::GetLong(LAST_ID_KEY, NO_ID);
    return stored != NO_ID ? stored : Time::NowTicks();
}

void UUID::SetLastId(std::int64_t value) {
    PrefManager::SetLong(LAST_ID_KEY, value);
}

std::string UUID::GetId() {
    const std::int64_t last = LastId();
    // Checked before adding, since last + 1 would overflow a signed integer.
    if (last == std::numeric_limits<std::int64_t>::max()) {
        Log::Error("[store] no id is left after " + std::to_string(last) + "; handing out none");
        return {};
    }
    const std::int64_t id = last + 1;
    SetLastId(id);
    return std::to_string(id);
}

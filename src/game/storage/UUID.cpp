#include "game/storage/UUID.h"

#include "engine/Time.h"
#include "game/storage/PrefManager.h"

std::int64_t UUID::LastId() {
    const std::int64_t stored = PrefManager::GetLong(LAST_ID_KEY, NO_ID);
    return stored != NO_ID ? stored : Time::NowTicks();
}

void UUID::SetLastId(std::int64_t value) {
    PrefManager::SetLong(LAST_ID_KEY, value);
}

std::string UUID::GetId() {
    const std::int64_t id = LastId() + 1;
    SetLastId(id);
    return std::to_string(id);
}

#pragma once

#include <cstdint>
#include <string>

// Increasing numeric ids kept in the store; the first id of an install comes from the clock.
class UUID {
public:
    static inline const char* LAST_ID_KEY = "LastId";
    static constexpr std::int64_t NO_ID = -1;

    // The stored id, or the current local time in ticks (not stored) while none was handed out.
    static std::int64_t LastId();
    static void SetLastId(std::int64_t value);
    // LastId() + 1, stored as the new LastId, as decimal text. After the largest long there is
    // no next id: logged, nothing stored, and the answer is empty.
    static std::string GetId();
};

/*
 * Hands out consecutive ids from 0, one for each call.
 */
#include "engine/ComponentType.h"

uint32_t ComponentType::Next() {
    static uint32_t next = 0;
    return next++;
}

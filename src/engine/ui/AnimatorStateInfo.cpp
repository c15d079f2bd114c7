/*
 * Compares name hashes; a stored hash of 0 matches no name.
 */
#include "engine/ui/AnimatorStateInfo.h"

#include "engine/ui/Animator.h"

bool AnimatorStateInfo::IsName(std::string_view name) const {
    return shortNameHash != 0 && shortNameHash == Animator::StringToHash(name);
}

/*
 * Matches a state by its name hash; a zero hash matches nothing.
 */
#include "engine/widgets/AnimatorStateInfo.h"

#include "engine/widgets/Animator.h"

bool AnimatorStateInfo::IsName(std::string_view name) const {
    return shortNameHash != 0 && shortNameHash == Animator::StringToHash(name);
}

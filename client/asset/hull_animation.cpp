#include "client/asset/hull_animation.h"

namespace CVAClient {

const char* animationModeName(std::int32_t mode)
{
    switch (mode) {
    case Normal: return "Normal";
    case CombatEnter: return "CombatEnter";
    case CombatRunning: return "CombatRunning";
    case CombatLeave: return "CombatLeave";
    default: return "?";
    }
}

HullAnimation::HullAnimation() = default;

} // namespace CVAClient

#pragma once
// The offline weapon calculator: from a weapon's damage, delay and plus
// level it prints the weapon's level and damage per second and what the
// plus and each tier of the four enchantment families make of them.
// Every value is a 32-bit float and every step is rounded to single
// precision in the order written (a x 100 before / b, a / b before x 10):
// the printed digits depend on it. Nothing is sent, nothing changes.

#include "client/chat/chat_row_command.h"

#include <string>

namespace CVAClient {

// 0 for a < 1 or b < 1; else r = a x 100 / b, 1 for r <= 31, else
// max(0, r - 51).
float weaponLevel(float damage, float delay);
// 0 for a < 1 or b < 1; else a / b x 10.
float weaponDps(float damage, float delay);
// a for p < 1; else floor((a x 1.1 - a) x min(p, 9) + a).
float plusDamage(float damage, float plus);

class ChatCommandCalcWeapon final : public ChatRowCommand<9> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

} // namespace CVAClient

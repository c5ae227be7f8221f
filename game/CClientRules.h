#pragma once
// The rules object of the client's checks: the game's rules with the client's
// fixed parameters. Built on the stack for one check and dropped after it; the
// client keeps no rules state between checks.

#include "rules/LevelUpRules.h"

class CClientRules : public CLevelUpRules {
public:
    // The shortest tractor of pairs is two pairs.
    static const int kTractorMinLengths[16];

    // The room's option word goes into the first chair's flag word, where the
    // rules' chair-flag queries read it; no other chair carries flags here.
    explicit CClientRules(int roomOptions = 0);
    ~CClientRules() override;
};

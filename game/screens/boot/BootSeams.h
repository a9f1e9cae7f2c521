#pragma once
// The boot flow: consent screen, splash, the application root with its start-up pop-up queue
// and lifecycle saves, and the login panel.
//
// BootSeams are the pop-ups of the start-up queue that other parts of the game open: the
// certification form and its gate, the piggy bank, the daily sign-in and the prop gift. Each
// defaults to the real panel; tests replace a hook by assigning it.

#include <functional>

#include "engine/core/Delegate.h"
#include "game/framework/config/GlobalEnum.h"

struct BootSeams {
    // Real-name certification in `mode`; `success` runs when the player is admitted, `cancel`
    // when the form is closed unchecked.
    std::function<void(GlobalEnum::AuditVerificationType mode, engine::Action success,
                       engine::Action cancel)>
        OpenCertification;
    // The notice that keeps the game screen shut after an unchecked close; `back` runs when
    // the player asks for the form again.
    std::function<void(engine::Action back)> OpenCertificationGate;
    std::function<void()> CloseCertificationGate;
    // Piggy bank and daily sign-in, entered automatically; `closed` runs on close.
    std::function<void(engine::Action closed)> OpenPiggyBank;
    std::function<void(engine::Action closed)> OpenDaily;
    // The prop gift of automatic colouring with `count` props; `closed` runs on close.
    std::function<void(int count, engine::Action closed)> OpenGetProps;

    // The current World's hooks, with the logging defaults filled in.
    static BootSeams& Current();
};

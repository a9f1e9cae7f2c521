#pragma once
// Makes the game screen's controllers and widgets known to view templates (once per process).

void RegisterMainScreenKinds();

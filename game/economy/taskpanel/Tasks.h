#pragma once
// Opening the task panel from the rest of the game (the reward HUD's task button).

void OpenTaskPanel();

#pragma once
// Every controller and widget kind the game's view templates name, registered with one call:
// each game library's own registration, as its panels run it when they are first made. For
// hosts that build templates without opening the panels (the gallery).

void RegisterGameViewKinds();

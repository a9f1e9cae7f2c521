#pragma once
// The event bus: typed events with snapshot broadcast, release handles for subscriptions, the
// per-panel collection of handles, an observable value, and the registry of the game's events.
// May use: engine/core and framework/config. Lower libraries raise these events so that they
// never call up into the ones that listen.

#include "game/framework/events/BindableProperty.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/events/FEvent.h"
#include "game/framework/events/IRelease.h"
#include "game/framework/events/UIFEventAutoRelease.h"

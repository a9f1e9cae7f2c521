#pragma once
// The event bus: typed events with snapshot broadcast, release handles for subscriptions, the
// per-panel collection of handles, an observable value, and the registry of the game's events.

#include "game/framework/events/BindableProperty.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/events/FEvent.h"
#include "game/framework/events/IRelease.h"
#include "game/framework/events/UIFEventAutoRelease.h"

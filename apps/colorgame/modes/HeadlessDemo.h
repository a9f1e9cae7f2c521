#pragma once
// A scripted run of the engine on the headless host: a scene of nodes, timers, a routine, a
// tween and a tap gesture, printing what happened. Returns the process exit code.

int RunHeadlessDemo();

#pragma once
// The engine of one World: its scenes, frame loop and routines. Reached through
// Engine::Current() (the World's single Engine). It is the loop the platform's hosts drive.

#include "engine/core/FrameLoop.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "platform/api/HostLoop.h"

namespace engine {

class Engine final : public platform::HostLoop {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current() { return World::Current().Service<Engine>(); }

    SceneManager& scenes() { return m_scenes; }
    FrameLoop& loop() { return m_loop; }
    RoutineScheduler& routines() { return m_routines; }
    bool shuttingDown() const { return m_shuttingDown; }

    // The host the engine runs on (null in tests that drive the loop by hand). Attaching one
    // also makes its clock the frame loop's clock.
    void AttachPlatform(platform::Platform* host) override;
    platform::Platform* platform() const override { return m_platform; }

    void RunFrame() override { m_loop.Frame(); }
    void NotifyFocus(bool hasFocus) override { m_loop.NotifyFocus(hasFocus); }
    void SetPaused(bool paused) override { m_loop.SetPaused(paused); }
    void NotifyQuit() override { m_loop.NotifyQuit(); }

    // The game asks to end the application (a quit button); the host polls this after each
    // frame, reports the quit to the components and stops.
    void RequestQuit() { m_quitRequested = true; }
    bool quitRequested() const override { return m_quitRequested; }

private:
    bool m_shuttingDown = false;
    bool m_quitRequested = false;
    platform::Platform* m_platform = nullptr;
    RoutineScheduler m_routines;
    FrameLoop m_loop;
    SceneManager m_scenes;
};

}  // namespace engine

/*
 * Plays a fixed story of about five seconds on a headless host and checks that the timers, the
 * tween, the tap and the routine did their share. RunHeadlessDemo makes the host and a Demo on it;
 * Demo's Run loads the scene, sets everything up, starts the routine and lets time advance. The
 * callbacks print through Say and count in the Demo's fields, from which Run works out the exit
 * code. They are bound to the Demo object, so it has to stay alive while frames run.
 */
#include "apps/colorgame/modes/HeadlessDemo.h"

#include <cstdio>
#include <string>

#include "apps/colorgame/host/AppHost.h"
#include "engine/core/Core.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/tween/NodeTweens.h"
#include "game/framework/core/MonoMgr.h"
#include "game/framework/core/TimeMgr.h"
#include "platform/headless/HeadlessHost.h"

namespace {

void Say(const std::string& text) {
    // Looked up, not made: lines written while the World shuts down have no time any more.
    engine::World* world = engine::World::TryCurrent();
    const engine::Time* time = world ? world->FindService<engine::Time>() : nullptr;
    if (time) {
        std::printf("[%6.3f s, frame %4lld] %s\n", time->time,
                    static_cast<long long>(time->frameCount), text.c_str());
    } else {
        std::printf("[shutdown] %s\n", text.c_str());
    }
}

// Turns its node a little every frame.
class Spinner : public engine::Component {
public:
    float degreesPerSecond = 90.0f;

protected:
    void Start() override { Say("spinner started on '" + node()->name() + "'"); }
    void Update() override {
        // Scaled by the length of the frame, so the speed does not depend on the frame rate: at 90
        // degrees per second, a frame of 0.02 s turns the node by 1.8 degrees.
        float step = degreesPerSecond * static_cast<float>(engine::Time::Current().deltaTime);
        node()->SetLocalRotation(node()->localRotation() *
                                 engine::Quaternion::AngleAxis(step, {0, 0, 1}));
    }
    // This can run while the World shuts down, one reason why Say has to manage without a Time
    // service.
    void OnDestroy() override { Say("spinner on '" + node()->name() + "' destroyed"); }
};

class Demo {
public:
    explicit Demo(platform::HeadlessHost& host) : m_host(host) {}

    void BuildScene(engine::Scene& scene) {
        engine::Node* services = scene.CreateNode("Services");
        // Run later starts its routine on this component and gives up with an error if it is not
        // there.
        services->AddComponent<MonoController>();
        engine::Node* board = scene.CreateNode("Board");
        for (int i = 0; i < 3; ++i) {
            // The three pieces stand 2 units apart and turn at 90, 180 and 270 degrees per second.
            // Other methods find them by path, such as "Board/Piece2", so the names must stay in
            // step.
            engine::Node* piece = engine::Node::Create("Piece" + std::to_string(i), board);
            piece->SetLocalPosition({static_cast<float>(i) * 2.0f, 0, 0});
            piece->AddComponent<Spinner>()->degreesPerSecond = 90.0f * static_cast<float>(i + 1);
        }
        Say("scene '" + scene.name() + "' built: " + std::to_string(board->childCount()) +
            " pieces under 'Board'");
    }

    void OnTick() { Say("timer: tick " + std::to_string(++m_ticks)); }
    void OnRemovePiece() {
        // Looked up when the timer fires. Its removal leaves the two pieces that Run expects at
        // the end.
        engine::Node* piece = engine::Engine::Current().scenes().Find("Board/Piece2");
        Say("timer: one-shot removes 'Board/Piece2'");
        engine::Node::Destroy(piece);
    }

    void OnTweenDone() {
        engine::Node* piece = engine::Engine::Current().scenes().Find("Board/Piece0");
        char text[96];
        // A piece that cannot be found is printed with y = 0.00, and the tween still counts as
        // done.
        std::snprintf(text, sizeof text, "tween: 'Board/Piece0' arrived at y = %.2f",
                      piece ? static_cast<double>(piece->localPosition().y) : 0.0);
        Say(text);
        ++m_tweensDone;
    }

    void OnGestures() {
        std::vector<engine::input::Touch> touches;
        for (const auto& r : m_host.input().TakeTouches()) {
            touches.push_back(engine::input::Touch::FromRecord(r));
        }
        // Called even when the list is empty, so the recognisers are also told of frames without
        // touches.
        m_gestures.ProcessFrame(touches, m_host.clock().Now());
    }
    void OnTap(engine::input::GestureRecognizer& tap) {
        if (tap.state() != engine::input::GestureState::Ended) {
            return;  // recognisers report every state change; a tap counts when it ends
        }
        char text[96];
        std::snprintf(text, sizeof text, "gesture: tap at (%.0f, %.0f)",
                      static_cast<double>(tap.focus().x), static_cast<double>(tap.focus().y));
        Say(text);
        ++m_taps;
    }

    engine::Routine Story() {
        Say("routine: started, waiting half a second");
        co_await engine::WaitSeconds{0.5};
        Say("routine: half a second later");
        // With a tick every second this holds after about 2 s, so the timer is then paused until
        // about 3 s.
        co_await engine::WaitUntil{[this] { return m_ticks >= 2; }};
        Say("routine: saw the second timer tick, pausing the timer for 1 s");
        // The task is identified by its action, so the method and the object bound here have to be
        // the same as in AddTask.
        TimeMgr::Instance()->PauseTask(engine::Action::Bind<&Demo::OnTick>(this));
        co_await engine::WaitSeconds{1.0};
        TimeMgr::Instance()->ResumeTask(engine::Action::Bind<&Demo::OnTick>(this));
        Say("routine: timer resumed, done");
        // Reached only after all the waits have ended, which lets Run tell a finished routine from
        // a stuck one.
        m_routineDone = true;
    }

    int Run() {
        engine::Engine& engine = engine::Engine::Current();
        engine.scenes().RegisterScene("Demo", [this](engine::Scene& s) { BuildScene(s); });
        engine.scenes().LoadScene("Demo");
        m_host.RunFrames(1);  // the load completes in this frame

        TimeMgr* timers = TimeMgr::Instance();
        timers->AddTask(1.0f, true, engine::Action::Bind<&Demo::OnTick>(this));
        timers->AddTask(2.5f, false, engine::Action::Bind<&Demo::OnRemovePiece>(this));
        Say("timers added: a tick every second, a one-shot at 2.5 s");

        engine::Node* piece0 = engine.scenes().Find("Board/Piece0");
        // Piece0 starts at the origin, so this is a straight rise. OutBack overshoots before it
        // settles: y passes 3 on the way and comes back to it.
        engine::tween::LocalMove(piece0, {0, 3, 0}, 1.5)
            ->SetEase(engine::tween::Ease::OutBack)
            .OnComplete(engine::Action::Bind<&Demo::OnTweenDone>(this));
        Say("tween: 'Board/Piece0' moves up by 3 over 1.5 s");

        m_tap.SetCallback(engine::input::GestureRecognizer::Callback::Bind<&Demo::OnTap>(this));
        m_gestures.Add(m_tap);
        m_gestures.SetDpi(m_host.device().dpi());
        engine.loop().AddPhaseHandler(engine::FramePhase::Gestures,
                                      engine::Action::Bind<&Demo::OnGestures>(this));
        // Just scheduled here; OnGestures picks the touch up while the frames below run.
        m_host.touches().Tap({540, 960}, 0.08, 1.2);

        m_host.RunFrames(1);  // MonoController registers itself when it starts
        MonoController* mono = MonoMgr::Instance().mono.Get();
        if (!mono) {
            Say("error: no routine host");
            return 1;
        }
        mono->StartCoroutine(Story());

        // Long enough for the one-shot at 2.5 s, the tween of 1.5 s and the routine, which ends at
        // about 3 s.
        m_host.Advance(5.0);

        engine::Node* board = engine.scenes().Find("Board");
        engine::Node* piece1 = board ? board->Find("Piece1") : nullptr;
        // Without the board or the piece the angles stay zero, so the summary can still be printed
        // before the check fails.
        engine::Vector3 e = piece1 ? piece1->localEulerAngles() : engine::Vector3{};
        char summary[160];
        std::snprintf(summary, sizeof summary,
                      "done: %lld frames, %lld fixed steps, %d ticks, %d tap(s), %d tween(s), "
                      "%zu pieces left, "
                      "Piece1 turned to %.1f degrees",
                      static_cast<long long>(m_host.framesRun()),
                      static_cast<long long>(engine.loop().fixedStepCount()), m_ticks, m_taps,
                      m_tweensDone, board ? board->childCount() : 0, static_cast<double>(e.z));
        Say(summary);
        // The tap and the tween must each have counted exactly once, while the ticks have only a
        // lower bound. The turn of Piece1 is printed but not checked.
        bool ok = m_routineDone && m_taps == 1 && m_tweensDone == 1 && m_ticks >= 3 && board &&
                  board->childCount() == 2;
        return ok ? 0 : 1;
    }

private:
    platform::HeadlessHost& m_host;
    engine::input::GestureHost m_gestures;
    engine::input::TapGesture m_tap;
    int m_ticks = 0;
    int m_taps = 0;
    int m_tweensDone = 0;
    bool m_routineDone = false;
};

}  // namespace

int RunHeadlessDemo() {
    std::puts("colorgame headless demo");
    colorgame::AppHost::Options options;
    options.headless = true;
    // The demo's only result is its printed text, so the host is made with drawing and text
    // switched off.
    options.draws = false;
    options.text = false;
    colorgame::AppHost host(options);
    Demo demo(host.headlessHost());
    int code = demo.Run();
    std::puts(code == 0 ? "demo finished" : "demo failed");
    return code;
}

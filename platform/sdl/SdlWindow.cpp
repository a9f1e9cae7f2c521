/*
 * Opens an SDL window with a GLES 3 context and turns SDL events into the records the engine
 * reads. PumpEvents drains the event queue: touches and mouse presses go through Push, which
 * converts positions and times, while text and wheel events are stored in their own lists. The
 * Take methods hand those lists over and leave them empty. Focus and minimising are reported at
 * once through callbacks, and a close request makes PumpEvents return false from then on.
 */
#include "platform/sdl/SdlWindow.h"
#include "platform/egl/ThirdPartyLeaks.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace platform {

namespace {
// Finger ids the mouse uses; real touches use small SDL finger ids hashed below these.
constexpr int kMouseFinger = 1000;
// Outside the range of touch ids, which are reduced modulo kMouseFinger, so the simulated fingers
// cannot be mistaken for real ones.
constexpr int kPinchFingerA = 1001;
constexpr int kPinchFingerB = 1002;
// ctrl-drag: the two fingers start this far apart and their distance doubles (zoom x 2) for
// every so many points dragged up, halving for as many down.
constexpr float kCtrlPinchSpread = 200.0f;
constexpr float kCtrlPinchDoublingPoints = 150.0f;

// Window y grows downwards, so dragging up makes the exponent positive. From 400 up to 250 is 150
// points, giving 200 * 2 = 400; down to 550 gives 100. The result stays above zero at ordinary
// distances, so the two fingers do not swap sides.
float CtrlPinchSpread(float startY, float y) {
    return kCtrlPinchSpread * std::exp2((startY - y) / kCtrlPinchDoublingPoints);
}

SDL_Window* AsWindow(void* window) {
    return static_cast<SDL_Window*>(window);
}

}  // namespace

// Each failure undoes its own earlier steps before throwing, because the destructor does not run
// for an object whose constructor threw.
SdlWindow::SdlWindow(const std::string& title) {
    [[maybe_unused]] const ThirdPartyAllocations scope;
    // Hints are set before SDL_Init because the video driver reads its choices while starting.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // Stops SDL from making mouse events out of touches and touches out of the mouse; otherwise
    // one press could be recorded twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
    }
    // The context attributes must be in place before the window is created, as SDL picks the
    // window's pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // Portrait reference scaled to fit 90 % of the usable screen.
    int width = kReferenceWidth / 4;
    int height = kReferenceHeight / 4;
    SDL_Rect usable;
    // The smaller of the two ratios is used, so the window fits both ways and keeps the reference
    // proportions. On a usable area 1000 high the window is at most 900 high. If SDL gives no
    // bounds, the quarter size above stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const float scale = std::min(0.9f * static_cast<float>(usable.w) / kReferenceWidth,
                                     0.9f * static_cast<float>(usable.h) / kReferenceHeight);
        width = std::max(1, static_cast<int>(kReferenceWidth * scale));
        height = std::max(1, static_cast<int>(kReferenceHeight * scale));
    }
    m_window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        // Copied first, because the cleanup calls may replace SDL's error text.
        const std::string error = SDL_GetError();
        SDL_Quit();
        throw std::runtime_error("SDL_CreateWindow: " + error);
    }
    m_context = SDL_GL_CreateContext(AsWindow(m_window));
    if (!m_context) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(AsWindow(m_window));
        SDL_Quit();
        throw std::runtime_error("GLES 3 context: " + error);
    }
    SDL_GL_MakeCurrent(AsWindow(m_window), m_context);
    // Makes SwapBuffers wait for the vertical refresh where the driver supports it, which then
    // paces the frames.
    SDL_GL_SetSwapInterval(1);
    // SDL sends text and composition events only while text input is on; it stays on from here.
    SDL_StartTextInput();
}

// Does something only in builds with AddressSanitizer. It pins the shared libraries now in memory,
// so that leak reports made at exit can still name functions in libraries that would have been
// unloaded by then.
void SdlWindow::KeepLoadedLibraries() {
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::string> paths;
    // The paths are gathered first and reopened afterwards, so the loader is not called again in
    // the middle of its own walk.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // Only absolute paths are taken; this skips the main program, whose name is empty, and
            // the kernel's virtual library. Returning 0 continues the walk.
            if (info->dlpi_name && info->dlpi_name[0] == '/') {
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            }
            return 0;
        },
        &paths);
    for (const std::string& path : paths) {
        // RTLD_NOLOAD loads nothing new, and RTLD_NODELETE marks the library to stay. The handle
        // is not closed, since pinning is the whole purpose.
        dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
#endif
}

SdlWindow::~SdlWindow() {
    // Must come before the teardown below, during which SDL and the graphics driver may unload
    // libraries.
    KeepLoadedLibraries();
    [[maybe_unused]] const ThirdPartyAllocations scope;
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    SDL_DestroyWindow(AsWindow(m_window));
    SDL_Quit();
}

// Asked from SDL on each call, so a resize or a move to a screen with another pixel density shows
// up without any stored size to update.
int SdlWindow::drawableWidth() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(AsWindow(m_window), &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(AsWindow(m_window), &w, &h);
    return h;
}

// Seconds from an arbitrary starting point; only differences between two values mean anything.
double SdlWindow::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

float SdlWindow::dpi() const {
    float ddpi = 0.0f;
    // Uses the diagonal density of the first display; 96 stands in when SDL has no answer or
    // reports zero.
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) {
        return ddpi;
    }
    return 96.0f;
}

int SdlWindow::systemMemoryMB() const {
    return SDL_GetSystemRAM();
}

void SdlWindow::OpenURL(const std::string& url) {
    // Only web addresses: the address comes from server data.
    if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) {
        SDL_OpenURL(url.c_str());
    }
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(AsWindow(m_window));
}

std::vector<TouchRecord> SdlWindow::TakeTouches() {
    std::vector<TouchRecord> out;
    // The swap empties the list, so each record is delivered once; the wheel and text lists work
    // the same way.
    out.swap(m_touches);
    return out;
}

std::vector<WheelRecord> SdlWindow::TakeWheel() {
    std::vector<WheelRecord> out;
    out.swap(m_wheel);
    return out;
}

std::vector<TextRecord> SdlWindow::TakeText() {
    std::vector<TextRecord> out;
    out.swap(m_text);
    return out;
}

// Events are handled once a frame; their own timestamps keep the spacing of a quick drag.
double SdlWindow::EventTime(unsigned timestamp) const {
    // The event's age in milliseconds is taken off the current time: at tick 5000 an event stamped
    // 4984 is dated 0.016 s back. A stamp of 0, or one later than the current tick, counts as now.
    const Uint32 ticks = SDL_GetTicks();
    const double age = timestamp != 0 && timestamp <= ticks
                           ? static_cast<double>(ticks - timestamp) / 1000.0
                           : 0.0;
    return Now() - age;
}

void SdlWindow::Push(int id, TouchPhase phase, float x, float y, unsigned timestamp) {
    // Screen records have their origin at the bottom left, in drawable pixels.
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(AsWindow(m_window), &windowW, &windowH);
    // SDL gives positions in window units, which differ from pixels on high-density screens: a
    // window 400 wide with 800 drawable pixels gives a factor of 2. A window of zero size uses 1
    // to avoid dividing by zero.
    const float sx =
        windowW > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(windowW) : 1.0f;
    const float sy =
        windowH > 0 ? static_cast<float>(drawableHeight()) / static_cast<float>(windowH) : 1.0f;
    TouchRecord record;
    record.id = id;
    record.phase = phase;
    record.x = x * sx;
    // Flips the axis after scaling. With 1600 drawable pixels in height and a factor of 2, a y of
    // 100 from the top becomes 1600 - 200 = 1400 from the bottom.
    record.y = static_cast<float>(drawableHeight()) - y * sy;
    record.time = EventTime(timestamp);
    m_touches.push_back(record);
}

// Places both fingers at equal distances left and right of the centre: centre 300 and spread 200
// give x 200 and 400. Both get the same phase and timestamp, so the pair starts, moves and ends
// together.
void SdlWindow::PinchStep(float centreX, float centreY, float spread, TouchPhase phase,
                          unsigned timestamp) {
    Push(kPinchFingerA, phase, centreX - spread * 0.5f, centreY, timestamp);
    Push(kPinchFingerB, phase, centreX + spread * 0.5f, centreY, timestamp);
}

// Restoring a window that was only maximised is no resume: only changes are reported.
void SdlWindow::SetMinimised(bool minimised) {
    if (minimised == m_minimised) {
        return;
    }
    // Stored before the callback, so code called from it already sees the new state. SDL may
    // announce one change through several events; the test above lets only the first through.
    m_minimised = minimised;
    if (onPause) {
        onPause(minimised);
    }
}

bool SdlWindow::PumpEvents() {
    SDL_Event event;
    int windowW = 0;
    int windowH = 0;
    // Read once per call, to turn the finger positions below into window units.
    SDL_GetWindowSize(AsWindow(m_window), &windowW, &windowH);
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                // The loop goes on after this, so events already waiting behind the close request
                // are still recorded.
                m_quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    m_quit = true;
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && onFocus) {
                    onFocus(true);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && onFocus) {
                    onFocus(false);
                } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    SetMinimised(true);
                } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                           event.window.event == SDL_WINDOWEVENT_SHOWN) {
                    // Shown is handled like restored; if the window was not minimised,
                    // SetMinimised ignores it.
                    SetMinimised(false);
                }
                break;
            case SDL_TEXTINPUT:
                m_text.push_back({TextEventKind::Text, event.text.text});
                break;
            case SDL_TEXTEDITING:
                // Text still being composed in an input method; kept apart from finished text by
                // its kind.
                m_text.push_back({TextEventKind::Composition, event.edit.text});
                break;
            case SDL_KEYDOWN:
                // Backspace and Enter do not arrive as text events, so they are picked from the
                // key events. Key repeats count too, so holding Backspace adds a record for each
                // repeat.
                if (event.key.keysym.sym == SDLK_BACKSPACE) {
                    m_text.push_back({TextEventKind::Backspace, ""});
                } else if (event.key.keysym.sym == SDLK_RETURN ||
                           event.key.keysym.sym == SDLK_KP_ENTER) {
                    m_text.push_back({TextEventKind::Enter, ""});
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetMinimised(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetMinimised(false);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                         : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                      : TouchPhase::Moved;
                // The remainder keeps the id below kMouseFinger: finger 2003 becomes 3. The same
                // finger keeps the same id from its first event to its last.
                const int id = static_cast<int>(event.tfinger.fingerId % kMouseFinger);
                // SDL reports fingers as fractions of the window, so 0.5 in a window 400 wide is
                // 200. Push then does the conversion to pixels.
                Push(id, phase, event.tfinger.x * static_cast<float>(windowW),
                     event.tfinger.y * static_cast<float>(windowH), event.tfinger.timestamp);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT &&
                    event.button.which != SDL_TOUCH_MOUSEID) {
                    m_mouseDown = true;
                    // Decided at the press and kept until the release. Pressing or letting go of
                    // ctrl during a drag therefore cannot change the finger ids, and each Began is
                    // followed up under the same id.
                    m_ctrlPinch = (SDL_GetModState() & KMOD_CTRL) != 0;
                    const auto x = static_cast<float>(event.button.x);
                    const auto y = static_cast<float>(event.button.y);
                    if (m_ctrlPinch) {
                        // The centre stays at the point of the press; later movement changes only
                        // the spread.
                        m_pinchCentreX = x;
                        m_pinchCentreY = y;
                        PinchStep(x, y, kCtrlPinchSpread, TouchPhase::Began,
                                  event.button.timestamp);
                    } else {
                        Push(kMouseFinger, TouchPhase::Began, x, y, event.button.timestamp);
                    }
                }
                break;
            case SDL_MOUSEMOTION:
                // Movement without a held left button makes no record, so hovering is not reported
                // as a touch.
                if (m_mouseDown && event.motion.which != SDL_TOUCH_MOUSEID) {
                    const auto x = static_cast<float>(event.motion.x);
                    const auto y = static_cast<float>(event.motion.y);
                    if (m_ctrlPinch) {
                        // Only the vertical distance from the press counts; sideways movement
                        // leaves the spread as it is.
                        PinchStep(m_pinchCentreX, m_pinchCentreY,
                                  CtrlPinchSpread(m_pinchCentreY, y), TouchPhase::Moved,
                                  event.motion.timestamp);
                    } else {
                        Push(kMouseFinger, TouchPhase::Moved, x, y, event.motion.timestamp);
                    }
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // A release is used only if its press was seen here, so no Ended is recorded
                // without a Began.
                if (event.button.button == SDL_BUTTON_LEFT && m_mouseDown &&
                    event.button.which != SDL_TOUCH_MOUSEID) {
                    m_mouseDown = false;
                    const auto x = static_cast<float>(event.button.x);
                    const auto y = static_cast<float>(event.button.y);
                    if (m_ctrlPinch) {
                        PinchStep(m_pinchCentreX, m_pinchCentreY,
                                  CtrlPinchSpread(m_pinchCentreY, y), TouchPhase::Ended,
                                  event.button.timestamp);
                    } else {
                        Push(kMouseFinger, TouchPhase::Ended, x, y, event.button.timestamp);
                    }
                    m_ctrlPinch = false;
                }
                break;
            case SDL_MOUSEWHEEL: {
                // Leaves only the switch; the event loop carries on with the next event.
                if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                    break;
                }
                // Where the pointer was when the wheel turned.
                const auto mx = static_cast<float>(event.wheel.mouseX);
                const auto my = static_cast<float>(event.wheel.mouseY);
                // Fine-grained wheels report fractions of a notch; whole notches otherwise.
                float notchesX = event.wheel.preciseX != 0.0f ? event.wheel.preciseX
                                                              : static_cast<float>(event.wheel.x);
                float notchesY = event.wheel.preciseY != 0.0f ? event.wheel.preciseY
                                                              : static_cast<float>(event.wheel.y);
                // SDL marks wheels set to reversed scrolling; undoing the sign gives the records
                // one meaning whatever the system setting.
                if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                    notchesX = -notchesX;
                    notchesY = -notchesY;
                }
                // Same conversion as in Push, so wheel positions and touches share one coordinate
                // system.
                const float sx =
                    windowW > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(windowW)
                                : 1.0f;
                const float sy =
                    windowH > 0 ? static_cast<float>(drawableHeight()) / static_cast<float>(windowH)
                                : 1.0f;
                m_wheel.push_back(
                    {static_cast<float>(mx) * sx,
                     static_cast<float>(drawableHeight()) - static_cast<float>(my) * sy, notchesX,
                     notchesY, EventTime(event.wheel.timestamp)});
                break;
            }
            default:
                break;
        }
    }
    // Nothing here resets m_quit, so once false the answer stays false.
    return !m_quit;
}

}  // namespace platform

#pragma once
// Writes DIR/NN-<screen>.png each time a new screen has settled: the loaded scenes and the
// topmost open panel name the screen. Used by the window and by the headless autoplay.

#include <functional>
#include <string>

namespace colorgame {

class AppHost;

class ScreenRecorder {
public:
    // An empty folder records nothing. `say` hears each file written.
    ScreenRecorder(AppHost& host, std::string folder, std::function<void(const std::string&)> say);

    // After a frame was drawn, before it is shown.
    void AfterFrame();
    // At the end: a screen that had no time to settle is captured as it is.
    void Finish();

    // What is on screen, as a file name part.
    static std::string ScreenName();

private:
    void Write(const std::string& name);

    AppHost& m_host;
    std::string m_folder;
    std::function<void(const std::string&)> m_say;
    std::string m_current;
    std::string m_written;
    int m_stable = 0;
    int m_count = 0;
};

}  // namespace colorgame

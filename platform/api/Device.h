#pragma once
// Facts about the device and the few services it offers directly.

#include <string>

namespace platform {

class Device {
public:
    virtual ~Device() = default;
    virtual int screenWidth() const = 0;   // pixels
    virtual int screenHeight() const = 0;  // pixels
    virtual float dpi() const = 0;         // pixels per inch
    virtual int systemMemoryMB() const = 0;
    virtual int targetFrameRate() const = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual void Vibrate() = 0;
    virtual void OpenURL(const std::string& url) = 0;
};

}  // namespace platform

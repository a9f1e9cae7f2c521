#pragma once
// Where analytics records end up. The game hands over each user attribute batch, funnel event
// and attribution milestone as one JSON object; a sink may keep, write or drop it. Nothing is
// sent to any outside service.

#include <string>

namespace platform {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // One record as compact JSON text (an object with a "kind" member).
    virtual void Write(const std::string& jsonLine) = 0;
};

}  // namespace platform

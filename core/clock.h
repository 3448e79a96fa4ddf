// Monotonic time for everything that paces itself. Code that depends on time
// takes a Clock, so that tests can hand it one they move by hand.
#pragma once
#include <chrono>

namespace zantrel {

using TimePoint = std::chrono::steady_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

// The host's monotonic clock.
class SteadyClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
};

// One shared instance of the host's clock.
inline const Clock& steady_clock_source() {
    static const SteadyClock clock;
    return clock;
}

}  // namespace zantrel

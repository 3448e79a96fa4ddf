// A clock that moves only when a test moves it, and a front end whose waits
// move it to their deadline (as a real wait would, without the waiting).
#pragma once
#include <chrono>
#include <vector>

#include "core/clock.h"
#include "core/frontend.h"

namespace zantrel::test {

using namespace std::chrono_literals;

struct FakeClock : Clock {
    TimePoint t{std::chrono::seconds(1000)};
    TimePoint now() const override { return t; }
    void advance(std::chrono::nanoseconds d) { t += d; }
};

struct FakeWaitFrontend : Frontend {
    explicit FakeWaitFrontend(FakeClock& c) : clock(c) {}
    FakeClock& clock;
    std::vector<TimePoint> waits;  // deadlines asked for
    void wait_until(TimePoint deadline) override {
        waits.push_back(deadline);
        if (clock.t < deadline) clock.t = deadline;
    }
};

}  // namespace zantrel::test

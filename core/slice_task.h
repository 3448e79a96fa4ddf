// Work that rides along a run loop, one step after every slice (a variable
// transfer typing its keys). While it is busy the loop runs unpaced and does
// not present the LCD.
#pragma once

namespace zantrel {

class Machine;

class SliceTask {
public:
    virtual ~SliceTask() = default;
    virtual bool busy() const = 0;
    virtual void tick(Machine& m) = 0;
};

}  // namespace zantrel

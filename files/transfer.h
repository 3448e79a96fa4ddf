// Putting a calculator variable file (".86P", ".86S", ".86I", ".85S") into the
// running calculator: keys typed into the keypad, a routine planted in RAM,
// and the data copied into the variable the ROM created. It advances one step
// per slice of the debugger's Run loop.
#pragma once
#include <array>
#include <cstdint>

namespace zantrel {

class Machine;

class Transfer {
public:
    // Called by the debugger's Run loop once after every slice.
    void tick(Machine& m);
    // True while keys are queued or a transfer step is pending; the Run loop
    // does not present the LCD then.
    bool busy() const { return key_queue_index != -1 || xfer_state != -1; }

    std::array<uint8_t, 32768> xfer_buffer{};
    int32_t xfer_type = 0;
    int32_t xfer_state = -1;  // -1 idle, 0 requested, 1 launcher typed, 2 routine run
    int32_t xfer_wait = 0;
    std::array<int32_t, 256> key_queue{};
    int32_t key_queue_index = -1;
    int32_t key_timer = 16;
    int32_t key_release_next = 0;
};

}  // namespace zantrel

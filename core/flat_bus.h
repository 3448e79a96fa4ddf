// A flat 64 KB RAM with simple ports: the bus the exercisers and the
// instruction tests run the engine on, apart from the calculator's memory map.
#pragma once
#include <array>
#include <cstdint>

namespace zantrel {

struct FlatMemory {
    std::array<uint8_t, 0x10000> ram{};
    std::array<uint8_t, 256> port_value{};  // what IN reads, per port
    int last_out_port = -1;
    int last_out_value = -1;
};

struct FlatBus {
    FlatMemory* m = nullptr;
    uint8_t read(uint16_t a) const { return m->ram[a]; }
    void write(uint16_t a, uint8_t v) const { m->ram[a] = v; }
    uint8_t in(uint8_t port) const { return m->port_value[port]; }
    void out(uint8_t port, uint8_t v) const {
        m->last_out_port = port;
        m->last_out_value = v;
    }
};

}  // namespace zantrel

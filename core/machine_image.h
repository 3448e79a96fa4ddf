// The whole memory and hardware state of the emulated calculator, saved raw
// as the second part of a ".STA" file. The layout is fixed to the byte.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zantrel {

inline constexpr uint32_t kRomSize = 0x40000;
inline constexpr uint32_t kRamSize = 0x20000;
inline constexpr uint32_t kVirtualSize = kRomSize + kRamSize;  // $00000-$5FFFF
inline constexpr uint32_t kRamBase = kRomSize;                 // virtual $40000
inline constexpr uint32_t kPageSize = 0x4000;

struct MachineImage {
    int32_t page5;        // page mapped at Z80 0x4000-0x7FFF
    int32_t page6;        // page mapped at Z80 0x8000-0xBFFF
    uint8_t mem[kVirtualSize];  // ROM (16 pages) then RAM (8 pages), by virtual address
    int32_t port3status;
    int32_t port3reads;
    int32_t model;        // 0 TI-86 mapping, 1 TI-85 mapping
    int32_t port6value;
    int32_t keymatrix;    // active low: bits 0-7 key lines, 8-15 groups
    int32_t page5off;
    int32_t page6off;
    int32_t keygroup;     // last port-1 write ORed with 0x80

    uint8_t* rom() { return mem; }
    uint8_t* ram() { return mem + kRamBase; }
    const uint8_t* rom() const { return mem; }
    const uint8_t* ram() const { return mem + kRamBase; }
};

static_assert(sizeof(MachineImage) == 393256);
static_assert(offsetof(MachineImage, page5) == 0x00000);
static_assert(offsetof(MachineImage, page6) == 0x00004);
static_assert(offsetof(MachineImage, mem) == 0x00008);  // rom; ram follows at 0x40008
static_assert(offsetof(MachineImage, port3status) == 0x60008);
static_assert(offsetof(MachineImage, port3reads) == 0x6000C);
static_assert(offsetof(MachineImage, model) == 0x60010);
static_assert(offsetof(MachineImage, port6value) == 0x60014);
static_assert(offsetof(MachineImage, keymatrix) == 0x60018);
static_assert(offsetof(MachineImage, page5off) == 0x6001C);
static_assert(offsetof(MachineImage, page6off) == 0x60020);
static_assert(offsetof(MachineImage, keygroup) == 0x60024);

}  // namespace zantrel

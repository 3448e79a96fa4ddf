// Compile-time checks of the DAA table against hand-worked cases, so that a
// wrong rule stops the build rather than a calculator program.
#include "z80/daa.h"

namespace zantrel::z80 {
namespace {

constexpr uint16_t af(uint8_t a, uint8_t f) { return uint16_t((a << 8) | f); }

static_assert(daatable[daa_index(0x9A, false, false, false)] == af(0x00, 0x55));
static_assert(daatable[daa_index(0x0F, false, false, false)] == af(0x15, 0x10));
static_assert(daatable[daa_index(0x0F, false, true, true)] == af(0x09, 0x0E));
static_assert(daatable[daa_index(0x99, false, false, false)] == af(0x99, 0x8C));

}  // namespace
}  // namespace zantrel::z80

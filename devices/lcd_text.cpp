#include "devices/lcd_text.h"

#include "devices/lcd.h"

namespace zantrel {

std::string lcd_text(const uint8_t* lcd_memory) {
    std::string text;
    text.reserve(64 * 129);
    for (int k = 0; k < kLcdBytes; ++k) {
        for (int bit = 7; bit >= 0; --bit) text += ((lcd_memory[k] >> bit) & 1) ? kLcdDark : kLcdLight;
        if (k % 16 == 15) text += '\n';
    }
    return text;
}

}  // namespace zantrel

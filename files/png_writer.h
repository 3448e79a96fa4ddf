// PNG files from the LCD pixel buffer's layout: 24-bit pixels in the order
// blue, green, red, rows stored bottom-up without padding.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zantrel {

// Writes a width x height picture to `path` through a temporary file, so that
// a failed write leaves no partial file. `scale` (1 to 4) repeats each pixel
// that many times across and down, for a screen shown zoomed. Returns what
// went wrong, if anything.
std::optional<std::string> write_png_bgr_bottom_up(const std::filesystem::path& path, const uint8_t* pixels,
                                                   int width, int height, int scale = 1);

}  // namespace zantrel

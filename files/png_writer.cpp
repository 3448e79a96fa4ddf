#include "files/png_writer.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/raw_io.h"

namespace zantrel {

namespace {

// The picture enlarged by whole pixels, still bottom-up.
std::vector<uint8_t> enlarge(const uint8_t* pixels, int width, int height, int scale) {
    const size_t row_in = size_t(3 * width);
    const size_t row_out = row_in * size_t(scale);
    std::vector<uint8_t> out(row_out * size_t(height) * size_t(scale));
    uint8_t* dst = out.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = pixels + row_in * size_t(y);
        uint8_t* first = dst;
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < scale; ++k, dst += 3) std::memcpy(dst, src + 3 * x, 3);
        for (int k = 1; k < scale; ++k, dst += row_out) std::memcpy(dst, first, row_out);
    }
    return out;
}

}  // namespace

std::optional<std::string> write_png_bgr_bottom_up(const std::filesystem::path& path, const uint8_t* pixels,
                                                   int width, int height, int scale) {
    if (scale < 1 || scale > 4)
        return "could not write " + path.string() + ": the zoom must be 1 to 4, not " + std::to_string(scale);
    std::vector<uint8_t> enlarged;
    if (scale > 1) {
        enlarged = enlarge(pixels, width, height, scale);
        pixels = enlarged.data();
        width *= scale;
        height *= scale;
    }

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_BGR;
    // A negative stride tells libpng that the bottom row comes first.
    const png_int_32 stride = -png_int_32(3 * width);

    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels, stride, nullptr))
        return "could not encode " + path.string() + " as PNG: " + image.message;
    std::vector<uint8_t> encoded(size);
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, pixels, stride, nullptr))
        return "could not encode " + path.string() + " as PNG: " + image.message;
    encoded.resize(size);
    return write_raw(path, {std::span<const uint8_t>(encoded)});
}

}  // namespace zantrel

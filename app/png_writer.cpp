#include "app/png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "core/raw_io.h"

namespace zantrel {

std::optional<std::string> write_png_bgr_bottom_up(const std::filesystem::path& path, const uint8_t* pixels,
                                                   int width, int height) {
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

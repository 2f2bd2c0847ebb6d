/*
 * Saves an in-memory RGBA picture as a PNG through stb_image_write, whose implementation is
 * compiled privately into this source; an empty picture or a failed write is logged and answered
 * with false.
 */
#include "engine/render/Pixels.h"

#include "engine/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng {

bool SavePng(const std::string& path, const RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0) {
    LogError("SavePng: empty image for " + path);
    return false;
  }
  // Rows lie packed: a picture 720 pixels wide steps 2880 bytes per row.
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                      image.width * 4)) {
    LogError("SavePng: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace eng

#pragma once
// Pictures in memory (8-bit RGBA, top row first) and PNG files of them.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes, top row first

  RgbaImage() = default;
  RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
  /// The pixel at column x, row y counted from the top.
  glm::u8vec4 At(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  void Set(int x, int y, glm::u8vec4 c) {
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = c.x, p[1] = c.y, p[2] = c.z, p[3] = c.w;
  }
};

/// Writes a PNG; false (and a debug line) when the file cannot be written.
bool SavePng(const std::string& path, const RgbaImage& image);

}  // namespace eng

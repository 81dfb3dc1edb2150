// PNG files from RGBA8 pixels, through stb_image_write (the Debian libstb holds its code).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

/// Writes W x H RGBA8 PIXELS (top row first) to PATH as a PNG. Returns false and says why on
/// standard error when the file cannot be written.
bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& pixels);

/// Reads back the bound read framebuffer's W x H colour as RGBA8, top row first, alpha forced
/// to opaque. Needs a current GL context.
std::vector<uint8_t> readFramebufferRgba(int w, int h);

} // namespace eng

/*
 * Reads a rendered frame back from GL and writes RGBA8 pixels as a PNG; both use unpadded rows,
 * top first.
 */
#include "engine/render/png_writer.h"

#include <cstring>

#include <stb_image_write.h>

#include "engine/core/console.h"
#include "engine/render/gl.h"

namespace eng {

bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& pixels) {
    // Testing the signs first keeps a negative size from becoming a huge size_t in the cast.
    if (w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * h * 4) {
        logEngine("screenshot '" + path + "': no frame to write");
        return false;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        logEngine("screenshot '" + path + "': cannot write the file");
        return false;
    }
    return true;
}

std::vector<uint8_t> readFramebufferRgba(int w, int h) {
    std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
    // The pack alignment is lasting GL state; 8 would pad rows of odd width and overrun raw.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows start at the bottom; files start at the top.
    std::vector<uint8_t> out(raw.size());
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) std::memcpy(&out[y * row], &raw[(h - 1 - y) * row], row);
    // Blending can leave alpha below 255, which would make the saved picture see-through.
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

} // namespace eng

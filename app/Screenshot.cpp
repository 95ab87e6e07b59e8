/*
 * Reads the drawn frame back from OpenGL's back buffer and saves it as a PNG. The overload without
 * pixels passes the result of ReadPixels to the one that checks and encodes it.
 */
#include "app/Screenshot.h"

#include "app/GlApi.h"

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace scoop {

std::vector<uint8_t> Screenshot::ReadPixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // Three bytes a pixel and no padding, so a 5 pixel wide row takes 15 bytes.
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    // OpenGL pads rows to 4 bytes by default; a 15 byte row would become 16 and the read would run
    // past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        // OpenGL's first row is the bottom one: with height 4, output row 0 comes from input row
        // 3.
        std::memcpy(&topDown[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    }
    return topDown;
}

bool Screenshot::WritePng(const std::string& path, int width, int height, std::string& error) {
    return WritePng(path, ReadPixels(width, height), width, height, error);
}

bool Screenshot::WritePng(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height,
                          std::string& error) {
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3 ||
        !stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3)) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

}  // namespace scoop

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scoop {

// What the window shows, read back from the frame being drawn (before it is swapped).
class Screenshot {
public:
    // Rows top to bottom, RGB.
    static std::vector<uint8_t> ReadPixels(int width, int height);
    static bool WritePng(const std::string& path, int width, int height, std::string& error);
    // RGB rows top to bottom, as ReadPixels gives them.
    static bool WritePng(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height,
                         std::string& error);
};

}  // namespace scoop

// Draws the browser game's app icons into a folder (web/icons/, committed; a window test
// checks the committed ones still match a fresh drawing). Needs a display: under Xvfb,
//   DISPLAY=:N LIBGL_ALWAYS_SOFTWARE=1 build/release/tools/appicon/appicon web/icons
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "app/AppIcon.h"
#include "engine/EngineComponents.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: appicon FOLDER\n");
        return 2;
    }
    scoop::RegisterEngineComponents();
    for (const auto& kind : scoop::AppIcon::Kinds()) {
        std::vector<uint8_t> rgba;
        std::string error;
        if (!scoop::AppIcon::Draw(kind, rgba, error)) {
            std::fprintf(stderr, "appicon: %s: %s\n", kind.file, error.c_str());
            return 1;
        }
        const std::string path = std::string(argv[1]) + "/" + kind.file;
        if (!stbi_write_png(path.c_str(), kind.size, kind.size, 4, rgba.data(), kind.size * 4)) {
            std::fprintf(stderr, "appicon: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("appicon: %s\n", path.c_str());
    }
    return 0;
}

// The browser game's app icons: the committed files in web/icons/ are what tools/appicon draws
// now (within the software renderer's rounding), and each has the shape its purpose asks for.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "XvfbDisplay.h"
#include "app/AppIcon.h"
#include "engine/EngineComponents.h"

namespace scoop::test {
namespace {

TEST(AppIconWindow, TheCommittedIconsAreWhatTheToolDraws) {
    XvfbDisplay xvfb;
    if (!xvfb.Ok()) GTEST_SKIP() << xvfb.Reason();
    RegisterEngineComponents();
    for (const auto& kind : AppIcon::Kinds()) {
        SCOPED_TRACE(kind.file);
        std::vector<uint8_t> drawn;
        std::string error;
        ASSERT_TRUE(AppIcon::Draw(kind, drawn, error)) << error;
        const std::string file = std::string(SCOOP_SOURCE_DIR "/web/icons/") + kind.file;
        int w = 0, h = 0, channels = 0;
        stbi_uc* committed = stbi_load(file.c_str(), &w, &h, &channels, 4);
        ASSERT_NE(committed, nullptr) << file;
        ASSERT_EQ(w, kind.size);
        ASSERT_EQ(h, kind.size);
        long long difference = 0;
        for (size_t i = 0; i < drawn.size(); ++i) difference += std::abs(int(drawn[i]) - int(committed[i]));
        const uint8_t cornerAlpha = committed[3];
        const uint8_t middle[4] = {committed[(kind.size / 2 * kind.size + kind.size / 2) * 4],
                                   committed[(kind.size / 2 * kind.size + kind.size / 2) * 4 + 1],
                                   committed[(kind.size / 2 * kind.size + kind.size / 2) * 4 + 2],
                                   committed[(kind.size / 2 * kind.size + kind.size / 2) * 4 + 3]};
        stbi_image_free(committed);
        EXPECT_LT(static_cast<double>(difference) / static_cast<double>(drawn.size()), 1.0)
            << "draw them again: DISPLAY=:N build/release/tools/appicon/appicon web/icons";
        // A maskable icon fills its square; an "any" icon is a rounded square with clear corners.
        EXPECT_EQ(cornerAlpha, kind.maskable ? 255 : 0);
        // The truck covers the middle: yellow, opaque.
        EXPECT_GT(middle[0], 200);
        EXPECT_GT(middle[1], 170);
        EXPECT_LT(middle[2], 120);
        EXPECT_EQ(middle[3], 255);
    }
}

}  // namespace
}  // namespace scoop::test

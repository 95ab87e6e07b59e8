// sfxgen: renders the game's sound effects as 16-bit mono WAV files.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/sfx/SoundEffects.h"
#include "tools/sfx/WavWriter.h"

int main(int argc, char** argv) {
    CLI::App app{"Renders the game's sound effects into WAV files"};
    std::string out;
    app.add_option("--out", out, "Folder to write <name>.wav into (created if missing)")->required();
    // Returns from main on a parse error or a help request.
    CLI11_PARSE(app, argc, argv);

    std::error_code ec;
    // A folder that already exists is not an error, so reruns write into the same place.
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    // Every effect is rendered before the first file is written.
    for (const auto& effect : scoop::sfx::RenderAll()) {
        auto bytes = scoop::sfx::EncodeWavMono16(effect.samples, effect.sampleRate);
        std::string error;
        // The first failed write ends the run with exit code 1; files already written stay in the
        // folder.
        if (!scoop::sfx::WriteBytes(std::filesystem::path(out) / (effect.name + ".wav"), bytes, error)) {
            std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s.wav  %zu bytes\n", effect.name.c_str(), bytes.size());
    }
    return 0;
}

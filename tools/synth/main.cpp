// cc-synth: renders the game's sound clips. Run by the build (tools/CMakeLists.txt) into
// <build>/assets/resources/Audio; every clip is synthesised from code with fixed seeds, so
// the same sources always give the same files.
//
//   cc-synth <out-dir>           writes every clip
//   cc-synth <out-dir> <Name>    writes one clip, <out-dir>/<Name>.wav

#include "tools/synth/Clips.h"
#include "tools/synth/WavWriter.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::string KnownNames() {
    std::string names;
    for (const synth::ClipRecipe& clip : synth::AllClips()) {
        if (!names.empty()) names += ", ";
        names += clip.name;
    }
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: cc-synth <out-dir> [<Name>]\nclips: %s\n", KnownNames().c_str());
        return 2;
    }

    std::vector<const synth::ClipRecipe*> chosen;
    if (argc == 3) {
        const synth::ClipRecipe* clip = synth::FindClip(argv[2]);
        if (clip == nullptr) {
            std::fprintf(stderr, "cc-synth: unknown clip '%s' (clips: %s)\n", argv[2], KnownNames().c_str());
            return 1;
        }
        chosen.push_back(clip);
    } else {
        for (const synth::ClipRecipe& clip : synth::AllClips())
            chosen.push_back(&clip);
    }

    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cc-synth: cannot create output folder '%s': %s\n", dir.c_str(),
                     ec.message().c_str());
        return 1;
    }

    for (const synth::ClipRecipe* clip : chosen) {
        synth::Buffer samples = clip->render();
        synth::WriteResult result = synth::WriteWav(dir / (std::string(clip->name) + ".wav"), samples);
        if (!result.ok) {
            std::fprintf(stderr, "cc-synth: %s\n", result.message.c_str());
            return 1;
        }
    }
    return 0;
}

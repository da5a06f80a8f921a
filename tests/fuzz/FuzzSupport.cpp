/*
 * Gives fuzz targets the game content and a silent console, each set up on the first call and kept
 * for the whole run.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

namespace fl::fuzz {

const content::GameContent& Shipped() {
    static const content::GameContent content = [] {
        const char* root = std::getenv("FIELDLINE_SOURCE_DIR");
        // The environment variable, when set, wins over the path compiled in.
        const std::filesystem::path dir = root ? std::filesystem::path(root) / "content" : FIELDLINE_FUZZ_CONTENT;
        return content::LoadContent(ContentPaths::At(dir));
    }();
    return content;
}

void Quiet() {
    static const bool done = [] {
        Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)done;
}

}  // namespace fl::fuzz

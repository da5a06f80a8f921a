// A recording file, as `fieldline play --replay` reads it (from a file: that is the reader's
// only door).
#include <unistd.h>

#include <fstream>

#include "app/fieldline/play/Recording.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fl::fuzz::Quiet();
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fieldline-fuzz-recording-" + std::to_string(getpid()) + ".jsonl");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    (void)fl::app::Recording::Read(file, error);
    return 0;
}

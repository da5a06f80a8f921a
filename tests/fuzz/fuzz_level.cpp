// A level file as the loader reads it: structure, names, references and playability checks.
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fl::fuzz::Quiet();
    const auto& shipped = fl::fuzz::Shipped();
    const nlohmann::json doc = fl::fuzz::Parse(fl::fuzz::Text(data, size));
    if (doc.is_discarded()) return 0;
    fl::ContentProblems problems;
    (void)fl::content::ParseLevel(doc, "fuzz/level.json", shipped.archetypes, shipped.assets, problems);
    return 0;
}

// The other content files: the asset catalogue, the archetypes, the gameplay settings and the
// chapter list, each read from the same input.
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fl::fuzz::Quiet();
    const auto& shipped = fl::fuzz::Shipped();
    const nlohmann::json doc = fl::fuzz::Parse(fl::fuzz::Text(data, size));
    if (doc.is_discarded()) return 0;
    fl::ContentProblems problems;
    (void)fl::content::ParseAssetIndex(doc, "fuzz/assets.json", problems);
    (void)fl::content::ParseArchetypes(doc, "fuzz/archetypes.json", shipped.assets, problems);
    (void)fl::content::ParseGameplay(doc, "fuzz/gameplay.json", shipped.assets, problems);
    (void)fl::content::ParseChapters(doc, "fuzz/chapters.json", shipped.assets, problems);
    return 0;
}

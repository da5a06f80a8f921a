#pragma once
// A sound asset: a name and a length in seconds. Headless, nothing is decoded.
#include <memory>
#include <string_view>

#include "engine/core/AssetCatalog.h"

namespace fl {

class AudioClip : public Asset {
public:
    static constexpr std::string_view kAssetKind = "audioClip";

    AudioClip() = default;
    AudioClip(std::string name, float length) : Asset(std::move(name)), length(length) {}

    float length = 0;  // seconds at pitch 1

    // Content: {"kind": "audioClip", "length": seconds}.
    static std::shared_ptr<AudioClip> FromRecord(const AssetRecord& record, AssetCatalog&) {
        const float length = record.Number("length", -1);
        if (!(length >= 0)) {
            record.Error("length", "expected the clip's length in seconds, a number >= 0");
            return nullptr;
        }
        auto clip = std::make_shared<AudioClip>();
        clip->length = length;
        return clip;
    }
};

}  // namespace fl

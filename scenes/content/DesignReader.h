#pragma once
// Reads a design record from a content object through the record's field table: every field
// present is checked against what the table allows and written over the record's current value
// (its default, or an archetype's value that a level overrides); a bad value is reported at its
// JSON pointer and the field keeps what it had. Several tables may read one object (an enemy
// is its brain, its health and its agent); the caller calls Finish once after the last.
#include "scenes/content/AssetRefs.h"
#include "scenes/content/JsonNode.h"

namespace fl::content {

template <class R>
void ReadFields(JsonNode& node, R& record, design::Table<R> table, const AssetIndex& assets) {
    for (const design::Field<R>& f : table) {
        struct {
            JsonNode& n;
            R& r;
            const design::Field<R>& f;
            const AssetIndex& assets;
            void operator()(bool R::*m) const { n.Read(f.key, r.*m); }
            void operator()(int R::*m) const { n.Read(f.key, r.*m, f.range); }
            void operator()(float R::*m) const { n.Read(f.key, r.*m, f.range); }
            void operator()(std::string R::*m) const {
                if (f.asset.empty()) n.Read(f.key, r.*m);
                else ReadAsset(n, f.key, r.*m, f.asset, assets);
            }
            void operator()(std::vector<std::string> R::*m) const {
                if (f.asset.empty()) n.ReadStrings(f.key, r.*m);
                else ReadAssets(n, f.key, r.*m, f.asset, assets);
            }
            void operator()(Vector3 R::*m) const { n.ReadVector3(f.key, r.*m); }
            void operator()(const design::IntervalMember<R>& m) const {
                n.ReadInterval(f.key, r.*(m.min), r.*(m.max), f.range);
            }
            void operator()(const design::AssetMember<R>& m) const {
                std::vector<std::string> names;
                if (m.list) {
                    if (ReadAssets(n, f.key, names, m.kind, assets)) m.setNames(r, std::move(names));
                } else {
                    std::string name;
                    if (ReadAsset(n, f.key, name, m.kind, assets)) {
                        if (!name.empty()) names.push_back(std::move(name));
                        m.setNames(r, std::move(names));
                    }
                }
            }
            void operator()(const design::EnumMember<R>& m) const {
                std::string text;
                if (!n.Read(f.key, text)) return;
                for (const auto& name : m.names) {
                    if (name.name == text) {
                        m.set(r, name.value);
                        return;
                    }
                }
                n.Problem(f.key, "expected " + design::Describe(f) + ", not \"" + text + "\"");
            }
        } read{node, record, f, assets};
        std::visit(read, f.member);
    }
}

}  // namespace fl::content

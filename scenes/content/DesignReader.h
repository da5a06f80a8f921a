#pragma once
// Reads a design record from a content object through the record's field table: every field
// present is checked against what the table allows and written over the record's current value
// (its default, or an archetype's value that a level overrides); a bad value is reported at its
// JSON pointer and the field keeps what it had. Several tables may read one object (an enemy
// is its brain, its health and its agent); the caller calls Finish once after the last.
// Scene-object references are read as names; the scene resolves them once its objects exist.
#include "scenes/content/AssetRefs.h"
#include "scenes/content/JsonNode.h"

namespace fl::content {

// False when a required field is missing or bad: the caller may drop the entry.
template <class R>
bool ReadFields(JsonNode& node, R& record, design::Table<R> table, const AssetIndex& assets) {
    bool complete = true;
    for (const design::Field<R>& f : table) {
        struct {
            JsonNode& n;
            R& r;
            const design::Field<R>& f;
            const AssetIndex& assets;
            const bool req;
            bool operator()(bool R::*m) const { return n.Read(f.key, r.*m, req); }
            bool operator()(int R::*m) const { return n.Read(f.key, r.*m, f.range, req); }
            bool operator()(float R::*m) const { return n.Read(f.key, r.*m, f.range, req); }
            bool operator()(std::string R::*m) const {
                if (f.asset.empty()) return n.Read(f.key, r.*m, req);
                return ReadAsset(n, f.key, r.*m, f.asset, assets);
            }
            bool operator()(std::vector<std::string> R::*m) const {
                if (f.asset.empty()) return n.ReadStrings(f.key, r.*m, req);
                return ReadAssets(n, f.key, r.*m, f.asset, assets);
            }
            bool operator()(Vector3 R::*m) const { return n.ReadVector3(f.key, r.*m, req); }
            bool operator()(Quaternion R::*m) const {
                Vector3 euler;
                if (!n.ReadVector3(f.key, euler, req)) return false;
                // A record smaller than a rotation holds none; without the test GCC warns about
                // the write it cannot prove never happens.
                if constexpr (sizeof(R) >= sizeof(Quaternion)) r.*m = Quaternion::Euler(euler);
                return true;
            }
            bool operator()(const design::IntervalMember<R>& m) const {
                return n.ReadInterval(f.key, r.*(m.min), r.*(m.max), f.range, req);
            }
            bool operator()(const design::AssetMember<R>& m) const {
                std::vector<std::string> names;
                if (m.list) {
                    if (!ReadAssets(n, f.key, names, m.kind, assets)) return false;
                    m.setNames(r, std::move(names));
                    return true;
                }
                std::string name;
                if (!ReadAsset(n, f.key, name, m.kind, assets)) return false;
                if (!name.empty()) names.push_back(std::move(name));
                m.setNames(r, std::move(names));
                return true;
            }
            bool operator()(const design::SceneMember<R>& m) const {
                std::vector<std::string> names;
                if (m.list) {
                    if (!n.ReadStrings(f.key, names, req)) return false;
                } else {
                    std::string name;
                    if (!n.Read(f.key, name, req)) return false;
                    if (!name.empty()) names.push_back(std::move(name));
                }
                m.setNames(r, std::move(names));
                return true;
            }
            bool operator()(const design::EnumMember<R>& m) const {
                std::string text;
                if (!n.Read(f.key, text, req)) return false;
                for (const auto& name : m.names) {
                    if (name.name == text) {
                        m.set(r, name.value);
                        return true;
                    }
                }
                n.Problem(f.key, "expected " + design::Describe(f) + ", not \"" + text + "\"");
                return false;
            }
        } read{node, record, f, assets, f.required};
        if (!std::visit(read, f.member) && f.required) complete = false;
    }
    return complete;
}

}  // namespace fl::content

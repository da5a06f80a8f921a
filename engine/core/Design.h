#pragma once
// Designer values are declared once. A component's designer fields live in its design record,
// a plain struct the component inherits (or holds), with each default written there; one field
// table per record names every field's JSON key, its member and the values it allows. The
// content loader, `fieldline validate` and the window's inspector all walk the same table, so a
// new designer field is one member and one table line.
//
//   struct EnemyAIDesign {
//       float shootInterval = 1;
//       static design::Table<EnemyAIDesign> Fields();
//   };
//   design::Table<EnemyAIDesign> EnemyAIDesign::Fields() {
//       static const design::Field<EnemyAIDesign> fields[] = {
//           {"shootInterval", &EnemyAIDesign::shootInterval, design::Between(0.05, 60)},
//       };
//       return fields;
//   }
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/AssetCatalog.h"
#include "engine/core/AssetRef.h"
#include "engine/core/SceneRef.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace fl::design {

// An inclusive range of numbers.
struct Range {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool Contains(double v) const { return v >= min && v <= max; }
    // "a number in [0, 10]", "a number >= 1", "a number".
    std::string Describe() const;
};
inline Range AtLeast(double min) { return {min, std::numeric_limits<double>::infinity()}; }
inline Range Between(double min, double max) { return {min, max}; }

// An enumeration value as content writes it.
struct EnumName {
    std::string_view name;
    int value;
};

// An enumeration member, seen as its underlying int so one table type holds every enum.
template <class R>
struct EnumMember {
    int (*get)(const R&);
    void (*set)(R&, int);
    std::span<const EnumName> names;
};

// Two floats written as one [min, max] pair ("shootDuration": [2, 5]).
template <class R>
struct IntervalMember {
    float R::*min;
    float R::*max;
};

// A catalogue reference (AssetRef<T>) or a list of them, seen as names plus a resolver, so one
// table type holds references to every kind of asset.
template <class R>
struct AssetMember {
    std::string_view kind;  // T::kAssetKind
    bool list;
    // The names the record holds (one, or the list's).
    std::vector<std::string> (*names)(const R&);
    void (*setNames)(R&, std::vector<std::string>);
    // Looks every name up in the catalogue: unknown names log and stay null.
    void (*resolve)(R&, AssetCatalog&);
};

// Finds a scene object by its content name; `key` is the field asking. Null when there is none.
using SceneLookup = std::function<GameObject*(const std::string& name, std::string_view key)>;

// A scene-object reference (SceneRef<T>) or a list of them, seen as names plus a resolver.
template <class R>
struct SceneMember {
    bool list;
    std::vector<std::string> (*names)(const R&);
    void (*setNames)(R&, std::vector<std::string>);
    // Looks every name up: a single reference that does not resolve is left empty, a list drops
    // the entries that do not.
    void (*resolve)(R&, std::string_view key, const SceneLookup&);
};

template <class R>
using Member =
    std::variant<bool R::*, int R::*, float R::*, std::string R::*, std::vector<std::string> R::*, Vector3 R::*,
                 Quaternion R::*, IntervalMember<R>, EnumMember<R>, AssetMember<R>, SceneMember<R>>;

template <class R>
struct Field {
    std::string_view key;
    Member<R> member;
    Range range{};             // numbers, and each end of an interval
    std::string_view asset{};  // a string (or list) naming assets of this kind: "material", "audioClip"...
    bool required = false;     // content must give it
};

template <class R>
using Table = std::span<const Field<R>>;

namespace detail {
template <class T>
struct MemberOf;
template <class R, class E>
struct MemberOf<E R::*> {
    using Record = R;
    using Type = E;
};

template <class T>
struct IsAssetList : std::false_type {};
template <class T>
struct IsAssetList<std::vector<AssetRef<T>>> : std::true_type {
    using Asset = T;
};

template <class R, class V, auto M>
struct AssetEntry {
    static AssetMember<R> Make() {
        if constexpr (IsAssetList<V>::value) {
            using T = typename IsAssetList<V>::Asset;
            return {T::kAssetKind, true,
                    [](const R& r) {
                        std::vector<std::string> out;
                        for (const auto& a : r.*M) out.push_back(a.name);
                        return out;
                    },
                    [](R& r, std::vector<std::string> names) {
                        (r.*M).clear();
                        for (auto& n : names) (r.*M).push_back(AssetRef<T>{std::move(n), nullptr});
                    },
                    [](R& r, AssetCatalog& catalog) {
                        // A name that does not resolve is dropped: lists are played or shown by index.
                        V resolved;
                        for (auto& a : r.*M) {
                            if (a.name.empty()) continue;
                            if (auto asset = catalog.Get<T>(a.name)) resolved.push_back(AssetRef<T>{a.name, asset});
                        }
                        r.*M = std::move(resolved);
                    }};
        } else {
            using T = typename V::element_type_tag;
            return {T::kAssetKind, false,
                    [](const R& r) {
                        const auto& a = r.*M;
                        return a.name.empty() ? std::vector<std::string>{} : std::vector<std::string>{a.name};
                    },
                    [](R& r, std::vector<std::string> names) {
                        (r.*M) = AssetRef<T>{};
                        if (!names.empty()) (r.*M).name = std::move(names.front());
                    },
                    [](R& r, AssetCatalog& catalog) {
                        auto& a = r.*M;
                        a.asset = a.name.empty() ? nullptr : catalog.Get<T>(a.name);
                    }};
        }
    }
};
template <class T>
struct IsSceneList : std::false_type {};
template <class T>
struct IsSceneList<std::vector<SceneRef<T>>> : std::true_type {
    using Target = T;
};

template <class R, class V, auto M>
struct SceneEntry {
    static SceneMember<R> Make() {
        if constexpr (IsSceneList<V>::value) {
            using T = typename IsSceneList<V>::Target;
            return {true,
                    [](const R& r) {
                        std::vector<std::string> out;
                        for (const auto& s : r.*M) out.push_back(s.name);
                        return out;
                    },
                    [](R& r, std::vector<std::string> names) {
                        (r.*M).clear();
                        for (auto& n : names) {
                            SceneRef<T> s;
                            s.name = std::move(n);
                            (r.*M).push_back(std::move(s));
                        }
                    },
                    [](R& r, std::string_view key, const SceneLookup& lookup) {
                        V resolved;
                        for (auto& s : r.*M) {
                            if (s.name.empty()) continue;
                            if (T* target = SceneRef<T>::From(lookup(s.name, key))) {
                                resolved.push_back(SceneRef<T>(target));
                                resolved.back().name = s.name;
                            }
                        }
                        r.*M = std::move(resolved);
                    }};
        } else {
            using T = typename V::element_type_tag;
            return {false,
                    [](const R& r) {
                        const auto& s = r.*M;
                        return s.name.empty() ? std::vector<std::string>{} : std::vector<std::string>{s.name};
                    },
                    [](R& r, std::vector<std::string> names) {
                        (r.*M) = SceneRef<T>{};
                        if (!names.empty()) (r.*M).name = std::move(names.front());
                    },
                    [](R& r, std::string_view key, const SceneLookup& lookup) {
                        auto& s = r.*M;
                        s.ref = s.name.empty() ? nullptr : SceneRef<T>::From(lookup(s.name, key));
                    }};
        }
    }
};
}  // namespace detail

// The table entry of a scene-object reference or list: design::SceneObject<&Record::member>().
template <auto M>
auto SceneObject() {
    using Traits = detail::MemberOf<decltype(M)>;
    return detail::SceneEntry<typename Traits::Record, typename Traits::Type, M>::Make();
}

// Resolves every scene-object reference of `record` that `table` lists, by name.
template <class R>
void ResolveSceneRefs(R& record, Table<R> table, const SceneLookup& lookup) {
    for (const Field<R>& f : table)
        if (const auto* s = std::get_if<SceneMember<R>>(&f.member)) s->resolve(record, f.key, lookup);
}

// The table entry of an enum member: design::Enum<&Record::member>(names).
template <auto M>
auto Enum(std::span<const EnumName> names) {
    using Traits = detail::MemberOf<decltype(M)>;
    using R = typename Traits::Record;
    using E = typename Traits::Type;
    static_assert(std::is_enum_v<E>, "design::Enum takes an enum member");
    return EnumMember<R>{[](const R& r) { return static_cast<int>(r.*M); },
                         [](R& r, int v) { r.*M = static_cast<E>(v); }, names};
}

// The table entry of an asset reference or list: design::Asset<&Record::member>().
template <auto M>
auto Asset() {
    using Traits = detail::MemberOf<decltype(M)>;
    using R = typename Traits::Record;
    using V = typename Traits::Type;
    return detail::AssetEntry<R, V, M>::Make();
}

// Fills every asset reference of `record` that `table` lists from `catalog`.
template <class R>
void ResolveAssets(R& record, Table<R> table, AssetCatalog& catalog) {
    for (const Field<R>& f : table)
        if (const auto* a = std::get_if<AssetMember<R>>(&f.member)) a->resolve(record, catalog);
}

// The content name of an enum value; empty when the table has none.
inline std::string_view NameOf(std::span<const EnumName> names, int value) {
    for (const auto& n : names)
        if (n.value == value) return n.name;
    return {};
}

// The keys of the fields whose value lies outside what the table allows (numbers out of range,
// intervals with min > max, enum values without a name). A record's defaults must pass.
template <class R>
std::vector<std::string_view> OutOfRange(const R& r, Table<R> table) {
    std::vector<std::string_view> out;
    for (const Field<R>& f : table) {
        bool ok = true;
        if (auto m = std::get_if<int R::*>(&f.member))
            ok = f.range.Contains(r.**m);
        else if (auto m = std::get_if<float R::*>(&f.member))
            ok = std::isfinite(r.**m) && f.range.Contains(r.**m);
        else if (auto m = std::get_if<IntervalMember<R>>(&f.member))
            ok = r.*(m->min) <= r.*(m->max) && f.range.Contains(r.*(m->min)) && f.range.Contains(r.*(m->max));
        else if (auto m = std::get_if<EnumMember<R>>(&f.member))
            ok = !NameOf(m->names, m->get(r)).empty();
        if (!ok) out.push_back(f.key);
    }
    return out;
}

// What a field expects, in the words a designer reads in an error.
template <class R>
std::string Describe(const Field<R>& f) {
    struct {
        const Field<R>& f;
        std::string operator()(bool R::*) const { return "true or false"; }
        std::string operator()(int R::*) const { return "a whole number (" + f.range.Describe() + ")"; }
        std::string operator()(float R::*) const { return f.range.Describe(); }
        std::string operator()(std::string R::*) const {
            return f.asset.empty() ? "a string" : "the name of a " + std::string(f.asset);
        }
        std::string operator()(std::vector<std::string> R::*) const {
            return f.asset.empty() ? "an array of names" : "an array of " + std::string(f.asset) + " names";
        }
        std::string operator()(Vector3 R::*) const { return "[x, y, z], three numbers"; }
        std::string operator()(Quaternion R::*) const { return "[x, y, z], Euler angles in degrees"; }
        std::string operator()(const SceneMember<R>& s) const {
            return s.list ? "an array of names of objects of the scene" : "the name of an object of the scene";
        }
        std::string operator()(const IntervalMember<R>&) const {
            return "[min, max], two numbers with min <= max, each " + f.range.Describe();
        }
        std::string operator()(const AssetMember<R>& a) const {
            return a.list ? "an array of " + std::string(a.kind) + " names" : "the name of a " + std::string(a.kind);
        }
        std::string operator()(const EnumMember<R>& e) const {
            std::string list;
            for (const auto& n : e.names) list += (list.empty() ? "\"" : ", \"") + std::string(n.name) + "\"";
            return "one of " + list;
        }
    } describe{f};
    return std::visit(describe, f.member);
}

}  // namespace fl::design

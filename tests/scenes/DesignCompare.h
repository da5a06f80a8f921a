#pragma once
// Compares two design records field by field through the record's table, so a test names the
// fields that differ instead of restating every member.
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Design.h"

namespace fl::scene_test {

// The keys of `table` whose values differ between `a` and `b`; asset and scene references compare by name.
template <class R>
std::vector<std::string_view> Differences(const R& a, const R& b, design::Table<R> table = R::Fields()) {
    std::vector<std::string_view> out;
    for (const design::Field<R>& f : table) {
        const bool same = std::visit(
            [&](const auto& m) {
                using M = std::decay_t<decltype(m)>;
                if constexpr (std::is_same_v<M, design::IntervalMember<R>>)
                    return a.*(m.min) == b.*(m.min) && a.*(m.max) == b.*(m.max);
                else if constexpr (std::is_same_v<M, design::EnumMember<R>>)
                    return m.get(a) == m.get(b);
                else if constexpr (std::is_same_v<M, design::AssetMember<R>> ||
                                   std::is_same_v<M, design::SceneMember<R>>)
                    return m.names(a) == m.names(b);
                else
                    return a.*m == b.*m;
            },
            f.member);
        if (!same) out.push_back(f.key);
    }
    return out;
}

using Keys = std::vector<std::string_view>;

}  // namespace fl::scene_test

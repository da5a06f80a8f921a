#pragma once
// The designer field tables of a World's components, seen without their types, for a
// developer's inspector: every field reads as text; numbers, switches and enumerations can be
// edited live, only within the range their table allows. Code that knows the game's records
// registers them (the engine knows none); the window shows them. Every accepted edit is
// counted, because a session changed by hand no longer replays from its input alone.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Design.h"
#include "engine/core/System.h"

namespace fl {

class GameObject;

struct InspectedField {
    enum class Kind { Bool, Int, Float, Interval, Enum, Text };
    std::string key;
    Kind kind = Kind::Text;
    design::Range range;                      // numbers, and each end of an interval
    std::span<const design::EnumName> names;  // Enum
    // Numbers as doubles (a switch 0 or 1, an enumeration its value); `part` 1 is an interval's
    // upper end.
    std::function<double(int part)> get;
    // False, changing nothing, for a value outside the range (or an interval turned round).
    std::function<bool(int part, double value)> set;
    std::function<std::string()> text;
};

struct InspectedRecord {
    std::string name;  // the record's, e.g. "EnemyAIDesign"
    const Component* component = nullptr;
    std::vector<InspectedField> fields;
};

class DesignInspector : public WorldSystem {
public:
    explicit DesignInspector(World&) {}

    // C is a component type that carries the record R (derives from it).
    template <class C, class R>
    void Register(std::string name) {
        entries_.push_back(
            {std::move(name), [this](Component& c, const std::string& n) -> std::optional<InspectedRecord> {
                 auto* component = dynamic_cast<C*>(&c);
                 if (!component) return std::nullopt;
                 return Inspect<R>(n, static_cast<R&>(*component), R::Fields(), component);
             }});
    }

    // Every registered record of the object's components, in component order.
    std::vector<InspectedRecord> RecordsOf(GameObject& object);
    bool empty() const { return entries_.empty(); }
    int edits() const { return edits_; }
    // Changes made by hand elsewhere (a developer's scene load) count as edits too.
    void CountEdit() { ++edits_; }

    template <class R>
    InspectedRecord Inspect(const std::string& name, R& record, design::Table<R> table, const Component* owner);

private:
    struct Entry {
        std::string name;
        std::function<std::optional<InspectedRecord>(Component&, const std::string&)> inspect;
    };
    std::vector<Entry> entries_;
    int edits_ = 0;
};

namespace detail {
std::string NumberText(double v);
std::string NumberText(float v);  // the shortest text of the float, not of its double
std::string Joined(const std::vector<std::string>& names);
std::string VectorText(Vector3 v);
}  // namespace detail

template <class R>
InspectedRecord DesignInspector::Inspect(const std::string& name, R& record, design::Table<R> table,
                                         const Component* owner) {
    InspectedRecord out{name, owner, {}};
    R* r = &record;
    int* edits = &edits_;
    for (const design::Field<R>& f : table) {
        InspectedField field;
        field.key = std::string(f.key);
        field.range = f.range;
        const design::Range range = f.range;
        std::visit(
            [&](const auto& m) {
                using M = std::decay_t<decltype(m)>;
                if constexpr (std::is_same_v<M, bool R::*>) {
                    field.kind = InspectedField::Kind::Bool;
                    field.get = [r, m](int) { return (r->*m) ? 1.0 : 0.0; };
                    field.set = [r, m, edits](int, double v) {
                        r->*m = v != 0;
                        ++*edits;
                        return true;
                    };
                    field.text = [r, m] { return std::string((r->*m) ? "true" : "false"); };
                } else if constexpr (std::is_same_v<M, int R::*> || std::is_same_v<M, float R::*>) {
                    field.kind = std::is_same_v<M, int R::*> ? InspectedField::Kind::Int : InspectedField::Kind::Float;
                    field.get = [r, m](int) { return static_cast<double>(r->*m); };
                    field.set = [r, m, edits, range](int, double v) {
                        if (!std::isfinite(v) || !range.Contains(v)) return false;
                        using V = std::decay_t<decltype(r->*m)>;
                        r->*m = static_cast<V>(v);
                        ++*edits;
                        return true;
                    };
                    field.text = [r, m] {
                        if constexpr (std::is_same_v<M, float R::*>)
                            return detail::NumberText(r->*m);
                        else
                            return detail::NumberText(static_cast<double>(r->*m));
                    };
                } else if constexpr (std::is_same_v<M, design::IntervalMember<R>>) {
                    field.kind = InspectedField::Kind::Interval;
                    field.get = [r, m](int part) { return static_cast<double>(part ? r->*m.max : r->*m.min); };
                    field.set = [r, m, edits, range](int part, double v) {
                        if (!std::isfinite(v) || !range.Contains(v)) return false;
                        if (part ? v < r->*m.min : v > r->*m.max) return false;
                        (part ? r->*m.max : r->*m.min) = static_cast<float>(v);
                        ++*edits;
                        return true;
                    };
                    field.text = [r, m] {
                        return "[" + detail::NumberText(r->*m.min) + ", " + detail::NumberText(r->*m.max) + "]";
                    };
                } else if constexpr (std::is_same_v<M, design::EnumMember<R>>) {
                    field.kind = InspectedField::Kind::Enum;
                    field.names = m.names;
                    field.get = [r, m](int) { return static_cast<double>(m.get(*r)); };
                    field.set = [r, m, edits](int, double v) {
                        for (const design::EnumName& n : m.names)
                            if (n.value == static_cast<int>(v)) {
                                m.set(*r, n.value);
                                ++*edits;
                                return true;
                            }
                        return false;
                    };
                    field.text = [r, m] { return std::string(design::NameOf(m.names, m.get(*r))); };
                } else if constexpr (std::is_same_v<M, std::string R::*>) {
                    field.text = [r, m] { return r->*m; };
                } else if constexpr (std::is_same_v<M, std::vector<std::string> R::*>) {
                    field.text = [r, m] { return detail::Joined(r->*m); };
                } else if constexpr (std::is_same_v<M, Vector3 R::*>) {
                    field.text = [r, m] { return detail::VectorText(r->*m); };
                } else if constexpr (std::is_same_v<M, Quaternion R::*>) {
                    field.text = [r, m] { return detail::VectorText((r->*m).eulerAngles()); };
                } else {
                    // Asset and scene references: the names the content gave.
                    field.text = [r, m] { return detail::Joined(m.names(*r)); };
                }
            },
            f.member);
        out.fields.push_back(std::move(field));
    }
    return out;
}

}  // namespace fl

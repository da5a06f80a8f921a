#pragma once
// A designer's reference to a catalogue asset: the name content gives and, once the scene is
// built, the asset itself. Design records hold these so that the name is the one declaration;
// design::ResolveAssets fills every reference of a record from the World's catalogue.
// Reads like the handle it wraps: test it, dereference it, pass it where a shared_ptr goes.
#include <memory>
#include <string>

namespace fl {

template <class T>
struct AssetRef {
    using element_type_tag = T;
    std::string name;          // empty: no asset
    std::shared_ptr<T> asset;  // null until resolved, or when the name does not resolve

    AssetRef() = default;
    AssetRef(std::string n, std::shared_ptr<T> a) : name(std::move(n)), asset(std::move(a)) {}
    AssetRef(std::shared_ptr<T> a) : name(a ? a->name : std::string()), asset(std::move(a)) {}  // NOLINT: a handle
    AssetRef& operator=(std::shared_ptr<T> a) {
        name = a ? a->name : std::string();
        asset = std::move(a);
        return *this;
    }

    explicit operator bool() const { return asset != nullptr; }
    operator const std::shared_ptr<T>&() const { return asset; }  // NOLINT: a handle
    T* operator->() const { return asset.get(); }
    T& operator*() const { return *asset; }
    T* get() const { return asset.get(); }
    friend bool operator==(const AssetRef& a, std::nullptr_t) { return a.asset == nullptr; }
};

}  // namespace fl

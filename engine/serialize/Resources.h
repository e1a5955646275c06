#pragma once
// Shared content by resource path below the assets folder: "Levels/L01" is
// <assets>/Levels/L01.json when a template is asked for. Each resource type has a loader
// with the file extensions it reads (other engine layers register theirs: textures, clips).
// A loaded resource is cached and handed out again until UnloadUnusedAssets finds that
// nothing else holds it. Missing content yields null and one warning, never a crash.

#include <concepts>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Resource.h"
#include "engine/serialize/ResourceFile.h"

namespace Engine {

class Resources {
public:
    using Loader = std::function<std::shared_ptr<Resource>(const ResourceFile&)>;

    /// The assets folder: the one the game found where it runs or the command
    /// line's; tests choose their own.
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();

    /// `extensions` without dots, in order of preference ("json", "txt"). A loader reports
    /// its own problems (syntax errors) and returns null for content it cannot use.
    static void RegisterLoader(const std::type_info& type, std::vector<std::string> extensions,
                               Loader load);
    template <class T>
    requires std::derived_from<T, Resource>
    static void RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const ResourceFile&)> load) {
        RegisterLoader(typeid(T), std::move(extensions),
                       [load = std::move(load)](const ResourceFile& file) {
                           return std::shared_ptr<Resource>(load(file));
                       });
    }

    /// Loads of `Base` use the loader and the cache of `Derived`, so a field typed as a base
    /// (Texture) gets the very object a load of the derived type (Texture2D) gets.
    template <class Base, class Derived>
    requires std::derived_from<Derived, Base> && std::derived_from<Base, Resource>
    static void RegisterAlias() { RegisterAlias(typeid(Base), typeid(Derived)); }
    static void RegisterAlias(const std::type_info& asked, const std::type_info& loaded);

    template <class T>
    requires std::derived_from<T, Resource>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(Load(path, typeid(T)));
    }
    /// The resource, or null with a warning when it is missing or unusable.
    static std::shared_ptr<Resource> Load(std::string_view path, const std::type_info& type);
    /// Like Load but silent; `problem` tells why nothing came back.
    static std::shared_ptr<Resource> TryLoad(std::string_view path, const std::type_info& type,
                                             std::string* problem = nullptr);

    /// The resources of that type directly in the folder, sorted by name; a missing folder
    /// gives none and a warning.
    template <class T>
    requires std::derived_from<T, Resource>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> typed;
        for (auto& resource : LoadAll(folder, typeid(T))) {
            if (auto cast = std::dynamic_pointer_cast<T>(resource))
                typed.push_back(std::move(cast));
        }
        return typed;
    }
    static std::vector<std::shared_ptr<Resource>> LoadAll(std::string_view folder,
                                                          const std::type_info& type);

    static bool Exists(std::string_view path, const std::type_info& type);
    /// The file behind a resource path with one of the extensions, if there is one.
    static std::optional<ResourceFile> FindFile(std::string_view path,
                                                const std::vector<std::string>& extensions);

    /// Drops cached resources nothing else holds any more, and gives free heap pages back.
    static void UnloadUnusedAssets();
    /// The first half of that alone, for a caller that gives the pages back on a later frame.
    static void DropUnusedAssets();
    /// Forgets every cached resource (tests, a changed root).
    static void ClearCache();
    static std::size_t CachedCount();
};

}  // namespace Engine

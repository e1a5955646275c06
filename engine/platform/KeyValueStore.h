#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// The preference store: string keys holding an int, a float or a string, one SQLite row per key.
// Every write is committed before it returns, so values survive a restart and a killed process.
// Reading a key as another type than it was written with gives the default, as does a missing key.
class KeyValueStore {
public:
    // Opens (or creates) the store in file. When that fails the store keeps values in memory
    // only, so the game goes on; IsPersistent() then says false.
    explicit KeyValueStore(const std::filesystem::path& file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The store "preferences.db" in the persistent data folder, reopened when the folder changes.
    static KeyValueStore& Shared();
    static constexpr std::string_view SHARED_FILE_NAME = "preferences.db";

    bool IsPersistent() const;
    const std::filesystem::path& File() const { return file; }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

private:
    class Database;
    std::filesystem::path file;
    std::unique_ptr<Database> database;
};

}  // namespace Engine

#pragma once
// A shared library opened at run time by name; closed when the last owner goes.

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class SharedLibrary {
public:
    SharedLibrary() = default;

    /// Tries "lib<name>.so" beside the executable, in its lib folders (../lib is an
    /// installed game's), then through the system's own search (the run path of tests, the
    /// app's native library folder on a phone). `error` says why none opened.
    static SharedLibrary OpenByName(std::string_view name, std::string& error);
    /// The same search for an exact file name ("libfoo.so.3").
    static SharedLibrary OpenFile(std::string_view fileName, std::string& error);

    /// The symbols of a library linked into the program itself, by name.
    using SymbolLookup = void* (*)(const char* symbol);
    /// Makes OpenByName(name) open the linked-in library before any file is tried (a
    /// browser has no loader). Its Path() is "built-in:<name>".
    static void RegisterBuiltIn(std::string_view name, SymbolLookup lookup);

    bool IsOpen() const { return handle_ != nullptr || builtIn_ != nullptr; }
    const std::string& Path() const { return path_; }

    /// Null when the library is closed or lacks the symbol.
    template <typename Function>
    Function Find(const char* symbol) const {
        return reinterpret_cast<Function>(FindSymbol(symbol));
    }

    /// Fills `slot` with the symbol; a missing one is named in `error` unless it already names
    /// an earlier one, so a whole table binds first and reports once.
    template <typename Function>
    void Bind(Function& slot, const char* symbol, std::string& error) const {
        slot = Find<Function>(symbol);
        if (!slot && error.empty())
            error = path_ + " has no " + symbol;
    }

private:
    struct Closer {
        void operator()(void* handle) const;
    };

    void* FindSymbol(const char* symbol) const;

    std::unique_ptr<void, Closer> handle_;
    SymbolLookup builtIn_ = nullptr;
    std::string path_;
};

}  // namespace Engine

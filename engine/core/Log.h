#pragma once
// The engine's log. Lines go to stderr and to any live LogCapture, so tests can read them.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Lines below this level are not printed (they still reach captures).
    static void SetPrintLevel(LogLevel level);
    static std::size_t WarningCount();
    static std::size_t ErrorCount();
};

/// Collects every log line written while it is alive (on any thread).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    std::size_t Count(LogLevel level) const;
    /// Lines at the given level that contain the fragment.
    std::size_t CountContaining(LogLevel level, std::string_view fragment) const;
    void Clear();

private:
    friend class Log;
    void Add(LogLevel level, std::string_view text);
    std::vector<LogLine> lines_;
};

}  // namespace Engine

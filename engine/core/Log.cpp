/*
 * Hands each line to the live captures and then, if its level is high enough, prints it to stderr.
 * One mutex guards the list of captures and the lines they hold, and it stays locked during
 * printing, so lines from several threads come out one at a time. The counters and the print level
 * are atomics and can be used without it.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace Engine {
namespace {

std::mutex& LogMutex() {
    // Created on first use, so code that logs during static initialization finds it ready.
    static std::mutex mutex;
    return mutex;
}

std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

std::atomic<int> printLevel{static_cast<int>(LogLevel::Info)};
std::atomic<std::size_t> warningCount{0};
std::atomic<std::size_t> errorCount{0};

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    // Counted whatever the print level is, so a hidden warning still shows in WarningCount.
    if (level == LogLevel::Warning)
        ++warningCount;
    if (level == LogLevel::Error)
        ++errorCount;
    std::lock_guard lock(LogMutex());
    for (LogCapture* capture : Captures())
        capture->Add(level, text);
    if (static_cast<int>(level) >= printLevel.load()) {
        // A string_view need not end in a zero byte, so the length is passed along with the
        // pointer.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::SetPrintLevel(LogLevel level) {
    printLevel = static_cast<int>(level);
}
std::size_t Log::WarningCount() {
    return warningCount;
}
std::size_t Log::ErrorCount() {
    return errorCount;
}

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    // Waits for a Write in progress, so no line is handed to a capture that is being destroyed.
    std::lock_guard lock(LogMutex());
    std::erase(Captures(), this);
}

// Called from Write with the mutex already held. It must not lock again, as std::mutex is not
// recursive.
void LogCapture::Add(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(LogMutex());
    return lines_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(LogMutex());
    std::vector<std::string> texts;
    for (const LogLine& line : lines_) {
        if (line.level == level)
            texts.push_back(line.text);
    }
    return texts;
}

std::size_t LogCapture::Count(LogLevel level) const {
    return Texts(level).size();
}

std::size_t LogCapture::CountContaining(LogLevel level, std::string_view fragment) const {
    // Texts locks and returns a copy, so the search runs without the mutex, and this method must
    // not take it around the call.
    const auto texts = Texts(level);
    return std::count_if(texts.begin(), texts.end(), [&](const std::string& t) {
        return t.find(fragment) != std::string::npos;
    });
}

void LogCapture::Clear() {
    std::lock_guard lock(LogMutex());
    lines_.clear();
}

}  // namespace Engine

#pragma once
// Collects the problems met while reading one file, so that every warning names the file.

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

class LoadReport {
public:
    /// `source` names the file ("Levels/L01.json"); a quiet report counts but does not log.
    explicit LoadReport(std::string source, bool quiet = false);

    /// Logs "<source>: <problem>" as a warning.
    void Warn(std::string_view problem);
    const std::string& Source() const { return source_; }
    std::size_t WarningCount() const { return warnings_; }

private:
    std::string source_;
    bool quiet_;
    std::size_t warnings_ = 0;
};

}  // namespace Engine

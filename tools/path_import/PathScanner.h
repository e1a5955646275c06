#pragma once
// Splits SVG path data into command letters, numbers and arc flags, skipping the
// whitespace and commas between them.

#include <cstddef>
#include <optional>
#include <string_view>

namespace PathImport {

class PathScanner {
public:
    explicit PathScanner(std::string_view data) : data_(data) {}

    /// Skips separators; true when only separators were left.
    bool AtEnd();
    /// The next command letter, if that is what comes next.
    std::optional<char> Command();
    /// True when a number (not a command) comes next.
    bool NumberAhead();
    std::optional<double> Number();
    /// An arc flag: a single 0 or 1, which needs no separator after it.
    std::optional<bool> Flag();

    std::size_t Offset() const { return offset_; }

private:
    void SkipSeparators();
    char Peek(std::size_t ahead = 0) const;
    std::size_t SkipDigits(std::size_t from) const;

    std::string_view data_;
    std::size_t offset_ = 0;
};

}  // namespace PathImport

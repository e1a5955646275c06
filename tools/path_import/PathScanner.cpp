/*
 * Walks one offset through the path text, and each reader first skips separators, then tests what
 * lies there. A reader that succeeds moves the offset past its token; one that fails leaves it on
 * the character that did not fit, so the caller can try another reader or report the position.
 */
#include "tools/path_import/PathScanner.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace PathImport {

namespace {
constexpr std::string_view kCommands = "MmLlHhVvCcSsQqTtAaZz";

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == ',';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

bool PathScanner::AtEnd() {
    SkipSeparators();
    return offset_ >= data_.size();
}

std::optional<char> PathScanner::Command() {
    SkipSeparators();
    const char c = Peek();
    if (c == '\0' || kCommands.find(c) == std::string_view::npos) {
        return std::nullopt;
    }
    ++offset_;
    return c;
}

bool PathScanner::NumberAhead() {
    SkipSeparators();
    const char c = Peek();
    const bool hasSign = c == '+' || c == '-';
    // A sign or a dot counts only with a digit behind it: "-.5" starts a number, "-" and "." alone
    // do not.
    const char first = hasSign ? Peek(1) : c;
    return IsDigit(first) || (first == '.' && IsDigit(Peek(hasSign ? 2 : 1)));
}

// The grammar is checked here, so from_chars never sees "inf", "nan" or hexadecimal.
std::optional<double> PathScanner::Number() {
    if (!NumberAhead()) {
        return std::nullopt;
    }
    // The end is sought in a local, so a failed conversion leaves the offset at the number's
    // start.
    std::size_t end = offset_;
    if (Peek() == '+' || Peek() == '-') {
        ++end;
    }
    end = SkipDigits(end);
    // Only one dot belongs to a number, so "1.5.5" reads as 1.5 and then .5.
    if (end < data_.size() && data_[end] == '.') {
        end = SkipDigits(end + 1);
    }
    if (end < data_.size() && (data_[end] == 'e' || data_[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < data_.size() && (data_[exponent] == '+' || data_[exponent] == '-')) {
            ++exponent;
        }
        // An 'e' without digits after it is left unread: "2e" gives 2 and stops before the 'e'.
        if (exponent < data_.size() && IsDigit(data_[exponent])) {
            end = SkipDigits(exponent);
        }
    }
    // from_chars takes no leading '+'.
    const std::size_t begin = Peek() == '+' ? offset_ + 1 : offset_;
    double value = 0;
    const auto [rest, error] = std::from_chars(data_.data() + begin, data_.data() + end, value);
    if (error != std::errc{} || rest != data_.data() + end || !std::isfinite(value)) {
        return std::nullopt;
    }
    offset_ = end;
    return value;
}

std::optional<bool> PathScanner::Flag() {
    SkipSeparators();
    const char c = Peek();
    if (c != '0' && c != '1') {
        return std::nullopt;
    }
    // Taking exactly one character lets "01" be read as two flags.
    ++offset_;
    return c == '1';
}

void PathScanner::SkipSeparators() {
    while (offset_ < data_.size() && IsSeparator(data_[offset_])) {
        ++offset_;
    }
}

char PathScanner::Peek(std::size_t ahead) const {
    return offset_ + ahead < data_.size() ? data_[offset_ + ahead] : '\0';
}

std::size_t PathScanner::SkipDigits(std::size_t from) const {
    while (from < data_.size() && IsDigit(data_[from])) {
        ++from;
    }
    return from;
}

}  // namespace PathImport

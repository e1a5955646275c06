// The game's CSV reader on arbitrary text: rows arrive numbered from 0 without gaps, no cell
// keeps a carriage return, the cells never hold more characters than the text, and a text
// without quotes loses nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/CSVReader.h"

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// A text without quotes reads back from its rows: cells joined by commas, rows by line feeds,
// carriage returns dropped, and a final line feed or comma that ended the last row.
void CheckPlainText(std::string_view text, const std::vector<std::vector<std::string>>& rows) {
    std::string plain;
    for (char c : text) {
        if (c != '\r')
            plain.push_back(c);
    }
    std::string joined;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r > 0)
            joined.push_back('\n');
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (c > 0)
                joined.push_back(',');
            joined += rows[r][c];
        }
    }
    if (plain.empty())
        return Check(rows.empty());
    if (plain.back() == '\n' || plain.back() == ',')
        joined.push_back(plain.back());
    Check(joined == plain);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::vector<std::vector<std::string>> rows;
    std::size_t characters = 0;
    Tavi::CSVReader::LoadFromString(text, [&](int index, std::vector<std::string>& cells) {
        Check(index == static_cast<int>(rows.size()));
        for (const std::string& cell : cells) {
            Check(cell.find('\r') == std::string::npos);
            characters += cell.size();
        }
        rows.push_back(cells);
    });
    Check(characters <= size);
    if (text.find('"') == std::string_view::npos)
        CheckPlainText(text, rows);
    return 0;
}

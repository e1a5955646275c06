#pragma once
// The game's own character-level CSV reader for the level lists and the localisation table.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavi {

class CSVReader {
public:
    /// Called once per row with the same list object every time, cleared afterwards:
    /// handlers copy what they keep.
    using ReadLineDelegate = std::function<void(int line_index, std::vector<std::string>& line)>;

    static void LoadFromString(std::string_view file_contents, const ReadLineDelegate& line_reader);
};

}  // namespace Tavi

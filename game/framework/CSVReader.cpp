#include "game/framework/CSVReader.h"

namespace Tavi {
namespace {

class RowBuilder {
public:
    explicit RowBuilder(const CSVReader::ReadLineDelegate& reader) : reader_(reader) {}

    void Append(char c) { cell_.push_back(c); }
    void EndCell() {
        row_.push_back(cell_);
        cell_.clear();
    }
    void DeliverRow() {
        if (reader_)
            reader_(rowIndex_, row_);
        ++rowIndex_;
        row_.clear();
    }

private:
    const CSVReader::ReadLineDelegate& reader_;
    std::string cell_;
    std::vector<std::string> row_;
    int rowIndex_ = 0;
};

}  // namespace

void CSVReader::LoadFromString(std::string_view text, const ReadLineDelegate& line_reader) {
    RowBuilder builder(line_reader);
    bool inQuotes = false;
    const std::size_t count = text.size();
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[i];
        const bool last = i + 1 == count;
        if (c == '\r')
            continue;
        if (c == '"') {
            if (!inQuotes) {
                inQuotes = true;
            } else if (last) {
                inQuotes = false;
                builder.EndCell();
                builder.DeliverRow();
            } else if (text[i + 1] == '"') {
                builder.Append('"');
                ++i;
            } else {
                inQuotes = false;
            }
            continue;
        }
        if ((c == ',' || c == '\n') && !inQuotes) {
            builder.EndCell();
            if (c == '\n' || last)
                builder.DeliverRow();
            continue;
        }
        builder.Append(c);
        if (last && !inQuotes) {
            builder.EndCell();
            builder.DeliverRow();
        }
    }
}

}  // namespace Tavi

/*
 * Walks a CSV text character by character and hands finished rows to a callback. The scan tracks
 * whether it is inside quotes, while RowBuilder collects the current cell and row; a cell has to
 * be ended before its row is delivered. Inside quotes, commas and line feeds are ordinary
 * characters.
 */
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
        // Counts rows even without a reader; the first row is index 0, blank lines included.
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

void CSVReader::LoadFromString(std::string_view contents, const ReadLineDelegate& line_reader) {
    // Carriage returns count nowhere, not even as the text's last character: a last row
    // followed by a lone carriage return is still delivered.
    std::string withoutReturns;
    std::string_view text = contents;
    if (contents.find('\r') != std::string_view::npos) {
        withoutReturns.reserve(contents.size());
        for (char c : contents) {
            if (c != '\r')
                withoutReturns.push_back(c);
        }
        // The view now points into `withoutReturns`, which must stay alive and unchanged for the
        // rest of the scan.
        text = withoutReturns;
    }
    RowBuilder builder(line_reader);
    bool inQuotes = false;
    const std::size_t count = text.size();
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[i];
        const bool last = i + 1 == count;
        if (c == '"') {
            if (!inQuotes) {
                inQuotes = true;
            } else if (last) {
                // A closing quote at the very end has to deliver the row here, since the
                // `continue` below skips the end-of-text check.
                inQuotes = false;
                builder.EndCell();
                builder.DeliverRow();
            } else if (text[i + 1] == '"') {
                // A doubled quote stands for one: "a""b" reads as a"b, and the skip keeps the
                // second quote from closing the cell.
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

/*
 * Checks how CSV text is split into rows and cells. A table pairs input texts with the rows they
 * must give, and a separate test looks at the list object handed to the callback. Read gathers the
 * rows of a text and checks on the way that the row indexes count up from 0, so the table cases
 * cover the numbering too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/CSVReader.h"

using Tavi::CSVReader;

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows Read(std::string_view text) {
    Rows rows;
    int expectedIndex = 0;
    CSVReader::LoadFromString(text, [&](int index, std::vector<std::string>& line) {
        EXPECT_EQ(index, expectedIndex++);
        // Copies the cells. The reader reuses one list and clears it after the callback, so a kept
        // reference would lose them.
        rows.push_back(line);
    });
    return rows;
}

struct CsvCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores only.
    const char* name;
    std::string text;
    Rows rows;
};

class CsvCases : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvCases, ReadsRowsAndCells) {
    EXPECT_EQ(Read(GetParam().text), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, CsvCases,
    testing::Values(
        CsvCase{"plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        CsvCase{"last_row_without_line_feed", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        CsvCase{"carriage_returns_ignored", "a,b\r\nc\r,d\r\n", {{"a", "b"}, {"c", "d"}}},
        CsvCase{"last_row_before_a_lone_carriage_return", "a,b\nc\r", {{"a", "b"}, {"c"}}},
        CsvCase{"carriage_return_between_doubled_quotes", "\"x\"\r\"y\"\n", {{"x\"y"}}},
        CsvCase{"doubled_quote_in_quotes", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
        CsvCase{"comma_and_line_feed_inside_quotes", "\"a,b\nc\",d\n", {{"a,b\nc", "d"}}},
        CsvCase{"final_comma_gives_no_empty_cell", "a,b,", {{"a", "b"}}},
        CsvCase{"comma_then_final_line_feed_gives_empty_cell", "a,b,\n", {{"a", "b", ""}}},
        CsvCase{"closing_quote_as_last_character_ends_the_row", "x,\"quoted\"", {{"x", "quoted"}}},
        CsvCase{"empty_cells_kept", ",,x\n", {{"", "", "x"}}}, CsvCase{"empty_text", "", {}},
        CsvCase{"blank_line_is_a_row_of_one_empty_cell", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        CsvCase{"quote_in_the_middle_of_a_cell", "ab\"c,d\"e\n", {{"abc,de"}}},
        CsvCase{"unterminated_quote_drops_the_open_row", "a\n\"open,\n", {{"a"}}}),
    [](const testing::TestParamInfo<CsvCase>& info) { return info.param.name; });

TEST(CSVReader, HandsTheSameListEveryTimeClearedAfterEachRow) {
    const std::vector<std::string>* first = nullptr;
    CSVReader::LoadFromString("a,b\nc\n", [&](int index, std::vector<std::string>& line) {
        if (index == 0)
            first = &line;
        EXPECT_EQ(&line, first);
        // Row 1 has one cell; a size of 3 would mean that the two cells of row 0 were still in the
        // list.
        EXPECT_EQ(line.size(), index == 0 ? 2u : 1u);
    });
}

}  // namespace

/*
 * Checks the byte scrambler vctMyCryptoop against the tables in ScrambleTables.h. Encrypt moves
 * the bytes of each BLOCK_SIZE block (26 in these cases) to the offsets PERMUTATION gives, but
 * only for blocks that have more bytes after them. It then XORs every byte with the MASK entry of
 * its position modulo the block size, and Decrypt undoes both steps. The tests build the expected
 * output by hand for chosen lengths, check the round trip for every length up to 100, check that
 * the tables equal the shared JSON file, and run the CMake generator on bad tables, expecting it
 * to refuse them.
 */
#include "publish/Scrambler.h"

#include "ScrambleTables.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <numeric>
#include <regex>
#include <string>
#include <vector>

using vctScrambleTables::BLOCK_SIZE;
using vctScrambleTables::MASK;
using vctScrambleTables::PERMUTATION;

namespace
{
using Bytes = std::vector<unsigned char>;

// Bytes that differ from their neighbours, so that a misplaced byte shows.
Bytes Sample(int length)
{
    // Because 37 is odd, n * 37 + 11 taken modulo 256 gives 256 different values in a row, so no
    // two bytes of a block are equal: bytes 0 and 1 are 11 and 48.
    Bytes bytes(length);
    for (int n = 0; n < length; ++n)
        bytes[n] = static_cast<unsigned char>(n * 37 + 11);
    return bytes;
}

Bytes Encrypt(const Bytes& source)
{
    // The destination is a zero-filled buffer of the same length as the source.
    Bytes destination(source.size(), 0);
    vctMyCryptoop().Encrypt(source.data(), destination.data(), static_cast<int>(source.size()));
    return destination;
}

Bytes Decrypt(const Bytes& source)
{
    Bytes destination(source.size(), 0);
    vctMyCryptoop().Decrypt(source.data(), destination.data(), static_cast<int>(source.size()));
    return destination;
}

// The numbers of the JSON array `name` in `json`.
std::vector<int> JsonArray(const std::string& json, const std::string& name)
{
    std::smatch match;
    const std::regex array("\"" + name + "\"\\s*:\\s*\\[([^\\]]*)\\]");
    if (!std::regex_search(json, match, array))
        return {};
    std::vector<int> values;
    const std::string body = match[1];
    const std::regex number("-?[0-9]+");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), number); it != std::sregex_iterator(); ++it)
        values.push_back(std::stoi(it->str()));
    return values;
}

TEST(ScramblerTest, PermutesOnlyBlocksFollowedByMoreBytesThenMasksAll)
{
    // Block starts that are permuted, worked out by hand from "i < length - 26".
    const struct
    {
        int length;
        std::vector<int> permutedBlocks;
    } cases[] = {{1, {}}, {25, {}}, {26, {}}, {27, {0}}, {52, {0}}, {53, {0, 26}}, {78, {0, 26}}, {79, {0, 26, 52}}};

    // Under the rule i < length - 26, length 52 permutes block 0 (0 < 26) but not block 26 (26 <
    // 26 is false); length 53 permutes both 0 and 26 and only masks the lone byte 52.
    for (const auto& c : cases)
    {
        const Bytes input = Sample(c.length);
        Bytes expected = input;
        // Byte j of a permuted block goes to start + PERMUTATION[j].
        for (int start : c.permutedBlocks)
            for (int j = 0; j < BLOCK_SIZE; ++j)
                expected[start + PERMUTATION[j]] = input[start + j];
        // Then every byte, wherever the permutation put it, is XORed with the mask byte of its
        // position within the block.
        for (int n = 0; n < c.length; ++n)
            expected[n] ^= MASK[n % BLOCK_SIZE];
        EXPECT_EQ(Encrypt(input), expected) << "length " << c.length;
    }

    // Length 53 spelled out for the first byte of each part: byte 0 goes to PERMUTATION[0]
    // of the first block, byte 26 to 26 + PERMUTATION[0], the last byte stays.
    const Bytes input = Sample(53);
    const Bytes output = Encrypt(input);
    EXPECT_EQ(output[PERMUTATION[0]], input[0] ^ MASK[PERMUTATION[0]]);
    EXPECT_EQ(output[26 + PERMUTATION[0]], input[26] ^ MASK[PERMUTATION[0]]);
    // Byte 52 is in no permuted block, and 52 % 26 = 0, so it takes MASK[0].
    EXPECT_EQ(output[52], input[52] ^ MASK[0]);
}

TEST(ScramblerTest, NothingHappensForLengthZeroOrNegative)
{
    const Bytes source = Sample(30);
    for (int length : {0, -1, -30})
    {
        // Filled with 0xAA so that any write, even of zeros, would show.
        Bytes destination(30, 0xAA);
        vctMyCryptoop().Encrypt(source.data(), destination.data(), length);
        EXPECT_EQ(destination, Bytes(30, 0xAA)) << length;
        vctMyCryptoop().Decrypt(source.data(), destination.data(), length);
        EXPECT_EQ(destination, Bytes(30, 0xAA)) << length;
    }
}

TEST(ScramblerTest, InverseGivesBackEveryLength)
{
    for (int length = 0; length <= 100; ++length)
    {
        const Bytes input = Sample(length);
        const Bytes scrambled = Encrypt(input);
        // Up to length 26 nothing is permuted, and every byte is XORed with a mask byte that is
        // never zero, so the scrambled bytes cannot equal the input.
        if (length > 0)
        {
            EXPECT_NE(scrambled, input) << length;
        }
        EXPECT_EQ(Decrypt(scrambled), input) << "length " << length;
    }
}

TEST(ScramblerTest, GeneratedTablesAreTheSharedJsonFile)
{
    const wxString jsonPath = vcttest::SourceFolder() + "/publish/scramble-tables.json";
    const std::string json(vcttest::ReadTextFile(jsonPath).utf8_str());
    // The JSON is read from the source tree; an empty read means the path is wrong, and then
    // nothing else is checked.
    ASSERT_FALSE(json.empty()) << jsonPath;

    EXPECT_EQ(JsonArray(json, "permutation"), std::vector<int>(PERMUTATION, PERMUTATION + BLOCK_SIZE));
    EXPECT_EQ(JsonArray(json, "mask"), std::vector<int>(MASK, MASK + BLOCK_SIZE));

    std::vector<int> sorted(PERMUTATION, PERMUTATION + BLOCK_SIZE);
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> identity(BLOCK_SIZE);
    std::iota(identity.begin(), identity.end(), 0);
    // Sorting must give 0..25 once each, so every offset is used exactly once and Decrypt can undo
    // the moves.
    EXPECT_EQ(sorted, identity) << "a permutation of 0..25";
    EXPECT_FALSE(std::equal(identity.begin(), identity.end(), PERMUTATION)) << "not the identity";
    // A zero mask byte would leave its position unscrambled.
    EXPECT_TRUE(std::none_of(MASK, MASK + BLOCK_SIZE, [](unsigned char b) { return b == 0; }));
}

TEST(ScramblerTest, GeneratorRefusesTablesThePlayerCouldNotReverse)
{
    vcttest::TempDir folder;
    const wxString good = vcttest::ReadTextFile(vcttest::SourceFolder() + "/publish/scramble-tables.json");
    // identity.substr(3) drops "0, " and leaves 1 to 25, and with ", 26" added it gives a 26-entry
    // mask with no zero. identity.substr(6) drops "0, 1, " and leaves 2 to 25, so "1, 1, " before
    // it repeats an offset, while "1, 0, " before it makes a valid permutation.
    const std::string identity = "0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, "
                                 "21, 22, 23, 24, 25";
    const struct
    {
        const char* what;
        wxString json;
        bool accepted;
    } cases[] = {
        {"the shared tables", good, true},
        {"identity permutation", "{\"permutation\": [" + identity + "], \"mask\": [" + identity.substr(3) + ", 26]}",
         false},
        {"repeated offset", "{\"permutation\": [1, 1, " + identity.substr(6) + "], \"mask\": [" + identity.substr(3) +
                                ", 26]}",
         false},
        {"zero mask byte", "{\"permutation\": [1, 0, " + identity.substr(6) + "], \"mask\": [" + identity + "]}", false},
        {"25 entries", "{\"permutation\": [1, 0, " + identity.substr(6) + "], \"mask\": [" + identity.substr(3) + "]}",
         false},
    };
    for (const auto& c : cases)
    {
        const wxString input = folder.File("tables.json");
        const wxString output = folder.File("ScrambleTables.h");
        // The header is removed first, so that one left by an earlier case cannot pass for this
        // case's output.
        wxRemoveFile(output);
        vcttest::WriteTextFile(input, c.json);
        const std::string inputArg("-DINPUT=" + input.utf8_string());
        const std::string outputArg("-DOUTPUT=" + output.utf8_string());
        const std::string script(
            (vcttest::SourceFolder() + "/publish/GenerateScrambleTables.cmake").utf8_string());
        const char* const argv[] = {VCT_CMAKE_COMMAND, inputArg.c_str(), outputArg.c_str(), "-P", script.c_str(),
                                    nullptr};
        const long status = wxExecute(argv, wxEXEC_SYNC | wxEXEC_NODISABLE | wxEXEC_HIDE_CONSOLE);
        // With wxEXEC_SYNC, wxExecute returns the script's exit code, which is zero exactly when
        // the tables are accepted; the header must exist exactly then.
        EXPECT_EQ(status == 0, c.accepted) << c.what;
        EXPECT_EQ(wxFileName::FileExists(output), c.accepted) << c.what;
    }
}
}

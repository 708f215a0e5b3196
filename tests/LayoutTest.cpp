// Line layout, the line limit, and the marker search on buffers.
#include <gtest/gtest.h>

#include <string>

#include "MarkerSearch.h"
#include "Support.h"
#include "WelcomePatch.h"

namespace kelvra {
namespace {

struct LayoutCase {
    std::string text;
    std::size_t before;
    std::size_t behind;
};

void PrintTo(const LayoutCase& layout, std::ostream* out) {
    *out << '"' << layout.text << '"';
}

class LayOutLineTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayOutLineTable, CentresWithTheOddSpaceOnTheRight) {
    const auto& [text, before, behind] = GetParam();
    EXPECT_EQ(LayOutLine(text), std::string(before, ' ') + text + std::string(behind, ' '));
}

INSTANTIATE_TEST_SUITE_P(Lengths, LayOutLineTable,
                         ::testing::Values(LayoutCase{"", 20, 20}, LayoutCase{"x", 19, 20},
                                           LayoutCase{"abc", 18, 19},
                                           LayoutCase{std::string(38, 'm'), 1, 1},
                                           LayoutCase{std::string(39, 'm'), 0, 1},
                                           LayoutCase{std::string(40, 'm'), 0, 0},
                                           // Typed spaces are characters like any other.
                                           LayoutCase{"  ab", 18, 18}, LayoutCase{"ab  ", 18, 18},
                                           // Windows-1252 "Olá, ç" passes through byte for byte.
                                           LayoutCase{"Ol\xE1, \xE7\xFF\x80", 16, 16}));

TEST(LineLimit, RefusesAFortyFirstCharacterInsteadOfCuttingIt) {
    EXPECT_THROW(LayOutLine(std::string(41, 'x')), std::invalid_argument);
    EXPECT_THROW(WelcomeMessage({"", "", std::string(41, 'x'), "", ""}), std::invalid_argument);
    const WelcomeMessage fits{{std::string(40, 'x'), "", "", "", "5"}};
    EXPECT_EQ(fits.lines()[0].size(), 40U);
    EXPECT_EQ(fits.lines()[4], "5");
}

// Spelled out as the file format defines it, not taken from MessageMarker,
// so that a wrong byte in the constant fails these tests.
const std::string Marker = "Glarno's\n\xD4\xEF\xD4";

TEST(MarkerBytes, AreTheFileFormats) {
    ASSERT_EQ(Marker.size(), 12U);
    EXPECT_EQ(std::string(MessageMarker.begin(), MessageMarker.end()), Marker);
}

struct SearchCase {
    const char* name;
    std::string bytes;
    std::optional<std::size_t> expected;
};

void PrintTo(const SearchCase& search, std::ostream* out) {
    *out << search.name;
}

class MarkerSearchTable : public ::testing::TestWithParam<SearchCase> {};

TEST_P(MarkerSearchTable, FindsTheFirstExactMarker) {
    EXPECT_EQ(FindMessageMarker(testing::Bytes(GetParam().bytes)), GetParam().expected);
}

const std::string NearMiss = Marker.substr(0, 11);  // 12th byte differs

INSTANTIATE_TEST_SUITE_P(
    Buffers, MarkerSearchTable,
    ::testing::Values(SearchCase{"Empty", "", std::nullopt},
                      SearchCase{"ShorterThanTheMarker", Marker.substr(0, 11), std::nullopt},
                      SearchCase{"AtTheStart", Marker + "rest", 0},
                      SearchCase{"AsTheLastBytes", "filler" + Marker, 6},
                      SearchCase{"FirstOfTwo", "ab" + Marker + "cd" + Marker, 2},
                      // The near miss ends in 'G', where a real marker starts: a search that
                      // skipped past the failed candidate would miss it.
                      SearchCase{"RightAfterANearMiss", NearMiss + Marker, 11},
                      SearchCase{"NearMissOnly", NearMiss + "\xD5" + NearMiss, std::nullopt},
                      SearchCase{"OtherLetterCase", "GLARNO'S\n\xD4\xEF\xD4 glarno's\n\xD4\xEF\xD4",
                                 std::nullopt},
                      SearchCase{"NoLineFeed", "Glarno's \xD4\xEF\xD4", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Long buffers, where candidates are filtered a block at a time: markers on
// and across block edges, after decoys that share the marker's first and
// last bytes, in filler full of the marker's first byte.
TEST(MarkerSearchLong, FindsTheFirstMarkerAtEveryKindOfOffset) {
    const std::string decoy = "G" + std::string(10, '?') + "\xD4";
    for (const std::size_t at : {0U, 1U, 116U, 117U, 127U, 128U, 129U, 255U, 256U, 1000U, 4079U}) {
        std::string bytes(4096 + 7, 'G');
        for (std::size_t d = 0; d + decoy.size() <= at; d += 40) {
            bytes.replace(d, decoy.size(), decoy);
        }
        bytes.replace(at, Marker.size(), Marker);
        bytes.replace(bytes.size() - Marker.size(), Marker.size(), Marker);  // a later one
        EXPECT_EQ(FindMessageMarker(testing::Bytes(bytes)), at) << "marker at " << at;
        bytes.replace(at, 1, "g");
        EXPECT_EQ(FindMessageMarker(testing::Bytes(bytes)), bytes.size() - Marker.size())
            << "broken marker at " << at;
    }
}

}  // namespace
}  // namespace kelvra

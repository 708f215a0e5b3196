// The picture of the message: the game's font read from a pack made here,
// every byte drawn as the client draws it, read back cell by cell from the
// PNG; the readers against bad data; the order the game's data is looked
// for in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameData.h"
#include "GameDataSupport.h"
#include "GameView.h"
#include "Picture.h"
#include "Support.h"

namespace kelvra {
namespace {

using testing::DecodePng;
using testing::ReadCell;
using testing::ReadCells;

// Goes through the same ReadGameData and FontOf that real data does, so a broken reader also fails
// the picture tests. The span is only a view of the bytes, so pack is a named local that outlives
// the reading.
ConsoleFont TestFont() {
    const std::string pack = testing::GamePack();
    MemorySource source(std::as_bytes(std::span(pack)));
    return FontOf(ReadGameData(source, "pak0.pak"));
}

// Multiplies before dividing, in int: 84 / 255 on its own would be 0. The division rounds down, so
// a channel of 100 times 240 gives 24000 / 255 = 94. Factors from 0 to 255 keep the result within
// a byte.
Rgb Times(Rgb colour, int red, int green, int blue) {
    return {static_cast<unsigned char>(colour.red * red / 255),
            static_cast<unsigned char>(colour.green * green / 255),
            static_cast<unsigned char>(colour.blue * blue / 255)};
}

// What a line must show: each cell's glyph (' ' an empty cell) and, where
// given, its colour.
struct ShownLine {
    // May be shorter than the 40 cells of a line: the cells past its end must then be empty.
    std::string glyphs;
    // Pairs of column and colour, the column counted in drawn cells, after colour codes are taken
    // out. One entry is enough to turn off the default colour check for the whole line, so only
    // the columns listed here are then checked for colour.
    std::vector<std::pair<std::size_t, Rgb>> colours{};
};

struct PictureCase {
    const char* name;
    std::array<std::string, 5> slots;
    GameClient client;
    // Lines a row leaves out are empty ShownLines, so all 40 of their cells must be empty.
    std::array<ShownLine, 5> shown;
};

// GoogleTest finds this by the argument's namespace and prints the row's name in a failure, in
// place of the raw bytes of the struct.
void PrintTo(const PictureCase& row, std::ostream* out) {
    *out << row.name;
}

class Drawn : public ::testing::TestWithParam<PictureCase> {};

TEST_P(Drawn, EveryCellShowsTheGlyphTheClientDraws) {
    const PictureCase& row = GetParam();
    // The cells are read from the decoded PNG and not from the Picture, so a pixel lost in the
    // encoding fails here as well.
    const auto cells =
        ReadCells(DecodePng(EncodePng(DrawMessage(row.slots, TestFont(), row.client))), 1);
    for (std::size_t line = 0; line < 5; ++line) {
        const ShownLine& shown = row.shown[line];
        for (std::size_t column = 0; column < 40; ++column) {
            const ReadCell& cell = cells[line][column];
            // -1 stands for an empty cell. The cast matters where char is signed: 0xC2 would
            // become -62 and be taken for an empty cell, where 194 is meant.
            const int wanted = column < shown.glyphs.size() && shown.glyphs[column] != ' '
                                   ? static_cast<unsigned char>(shown.glyphs[column])
                                   : -1;
            EXPECT_EQ(cell.glyph, wanted) << "line " << line + 1 << ", column " << column;
            // With no colours listed, the half of the byte range decides: 'K' (75) must be in
            // LowRgb, 0xC2 (194) in HighRgb.
            if (wanted >= 0 && shown.colours.empty()) {
                EXPECT_EQ(cell.colour, wanted < 128 ? testing::LowRgb : testing::HighRgb)
                    << "line " << line + 1 << ", column " << column;
            }
        }
        for (const auto& [column, colour] : shown.colours) {
            EXPECT_EQ(cells[line][column].colour, colour)
                << "line " << line + 1 << ", column " << column;
        }
    }
}

// The same code &cf00 is expected as 240 of 255 under Ezquake and as the full 255 under Fte, so
// the two clients' rows cannot share one constant.
const Rgb Red = Times(testing::LowRgb, 240, 0, 0);
// The red of ^1 keeps 84 in green and blue, which sets it apart from the pure red that &cf00 gives
// in the same client.
const Rgb FteRed = Times(testing::LowRgb, 255, 84, 84);

// Literals are split after \xff because a hex escape takes every hex digit that follows, and would
// swallow the b. The row with a NUL gives its length, 5, since a plain literal would end at "ab".
// There the third slot must stay undrawn too: the NUL ends the message, not just its slot. A line
// break pushes later slots down, so "next" from the second slot lands on the third line. Row names
// become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Picture, Drawn,
    ::testing::Values(
        PictureCase{"GlyphsAsStored",
                    {"\x10KTX\x11 \xc2\xe5\xed", "\x1d\x1e\x1f \x80\x81\x82\x83", "", "", ""},
                    GameClient::Ezquake,
                    {ShownLine{"\x10KTX\x11 \xc2\xe5\xed"}, {"\x1d\x1e\x1f \x80\x81\x82\x83"}}},
        PictureCase{"EzquakeColourCodesTakeNoCell",
                    {"&cf00Red&r ok", "", "", "", ""},
                    GameClient::Ezquake,
                    {ShownLine{"Red ok", {{0, Red}, {2, Red}, {4, testing::LowRgb}}}}},
        PictureCase{"FteColourCodes",
                    {"^1Red^7 ok", "&cf00Ez", "", "", ""},
                    GameClient::Fte,
                    {ShownLine{"Red ok", {{0, FteRed}, {4, testing::LowRgb}}},
                     ShownLine{"Ez", {{0, Times(testing::LowRgb, 255, 0, 0)}}}}},
        PictureCase{"EzquakeDrawsFteCodesAsText",
                    {"^1Red", "", "", "", ""},
                    GameClient::Ezquake,
                    {ShownLine{"^1Red"}}},
        PictureCase{"EzquakeLeavesTheUndrawnByteEmpty",
                    {"a\xff"
                     "b",
                     "", "", "", ""},
                    GameClient::Ezquake,
                    {ShownLine{"a b"}}},
        PictureCase{"FteDrawsTheUndrawnByte",
                    {"a\xff"
                     "b",
                     "", "", "", ""},
                    GameClient::Fte,
                    {ShownLine{"a\xff"
                               "b"}}},
        PictureCase{"NulEndsTheMessage",
                    {"one", std::string("ab\0cd", 5), "three", "", ""},
                    GameClient::Ezquake,
                    {ShownLine{"one"}, {"ab"}, {""}}},
        PictureCase{"LineBreakStartsALine",
                    {"ab\ncd", "next", "", "", ""},
                    GameClient::Ezquake,
                    {ShownLine{"ab"}, {"cd"}, {"next"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Picture, IsFortyCellsByFiveAndEachPixelScaled) {
    const std::array<std::string, 5> slots{"\x10KTX\x11", "x", "", "", "\xc2"};
    const Picture small = DrawMessage(slots, TestFont(), GameClient::Ezquake, 1);
    // 40 cells of 8 pixels make 320, and 5 lines of 8 make 40.
    EXPECT_EQ(small.width, 320);
    EXPECT_EQ(small.height, 40);
    const Picture large = DrawMessage(slots, TestFont(), GameClient::Ezquake, 3);
    // Asserted, not expected: with a larger size the loops below would ask the small picture for
    // pixels it does not have.
    ASSERT_EQ(large.width, 960);
    ASSERT_EQ(large.height, 120);
    for (int y = 0; y < large.height; ++y) {
        for (int x = 0; x < large.width; ++x) {
            // Integer division maps each block of 3 by 3 pixels to one: x of 957, 958 and 959 all
            // come from 319. The assertion stops at the first difference, where 115200 pixels
            // could each report one.
            ASSERT_EQ(large.At(x, y), small.At(x / 3, y / 3)) << x << ", " << y;
        }
    }
    // Every glyph stands out from the background.
    EXPECT_NE(small.background, testing::LowRgb);
    EXPECT_NE(small.background, testing::HighRgb);
    // The last pixel lies in the fortieth cell of the fifth line, whose slot holds a single glyph,
    // so nothing is drawn there.
    EXPECT_EQ(small.At(319, 39), small.background);
}

TEST(Picture, BackgroundIsNoColourAGlyphIsDrawnIn) {
    // A palette whose glyph colour is black, the first background tried.
    std::string palette = testing::TestPalette();
    palette[testing::LowGlyphColour * 3] = palette[testing::LowGlyphColour * 3 + 1] =
        palette[testing::LowGlyphColour * 3 + 2] = 0;
    ConsoleFont font = TestFont();
    // The font's pixels are palette indices, so changing this one entry turns the 'a' black
    // without touching its shape.
    font.palette[testing::LowGlyphColour] = {0, 0, 0};
    const Picture picture =
        DrawMessage(std::array<std::string, 5>{"a"}, font, GameClient::Ezquake, 1);
    EXPECT_NE(picture.background, (Rgb{0, 0, 0}));
    // A black glyph on a black background could not be told from an empty cell, so reading the 'a'
    // back shows that the two colours differ in the PNG too.
    EXPECT_EQ(ReadCells(DecodePng(EncodePng(picture)), 1)[0][0].glyph, 'a');
}

// Bad data: each row a pack or WAD2 spoiled in one way, and the problem
// the readers must name.
struct BadData {
    const char* name;
    std::string bytes;
    GameDataProblem problem;
};

void PrintTo(const BadData& row, std::ostream* out) {
    *out << row.name;
}

// Works on its own copy, so the shared good files stay whole. It overwrites as many bytes as it
// puts in, so every later offset still holds, provided the bytes fit before the end.
std::string With(std::string bytes, std::size_t at, std::string_view put) {
    bytes.replace(at, put.size(), put);
    return bytes;
}

// Lowest byte first, whatever the machine's own order: -64 is 0xFFFFFFC0 and gives C0 FF FF FF.
// The cast to unsigned makes the shift bring in zeros and not copies of the sign.
std::string LittleInt(std::int32_t value) {
    std::string bytes(4, '\0');
    for (int index = 0; index < 4; ++index) {
        bytes[index] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * index));
    }
    return bytes;
}

// Must stay above the two directory offsets: globals of one source file are initialised in the
// order they are written, and those offsets need the finished strings.
const std::string GoodPack = testing::GamePack();
const std::string GoodWad = testing::Wad({{"conchars", testing::SelfNamingConchars()}});
// The pack's directory: its two entries, the palette's first.
const std::size_t PackDirectory = GoodPack.size() - 128;
// The WAD's directory is its last 32 bytes, one entry for the one font. The entry begins with the
// font's offset, and its byte 13 says whether the font is compressed.
const std::size_t WadDirectory = GoodWad.size() - 32;

class Unfit : public ::testing::TestWithParam<BadData> {};

TEST_P(Unfit, IsNamedNeverReadOutside) {
    const BadData& row = GetParam();
    MemorySource source(std::as_bytes(std::span(row.bytes)));
    try {
        // The name is only a label here, as the bytes come from memory. It must come back in the
        // failure, so that a warning can name the file.
        ReadGameData(source, "pak0.pak");
        FAIL() << "read as good data";
    } catch (const GameDataFailure& failure) {
        EXPECT_EQ(failure.problem(), row.problem);
        EXPECT_EQ(failure.file(), "pak0.pak");
    }
}

// In the pack's header, byte 4 holds the directory's offset and byte 8 its length in bytes, at 64
// per entry, so 100 is no whole number of entries. An entry is a name of 56 bytes, then offset and
// size. The WAD's header has a count of entries at byte 4 and the directory's offset at 8. Values
// near 0x7FFFFFFF catch a bounds check that adds in 32 bits: 0x7FFFFFF0 + 128 no longer fits a
// signed int. HugeCount must be reported as a bad count, not as a directory outside the file.
INSTANTIATE_TEST_SUITE_P(
    GameData, Unfit,
    ::testing::Values(
        BadData{"Empty", "", GameDataProblem::Truncated},
        BadData{"NoPack", "JUNKJUNKJUNKJUNK", GameDataProblem::NotGameData},
        BadData{"HeaderCut", GoodPack.substr(0, 8), GameDataProblem::Truncated},
        BadData{"DirectoryCut", GoodPack.substr(0, GoodPack.size() - 1),
                GameDataProblem::DirectoryOutside},
        BadData{"DirectoryPastTheEnd", With(GoodPack, 4, LittleInt(0x7FFFFFF0)),
                GameDataProblem::DirectoryOutside},
        BadData{"DirectoryBeforeTheStart", With(GoodPack, 4, LittleInt(-64)),
                GameDataProblem::DirectoryOutside},
        BadData{"NegativeCount", With(GoodPack, 8, LittleInt(-64)), GameDataProblem::BadCount},
        BadData{"HugeCount", With(GoodPack, 8, LittleInt(64 * 100000)), GameDataProblem::BadCount},
        BadData{"CountNotOfEntries", With(GoodPack, 8, LittleInt(100)), GameDataProblem::BadCount},
        BadData{"NameWithoutEnd", With(GoodPack, PackDirectory, std::string(56, 'a')),
                GameDataProblem::UnendedName},
        BadData{"EntryPastTheEnd", With(GoodPack, PackDirectory + 60, LittleInt(0x7FFFFFFF)),
                GameDataProblem::EntryOutside},
        BadData{"NegativeOffset", With(GoodPack, PackDirectory + 56, LittleInt(-1)),
                GameDataProblem::EntryOutside},
        BadData{"ShortPalette",
                testing::Pack({{"gfx/palette.lmp", testing::TestPalette().substr(0, 700)}}),
                GameDataProblem::ShortPalette},
        BadData{"WadNotAWad", testing::Pack({{"gfx.wad", "WAD3" + GoodWad.substr(4)}}),
                GameDataProblem::NotGameData},
        BadData{"WadCut", GoodWad.substr(0, GoodWad.size() - 10),
                GameDataProblem::DirectoryOutside},
        BadData{"WadNegativeCount", With(GoodWad, 4, LittleInt(-1)), GameDataProblem::BadCount},
        BadData{"WadDirectoryOutside", With(GoodWad, 8, LittleInt(-12)),
                GameDataProblem::DirectoryOutside},
        BadData{"FontOfAnotherSize",
                testing::Wad({{"conchars", testing::SelfNamingConchars().substr(0, 16000)}}),
                GameDataProblem::WrongSize},
        BadData{"FontPastTheEnd", With(GoodWad, WadDirectory, LittleInt(0x7FFFFF00)),
                GameDataProblem::EntryOutside},
        BadData{"FontCompressed", With(GoodWad, WadDirectory + 13, "\x01"),
                GameDataProblem::Compressed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameData, UnfitFileIsWarnedOfAndTheOwnFontDrawn) {
    testing::ScratchDirectory scratch;
    // The stream is a temporary, closed at the end of this statement, so the 8 bytes are on disk
    // before the search reads them. They are the same cut as the HeaderCut row.
    std::ofstream("pak0.pak", std::ios::binary) << GoodPack.substr(0, 8);
    const FoundFont found = FindConsoleFont(".", "pak0.pak");
    EXPECT_TRUE(found.glyphsFrom.empty());
    // Asserted because the next check indexes the first warning.
    ASSERT_EQ(found.warnings.size(), 1U);
    EXPECT_EQ(found.warnings[0],
              "Os dados do jogo em pak0.pak não servem (está truncado): a imagem usa a fonte do "
              "próprio Kelvra Admin.");
    EXPECT_EQ(found.font.pixels, OwnConsoleFont().pixels);
}

// Where the game's data is looked for: each row the files a server holds
// and the one the glyphs must come from ("" the project's own font).
struct SearchCase {
    const char* name;
    // Paths from the scratch directory. The extension alone decides what the test writes into
    // each.
    std::vector<std::string> files;
    std::string from;
};

void PrintTo(const SearchCase& row, std::ostream* out) {
    *out << row.name;
}

class Searched : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Searched, AsTheGameSearches) {
    const SearchCase& row = GetParam();
    testing::ScratchDirectory scratch;
    // Made for every row, even one with no file there: the expected "quake/qw/../id1" passes
    // through quake/qw, which a POSIX system resolves only if that directory exists.
    std::filesystem::create_directories("quake/qw");
    std::filesystem::create_directories("quake/id1");
    for (const std::string& file : row.files) {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream out(file, std::ios::binary);
        if (file.ends_with(".pak")) {
            out << testing::GamePack();
        } else if (file.ends_with(".wad")) {
            // This WAD holds the font but no palette, so the rows with loose files list
            // gfx/palette.lmp beside it.
            out << GoodWad;
        } else {
            out << testing::TestPalette();
        }
    }
    const FoundFont found = FindConsoleFont("quake/qw");
    std::string from = found.glyphsFrom;
    // Lets the rows be written with forward slashes on Windows as well.
    std::replace(from.begin(), from.end(), '\\', '/');
    EXPECT_EQ(from, row.from);
    // Ties the two results together: a row that finds its data must give no warning, and the row
    // that finds none must give one.
    EXPECT_EQ(found.warnings.empty(), !row.from.empty());
}

// Together the rows fix the order: the game directory before id1, in each directory the packs
// before loose files, and the highest pack number first. LooseFiles shows that the directory
// outranks the kind of file, as loose files in qw win over a pack in id1. In PackAfterAGap, qw has
// pak1.pak but no pak0.pak, so counting ends at 0 and id1 supplies the font.
INSTANTIATE_TEST_SUITE_P(
    GameData, Searched,
    ::testing::Values(
        SearchCase{"Id1Pack", {"quake/id1/pak0.pak"}, "quake/qw/../id1/pak0.pak"},
        SearchCase{"LaterPackFirst",
                   {"quake/id1/pak0.pak", "quake/id1/pak1.pak"},
                   "quake/qw/../id1/pak1.pak"},
        SearchCase{
            "GameDirectoryFirst", {"quake/id1/pak0.pak", "quake/qw/pak0.pak"}, "quake/qw/pak0.pak"},
        SearchCase{"PacksBeforeLooseFiles",
                   {"quake/qw/pak0.pak", "quake/qw/gfx.wad", "quake/qw/gfx/palette.lmp"},
                   "quake/qw/pak0.pak"},
        SearchCase{"LooseFiles",
                   {"quake/qw/gfx.wad", "quake/qw/gfx/palette.lmp", "quake/id1/pak0.pak"},
                   "quake/qw/gfx.wad"},
        // The game stops at the first missing number.
        SearchCase{"PackAfterAGap",
                   {"quake/qw/pak1.pak", "quake/id1/pak0.pak"},
                   "quake/qw/../id1/pak0.pak"},
        SearchCase{"Nothing", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameData, NothingFoundSaysWhereItLooked) {
    // Left empty, so neither quake/qw nor id1 exists: missing directories must end in a warning
    // and not in an exception.
    testing::ScratchDirectory scratch;
    const FoundFont found = FindConsoleFont("quake/qw");
    ASSERT_EQ(found.warnings.size(), 1U);
    EXPECT_NE(found.warnings[0].find("quake/qw"), std::string::npos) << found.warnings[0];
    EXPECT_NE(found.warnings[0].find("id1"), std::string::npos) << found.warnings[0];
    EXPECT_NE(found.warnings[0].find("fonte do próprio Kelvra Admin"), std::string::npos);
}

TEST(OwnFont, HasTheGameMeaningOfEachByte) {
    // Drawn in the own font, the gold digits are the digits' shapes in
    // gold, bronze letters the letters' in bronze, and no glyph of the
    // message's symbols is empty.
    const ConsoleFont font = OwnConsoleFont();
    // Flattens a glyph to 64 flags, row by row, where index 0 counts as unlit. Dropping the colour
    // is what lets a gold digit equal a plain one.
    const auto shape = [&font](unsigned char glyph) {
        std::vector<bool> lit;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                lit.push_back(font.PixelOf(glyph, x, y) != 0);
            }
        }
        return lit;
    };
    // Takes the colour of the first lit pixel for that of the whole glyph.
    const auto colour = [&font](unsigned char glyph) {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The condition is false for index 0, so unlit pixels are passed over, by the same
                // rule as in shape.
                if (const auto index = font.PixelOf(glyph, x, y)) {
                    return font.palette[index];
                }
            }
        }
        // Reached only by a glyph with no lit pixel.
        return Rgb{};
    };
    EXPECT_EQ(shape(0x12), shape('0'));
    // The gold digits run from 0x12 for '0', and again 128 higher from 0x92, so 0x92 + 9 = 0x9B is
    // a '9'.
    EXPECT_EQ(shape(0x9B), shape('9'));
    EXPECT_EQ(shape(0x10), shape('['));
    EXPECT_EQ(shape(0xC2), shape('B'));
    // 0xC2 is 'B' (0x42) plus 128: the same shape in the upper half, told apart by colour alone.
    EXPECT_NE(colour(0xC2), colour('B'));
    EXPECT_NE(colour(0x12), colour('0'));
    // 0xB0 is '0' plus 128, a bronze digit, so gold must differ from bronze as well as from the
    // plain colour.
    EXPECT_NE(colour(0x12), colour(0xB0));
    for (const unsigned char symbol : {0x05, 0x0D, 0x1C, 0x1D, 0x1E, 0x1F, 0x80, 0x83, 0x7F}) {
        // Printed as a number, since most of these bytes are not printable characters.
        EXPECT_NE(shape(symbol), shape(' ')) << int(symbol);
    }
    // Not being empty is not enough: these pairs must also differ from each other, or one shape
    // used for all the symbols would pass.
    EXPECT_NE(shape(0x1D), shape(0x1F));
    EXPECT_NE(shape(0x80), shape(0x82));
}

}  // namespace
}  // namespace kelvra

// The character rule of a message line: which characters are stored as
// which byte, and which are refused and why.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "MisDecoded.h"
#include "Windows1252.h"
#include "WindowsCommandLine.h"

namespace kelvra {
namespace {

using Reason = RefusedCharacter::Reason;

struct StoredCase {
    const char* name;
    const char* utf8;
    std::string bytes;
};

void PrintTo(const StoredCase& stored, std::ostream* out) {
    *out << stored.name;
}

class Stored : public ::testing::TestWithParam<StoredCase> {};

TEST_P(Stored, AsItsWindows1252Code) {
    const std::u16string text = FromUtf8(GetParam().utf8);
    EXPECT_EQ(FindRefusedCharacter(Composed(text)), std::nullopt);
    EXPECT_EQ(ToWindows1252(text), GetParam().bytes);
}

// The bytes are written out literally, as the code page defines them.
INSTANTIATE_TEST_SUITE_P(
    Characters, Stored,
    ::testing::Values(StoredCase{"Empty", "", ""},
                      StoredCase{"Ascii", "Servidor #1: ~bem-vindo!", "Servidor #1: ~bem-vindo!"},
                      StoredCase{"Spaces", "  a  ", "  a  "},
                      StoredCase{"Portuguese", "Olá, ação, é, ô, Ç",
                                 "Ol\xE1, a\xE7\xE3o, \xE9, \xF4, \xC7"},
                      StoredCase{"Latin1Ends", "\xC2\xA0\xC3\xBF", "\xA0\xFF"},
                      StoredCase{"Block80To9F", "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ",
                                 "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92"
                                 "\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F"},
                      // "e" + combining acute: composed first, one byte.
                      StoredCase{"Decomposed", "cafe\xCC\x81", "caf\xE9"},
                      // FTE's glyph characters, beside the code page's.
                      StoredCase{"GlyphCharacters", "\uE010KTX\uE011 \uE09D\uE01E\uE09F \uE0E9",
                                 "\x10KTX\x11 \x9D\x1E\x9F \xE9"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    const char* utf8;
    char32_t character;
    Reason reason;
    std::size_t position;
    const char* text;
};

void PrintTo(const RefusedCase& refused, std::ostream* out) {
    *out << refused.name;
}

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, NamesTheFirstRefusedCharacterAndWhy) {
    const auto& expected = GetParam();
    const std::u16string text = FromUtf8(expected.utf8);
    const auto refused = FindRefusedCharacter(text);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->character, expected.character);
    EXPECT_EQ(refused->reason, expected.reason);
    EXPECT_EQ(refused->position, expected.position);
    EXPECT_EQ(ToUtf8(RefusalText(*refused)), expected.text);
    try {
        ToWindows1252(text);
        ADD_FAILURE() << "not refused";
    } catch (const LineRefused& failure) {
        EXPECT_EQ(std::string(failure.what()), expected.text);
        EXPECT_EQ(failure.refused().character, expected.character);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Refused,
    ::testing::Values(
        RefusedCase{"NoCode", "ab\xC5\x82", U'ł', Reason::NotInCharacterSet, 2,
                    "O caractere \"ł\" (U+0142) não existe no conjunto de caracteres da mensagem "
                    "(Windows-1252)"},
        // "ő" would become "o" under a best-fit conversion.
        RefusedCase{"NoBestFit", "\xC5\x91", U'ő', Reason::NotInCharacterSet, 0,
                    "O caractere \"ő\" (U+0151) não existe no conjunto de caracteres da mensagem "
                    "(Windows-1252)"},
        RefusedCase{"Cjk", "x日", U'日', Reason::NotInCharacterSet, 1,
                    "O caractere \"日\" (U+65E5) não existe no conjunto de caracteres da mensagem "
                    "(Windows-1252)"},
        // Outside the BMP: one character of two UTF-16 units.
        RefusedCase{"Astral", "a\xF0\x9F\x98\x80", U'\U0001F600', Reason::NotInCharacterSet, 1,
                    "O caractere \"\xF0\x9F\x98\x80\" (U+1F600) não existe no conjunto de "
                    "caracteres da mensagem (Windows-1252)"},
        RefusedCase{"Tab", "a\tb", U'\t', Reason::ControlCharacter, 1,
                    "O caractere de controle U+0009 não pode ser gravado na mensagem"},
        RefusedCase{"LineFeed", "\n", U'\n', Reason::ControlCharacter, 0,
                    "O caractere de controle U+000A não pode ser gravado na mensagem"},
        // The code page passes these through as bytes, but they show as nothing.
        RefusedCase{"C1Control", "ok\xC2\x81", U'\u0081', Reason::ControlCharacter, 2,
                    "O caractere de controle U+0081 não pode ser gravado na mensagem"},
        RefusedCase{"Delete", "\x7F", U'\x7F', Reason::ControlCharacter, 0,
                    "O caractere de controle U+007F não pode ser gravado na mensagem"},
        // The glyph characters of the bytes that end and break the game's line.
        RefusedCase{"GlyphOfTheEnd", "a\uE000", U'\uE000', Reason::LineByte, 1,
                    "O caractere U+E000 representa o byte 0x00, que acaba a mensagem do jogo, e "
                    "não pode ser gravado na mensagem"},
        RefusedCase{"GlyphOfTheBreak", "\uE00A", U'\uE00A', Reason::LineByte, 0,
                    "O caractere U+E00A representa o byte 0x0A, que quebra a linha, e não pode "
                    "ser gravado na mensagem"},
        RefusedCase{"PastTheGlyphs", "\uE100", U'\uE100', Reason::NotInCharacterSet, 0,
                    "O caractere \"\uE100\" (U+E100) não existe no conjunto de caracteres da "
                    "mensagem (Windows-1252)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines that read as UTF-8 gone through another code page, and lines that
// only hold the letters they seem to.
struct MisDecodedCase {
    const char* name;
    std::u16string line;
    std::optional<MisDecodedRun> run;
};

void PrintTo(const MisDecodedCase& row, std::ostream* out) {
    *out << row.name;
}

class MisDecoded : public ::testing::TestWithParam<MisDecodedCase> {};

TEST_P(MisDecoded, IsFoundWithWhatItMeant) {
    const auto& row = GetParam();
    const auto found = FindMisDecodedRun(row.line);
    ASSERT_EQ(found.has_value(), row.run.has_value());
    if (found) {
        EXPECT_EQ(found->position, row.run->position);
        EXPECT_EQ(found->length, row.run->length);
        EXPECT_EQ(found->meant, row.run->meant);
        EXPECT_EQ(found->readAs, row.run->readAs);
        EXPECT_EQ(found->writtenIn, row.run->writtenIn);
    }
}

constexpr auto As1252 = MisreadAs::Windows1252;
constexpr auto As850 = MisreadAs::CodePage850;
constexpr auto FromAnsi = WrittenIn::Windows1252;

INSTANTIATE_TEST_SUITE_P(
    Lines, MisDecoded,
    ::testing::Values(
        MisDecodedCase{"CedillaAs1252", u"Ã§", MisDecodedRun{0, 2, u"ç", As1252}},
        MisDecodedCase{"WordAs1252", u"aÃ§Ã£o", MisDecodedRun{1, 4, u"çã", As1252}},
        MisDecodedCase{"WordAs850", u"a├º├úo", MisDecodedRun{1, 4, u"çã", As850}},
        MisDecodedCase{"QuotesAs850", u"ÔÇ£KelvraÔÇØ ÔÇô QW", MisDecodedRun{0, 3, u"“", As850}},
        // Windows reads 0x9D, a byte without a character, as U+009D.
        MisDecodedCase{"ByteWithoutACharacterAs1252", u"â€fim",
                       MisDecodedRun{0, 3, u"”", As1252}},
        MisDecodedCase{"AccentAs850", u"Ol├í", MisDecodedRun{2, 2, u"á", As850}},
        MisDecodedCase{"Portuguese", u"Olá, ação, São Paulo, NÃO É", std::nullopt},
        MisDecodedCase{"Symbols", u"€ 5 – Ÿ œ “ok” ½", std::nullopt},
        // A .bat saved as "ANSI" and read in 850.
        MisDecodedCase{"AnsiReadAs850", u"Olß, aþÒo", MisDecodedRun{2, 1, u"á", As850, FromAnsi}},
        MisDecodedCase{"AnsiWordReadAs850", u"aþÒo", MisDecodedRun{1, 2, u"çã", As850, FromAnsi}},
        MisDecodedCase{"AnsiBetweenLettersReadAs850", u"n¾s",
                       MisDecodedRun{1, 1, u"ó", As850, FromAnsi}},
        // Marks that Windows-1252 has, outside a word, are what they seem.
        MisDecodedCase{"MarksOutsideAWord", u"5 m³, § 1, a · b, ¶", std::nullopt},
        // All-caps Portuguese: a mark after a word that ends in "Ã".
        MisDecodedCase{"AllCapsQuoted", u"«CLÃ»", std::nullopt},
        MisDecodedCase{"AllCapsBullet", u"IRMÃ• SÃO PAULO", std::nullopt},
        // Bronze titles typed as their bytes read in Windows-1252: UTF-8 by
        // chance, for characters nobody types.
        MisDecodedCase{"BronzeTitle", u"Aòôéæáãô Qõáëå 2.1", std::nullopt},
        MisDecodedCase{"BronzeWelcome", u"Âåí\u00ADöéîäï", std::nullopt},
        MisDecodedCase{"BronzeCapitals", u"ŽÓéÎÇÅ", std::nullopt},
        MisDecodedCase{"AllCapsAs1252", u"AÃ‡ÃƒO", MisDecodedRun{1, 4, u"ÇÃ", As1252}},
        MisDecodedCase{"LeadAlone", u"Ã", std::nullopt},
        MisDecodedCase{"LeadBeforeALetter", u"ÃO", std::nullopt},
        MisDecodedCase{"Overlong", u"Á¿", std::nullopt},
        MisDecodedCase{"Empty", u"", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MisDecoded, SaysWhatTheRunLooksLike) {
    const std::u16string line = u"aÃ§Ã£o";
    EXPECT_EQ(MisDecodedText(line, *FindMisDecodedRun(line)),
              u"\"Ã§Ã£\" parece \"çã\" escrito em UTF-8 e lido como Windows-1252");
    const std::u16string ansi = u"Olß";
    EXPECT_EQ(MisDecodedText(ansi, *FindMisDecodedRun(ansi)),
              u"\"ß\" parece \"á\" escrito em Windows-1252 e lido como a página de código 850 do "
              u"console");
}

// Every byte reads back as the character it was stored from, or as an
// escape when it is none that can be printed.
// UTF-8 as every part of the program reads it, and UTF-16 back, on both
// systems alike.
struct Utf8Case {
    const char* name;
    std::string bytes;
    std::optional<std::size_t> firstNonUtf8;
    std::u16string decoded;  // each byte that is not UTF-8 as U+FFFD
};

void PrintTo(const Utf8Case& utf8, std::ostream* out) {
    *out << utf8.name;
}

class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, IsReadStrictlyOrWithOneReplacementPerByte) {
    const Utf8Case& utf8 = GetParam();
    EXPECT_EQ(FirstNonUtf8Byte(utf8.bytes), utf8.firstNonUtf8);
    EXPECT_EQ(FromUtf8(utf8.bytes), utf8.decoded);
    EXPECT_EQ(FromUtf8Exactly(utf8.bytes).has_value(), !utf8.firstNonUtf8);
    if (!utf8.firstNonUtf8) {
        EXPECT_EQ(ToUtf8(utf8.decoded), utf8.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8,
    ::testing::Values(Utf8Case{"Empty", "", std::nullopt, u""},
                      Utf8Case{"OneToFourBytes", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                               std::nullopt, u"aé€\U0001F600"},
                      Utf8Case{"Limits", "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", std::nullopt,
                               u"\u007F\u07FF\uFFFF\U0010FFFF"},
                      Utf8Case{"Overlong", "a\xC0\xAF", 1, u"a\uFFFD\uFFFD"},
                      Utf8Case{"OverlongOfThree", "\xE0\x80\xAF", 0, u"\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"EncodedSurrogate", "x\xED\xA0\x80", 1, u"x\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"PastUnicode", "\xF4\x90\x80\x80", 0, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"CutByTheEnd", "ab\xE2\x82", 2, u"ab\uFFFD\uFFFD"},
                      Utf8Case{"LoneContinuation", "\x80z", 0, u"\uFFFDz"},
                      Utf8Case{"Latin1Byte", "Ol\xE1!", 2, u"Ol\uFFFD!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf16, SurrogatesPairOrStandAlone) {
    const std::u16string pair = u"\U0001F600";
    EXPECT_EQ(Utf16CharacterAt(pair, 0).character, U'\U0001F600');
    EXPECT_EQ(Utf16CharacterAt(pair, 0).units, 2U);

    const std::u16string lone = {u'a', 0xD83D, u'b', 0xDE00};
    EXPECT_EQ(FirstLoneSurrogate(lone), 1U);
    EXPECT_EQ(FirstLoneSurrogate(std::u16string{0xDE00, 0xD83D}), 0U);
    EXPECT_EQ(FirstLoneSurrogate(u"a\U0001F600"), std::nullopt);
    // A lone surrogate goes to UTF-8 as its own three bytes, which no
    // reader of UTF-8 takes: refused where it stands.
    const std::string bytes = ToUtf8(lone);
    EXPECT_EQ(bytes,
              "a\xED\xA0\xBD"
              "b\xED\xB8\x80");
    EXPECT_EQ(FirstNonUtf8Byte(bytes), 1U);
}

// Every byte a line may hold has one character in a field, each its own,
// stored back as that byte; a glyph character stands for its byte too.
TEST(FieldCharacter, EveryByteButTheLinesEndsOneOfItsOwn) {
    std::u16string all;
    std::string bytes;
    for (int byte = 0; byte <= 0xFF; ++byte) {
        const auto character = FieldCharacter(static_cast<unsigned char>(byte));
        if (byte == 0x00 || byte == 0x0A) {
            EXPECT_EQ(character, std::nullopt) << byte;
            continue;
        }
        ASSERT_TRUE(character.has_value()) << byte;
        EXPECT_EQ(all.find(*character), std::u16string::npos) << byte;
        all += *character;
        bytes += static_cast<char>(byte);
        const std::u16string glyph(1, static_cast<char16_t>(0xE000 + byte));
        EXPECT_EQ(ToWindows1252(glyph), std::string(1, static_cast<char>(byte))) << byte;
        EXPECT_EQ(WithOwnCharacters(glyph), std::u16string(1, *character)) << byte;
    }
    EXPECT_EQ(ToWindows1252(all), bytes);
    EXPECT_EQ(ToUtf8(all.substr(0, 16)),
              "\uE001\uE002\uE003\uE004\uE005\uE006\uE007\uE008\uE009"
              "\uE00B\uE00C\uE00D\uE00E\uE00F\uE010\uE011");
    EXPECT_EQ(ToUtf8(all.substr(0x7F - 2, 4)), "\uE07F\u20AC\uE081\u201A");
    EXPECT_TRUE(HoldsGlyphCharacters(u"ab\uE0FF"));
    EXPECT_FALSE(HoldsGlyphCharacters(u"ab\uE000\uE00A\uE100é"));
}

TEST(FromWindows1252, ReadsEveryByteBackOrEscapesIt) {
    const std::string printable80To9F =
        "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92"
        "\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F";
    EXPECT_EQ(ToUtf8(FromWindows1252(printable80To9F)), "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    EXPECT_EQ(ToUtf8(FromWindows1252("Ol\xE1 \xE7\xFF\xA0")), "Olá çÿ\u00A0");
    EXPECT_EQ(ToUtf8(FromWindows1252(std::string("a\0b\x01\x1F\x7F", 6))),
              "a\\x00b\\x01\\x1f\\x7f");
    EXPECT_EQ(ToUtf8(FromWindows1252("\x81\x8D\x8F\x90\x9D")), "\\x81\\x8d\\x8f\\x90\\x9d");
    // Whatever is stored, what is printed holds no control character.
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::u16string shown = FromWindows1252(one);
        EXPECT_EQ(FindRefusedCharacter(shown), std::nullopt) << byte;
        if (shown.size() == 1) {
            EXPECT_EQ(ToWindows1252(shown), one) << byte;
        }
    }
}

// A Windows command line split as the C runtime splits it, but for the
// last backslash of a path in quotes (here: every argument after "-C").
struct SplitCase {
    const char* name;
    std::u16string line;
    std::vector<std::u16string> arguments;
};

void PrintTo(const SplitCase& row, std::ostream* out) {
    *out << row.name;
}

class WindowsCommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(WindowsCommandLine, SplitsAsTheRuntimeButForAPathsLastBackslash) {
    const auto afterC = [](const std::vector<std::u16string>& before, std::u16string_view) {
        return !before.empty() && before.back() == u"-C";
    };
    EXPECT_EQ(SplitWindowsCommandLine(GetParam().line, afterC), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WindowsCommandLine,
    ::testing::Values(
        SplitCase{"Blanks", u"  show\t --raw ", {u"show", u"--raw"}},
        SplitCase{
            "Quoted", u"set \"Bem-vindo ao servidor\" b", {u"set", u"Bem-vindo ao servidor", u"b"}},
        SplitCase{"QuoteInsideAWord", u"a\"b c\"d", {u"ab cd"}},
        SplitCase{"EscapedQuote", u"set \"diga \\\"oi\\\"\"", {u"set", u"diga \"oi\""}},
        SplitCase{"BackslashesBeforeAQuote", u"\\\\\"a b\"", {u"\\a b"}},
        SplitCase{"BackslashesAlone", u"C:\\qw\\ x", {u"C:\\qw\\", u"x"}},
        SplitCase{"TwoQuotesInsideQuotes", u"\"a\"\"b\"", {u"a\"b"}},
        SplitCase{"EmptyArgument", u"set \"\" b", {u"set", u"", u"b"}},
        // Explorer's "Copy as path" of a folder, with the command after it.
        SplitCase{"PathEndingInABackslash",
                  u"-C \"C:\\Jogos\\Meu Quake\\qw\\\" show",
                  {u"-C", u"C:\\Jogos\\Meu Quake\\qw\\", u"show"}},
        SplitCase{"PathEndingInABackslashLast",
                  u"set a -C \"C:\\qw\\\"",
                  {u"set", u"a", u"-C", u"C:\\qw\\"}},
        // Anywhere else the runtime's reading stands: a quote, and on.
        SplitCase{"LineEndingInAnEscapedQuote", u"set \"a\\\" b", {u"set", u"a\" b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsCommandLine, TheProgramsNameIsTakenWithoutEscapes) {
    EXPECT_EQ(AfterProgramName(u"\"C:\\Program Files\\k\\kelvra-welcome.exe\" show"), u" show");
    EXPECT_EQ(AfterProgramName(u"kelvra-welcome.exe set a"), u" set a");
    EXPECT_EQ(AfterProgramName(u"kelvra-welcome.exe"), u"");
}

}  // namespace
}  // namespace kelvra

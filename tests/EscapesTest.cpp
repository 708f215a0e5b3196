// The game's glyphs in QuakeC's escapes: each escape's bytes, as the FTE
// QuakeC compiler makes them of the same string literal: Debian's fteqcc,
// run here, for the escapes it knows; for the rest, the current FTE lexer
// (QCC_PR_LexString and QCC_PR_LexEscapedCodepoint, fteqw's
// engine/qclib/qcc_pr_lex.c), as each row says. A written line always reads
// back as the very bytes, and compiles to them.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "Escapes.h"
#include "Support.h"
#include "Windows1252.h"
#ifndef _WIN32
#include "Processes.h"
#include "QuakeCCompiler.h"
#endif

namespace kelvra {
namespace {

std::string Read(std::string_view line) {
    return FromEscapes(FromUtf8(line), [](std::u16string_view run) { return ToWindows1252(run); });
}

struct EscapeCase {
    const char* name;
    const char* line;
    std::string bytes;
    // Whether Debian's fteqcc reads this literal too (it lacks \. \( \= \)
    // \+ \{xHH} \u \U \# \? and a one-digit \x, which the current lexer
    // reads); a 0x00 would end the literal there.
    bool fteqccKnows = true;
};

void PrintTo(const EscapeCase& row, std::ostream* out) {
    *out << row.name;
}

const std::vector<EscapeCase> EscapeCases = {
    {"GoldBrackets", R"(\[KTX\])", "\x10KTX\x11"},
    {"YellowDigits", R"(\0\1\2\3\4\5\6\7\8\9)", "\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b"},
    {"Dot", R"(a\.b)",
     "a\x1c"
     "b",
     false},
    // QCC_PR_LexString: "c = 0xe01c | texttype", the run's bronze.
    {"DotInBronze", R"(\sa\.b\s)", "\xe1\x9c\xe2", false},
    {"Separator", R"(\<\-\-\>)", "\x1d\x1e\x1e\x1f"},
    {"Slider", R"(\(\=\)\+)", "\x80\x81\x82\x83", false},
    {"BronzeS", R"(a\sBem-vindo\s!)", "a\xc2\xe5\xed\xad\xf6\xe9\xee\xe4\xef!"},
    {"BronzeB", R"(\bab c~\b)", "\xe1\xe2\xa0\xe3\xfe"},
    // The compiler colours what is typed, never a byte spelled out.
    {"BronzeLeavesEscapesAlone", R"(\sa\x41\[\{66}\\\"b\s)", "\xe1\x41\x10\x42\x5c\x22\xe2"},
    // The compiler's bronze would run on into what follows the literal.
    {"BronzeUntilTheEnd", R"(\sab)", "\xe1\xe2", false},
    // '#' takes a branch of its own, for macros in strings, that never adds
    // the bronze bit: in Debian's fteqcc and in QCC_PR_LexString alike.
    {"BronzeHash", R"(\s#1\s)", "\x23\xb1"},
    {"BronzeClanTag", R"(\sClan #1\s)", "\xc3\xec\xe1\xee\xa0\x23\xb1"},
    {"BronzeApostrophe", R"(\s'\s)", "\xa7"},
    {"BronzeEveryPrintableCharacter", R"(\sa b!#$%&'()*+,-./09:;<=>?@AZ[]^_`az{|}~\s)",
     "\xe1\xa0\xe2\xa1\x23\xa4\xa5\xa6\xa7\xa8\xa9\xaa\xab\xac\xad\xae\xaf\xb0\xb9\xba\xbb\xbc"
     "\xbd\xbe\xbf\xc0\xc1\xda\xdb\xdd\xde\xdf\xe0\xe1\xfa\xfb\xfc\xfd\xfe"},
    {"Hex", R"(\x9d\xFFa\x414)",
     "\x9d\xff"
     "aA4"},
    {"CapitalHex", R"(\X41\X9d)", "A\x9d"},
    // QCC_PR_LexEscapedCodepoint: "oops. only one char valid...".
    {"HexWithOneDigit", R"(\x4g\x9)", "\x04g\x09", false},
    // QCC_PR_LexString: "\u is a utf-8 code regardless of output encoding",
    // never bronze.
    {"CodePoint", R"(\u00e9\sa\u20AC\s)", "\xc3\xa9\xe1\xe2\x82\xac", false},
    {"LongCodePoint", R"(\U0001F600)", "\xf0\x9f\x98\x80", false},
    // QCC_PR_LexEscapedCodepoint: "avoid preqcc expansion in strings", and
    // the trigraphs' question mark.
    {"HashAndQuestionMark", R"(\#\?)", "#?", false},
    // QCC_PR_LexEscapedCodepoint reads no digit as 0.
    {"DecimalEmpty", R"(a\{}b)", std::string("a\0b", 3), false},
    {"BracedHexEmpty", R"(a\{x}b)", std::string("a\0b", 3), false},
    {"Decimal", R"(\{157}\{0065}\{255}\{1})", "\x9d\x41\xff\x01"},
    {"BracedHex", R"(\{x9d}\{xFF})", "\x9d\xff", false},
    {"BackslashAndLineFeed", R"(a\\b\nc)", "a\\b\nc"},
    {"Quotes", R"(\"\')", "\"'"},
    {"OtherControls", R"(\t\r\a\v\f)", "\t\r\a\v\f"},
    {"Nul", R"(a\x00b)", std::string("a\0b", 3), false},
    // Characters outside escapes are the message's, one byte each; bronze
    // leaves those from 0x80 up as they are.
    {"TypedCharactersStayWindows1252", "ação \\sé\\s", "a\xe7\xe3o \xe9", false},
    {"NoEscapeAtAll", "Bem-vindo!", "Bem-vindo!"},
};

class Escape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, StoresTheBytesOfTheEscape) {
    EXPECT_EQ(Read(GetParam().line), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Table, Escape, ::testing::ValuesIn(EscapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct MalformedCase {
    const char* name;
    const char* line;
    // What the refusal names.
    const char* named;
    bool fteqccRefuses = true;
};

void PrintTo(const MalformedCase& row, std::ostream* out) {
    *out << row.name;
}

const std::vector<MalformedCase> MalformedCases = {
    {"UnknownLetter", R"(ab\q)", "\"\\q\" não é um código de escape"},
    {"UnknownSpace", R"(a\ b)", "\"\\ \" não é um código de escape"},
    {"HexWithoutDigits", R"(\x)", "\"\\x\": \\x pede dígitos hexadecimais"},
    {"HexWithAWrongDigit", R"(\xg1)", "\"\\xg\": \\x pede dígitos hexadecimais"},
    {"CodePointCut", R"(\u0e9)", "\"\\u0e9\": \\u pede quatro dígitos", false},
    {"CodePointWithAWrongDigit", R"(\u00g9)", "\"\\u00g9\": \\u pede quatro dígitos", false},
    {"CodePointPastUnicode", R"(\U00110000)", "\"\\U00110000\": \\U pede oito dígitos", false},
    {"DecimalAbove255", R"(\{300})", "\"\\{300}\": \\{ pede um número de 0 a 255"},
    {"DecimalNotClosed", R"(\{65)", "\"\\{65\": \\{ pede um número"},
    {"DecimalNotANumber", R"(\{-1})", "\"\\{-1}\": \\{ pede um número"},
    {"BackslashAtTheEnd", "ab\\", "\"\\\" no fim da linha"},
};

class Malformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, IsRefusedByName) {
    try {
        Read(GetParam().line);
        ADD_FAILURE() << "taken";
    } catch (const EscapeRefused& refused) {
        EXPECT_NE(std::string(refused.what()).find(GetParam().named), std::string::npos)
            << refused.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Malformed, ::testing::ValuesIn(MalformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Escapes, ACharacterTheRuleRefusesIsRefusedInsideARun) {
    EXPECT_THROW(Read("\\[日\\]"), LineRefused);
    EXPECT_THROW(Read("\\sa\tb\\s"), LineRefused);
}

// Every byte value, alone, in bronze runs and beside the escapes' own
// characters: written in printable ASCII alone, and read back the same.
TEST(Escapes, WrittenLinesArePrintableAsciiAndReadBackByteForByte) {
    std::vector<std::string> samples;
    for (int byte = 0; byte < 256; ++byte) {
        samples.push_back(std::string(1, static_cast<char>(byte)));
        samples.push_back("a" + samples.back() + "\xe1");
        samples.push_back("\xe1" + samples[samples.size() - 2] + "\xe2 ");
    }
    std::mt19937 random(35);
    for (int sample = 0; sample < 2000; ++sample) {
        std::string bytes;
        for (int at = 0; at < 40; ++at) {
            bytes += static_cast<char>(random() % 256);
        }
        samples.push_back(bytes);
    }
    for (const std::string& bytes : samples) {
        const std::string written = ToEscapes(bytes);
        for (const char unit : written) {
            ASSERT_TRUE(unit >= 0x20 && unit < 0x7F) << written;
        }
        ASSERT_EQ(Read(written), bytes) << written;
    }
}

TEST(Escapes, WrittenLinesReadAsAModAuthorWrites) {
    EXPECT_EQ(ToEscapes("\x10KTX\x11 \xc2\xe5\xed\xad\xf6\xe9\xee\xe4\xef"),
              R"(\[KTX\] \sBem-vindo\s)");
    // Only escapes every FTEQCC compiles: Debian's knows no \. \( \= \) \+.
    EXPECT_EQ(ToEscapes("\x9d\x9e\x9f \x1d\x1e\x1f \x12\x1b \x1c \x80\x81\x82\x83"),
              R"(\x9d\x9e\x9f \<\-\> \0\9 \x1c \x80\x81\x82\x83)");
    // The quote and the backslash, plain or bronze, are always escapes, so
    // that a written line is also a QuakeC literal's inside.
    EXPECT_EQ(ToEscapes("\"\\\xa2\xdc\xe1\xa0\xe2"), R"(\"\\\xa2\xdc\sa b\s)");
    EXPECT_EQ(ToEscapes("#\xa3"), R"(#\xa3)");
    EXPECT_EQ(ToEscapes(std::string("\0\n\x7f\xff", 4)), R"(\x00\n\x7f\xff)");
}

#ifndef _WIN32
// What Debian's fteqcc makes of each literal: the string between two
// marks in the compiled file, or none when it refused the source.
std::vector<std::optional<std::string>> Compiled(const std::vector<std::string>& literals) {
    std::vector<std::optional<std::string>> compiled;
    for (std::size_t at = 0; at < literals.size(); ++at) {
        testing::ScratchDirectory scratch;
        std::ofstream("progs.src") << "qwprogs.dat\no.qc\n";
        std::ofstream("o.qc", std::ios::binary)
            << "string oracle = \"KELVRA<(" << literals[at] << ")>KELVRA\";\n"
            << "void() worldspawn = {};\n";
        const testing::ProgramRun ran = testing::RunProgram(tests::QuakeCCompiler, {});
        if (ran.status != 0) {
            compiled.emplace_back();
            continue;
        }
        const std::vector<std::byte> file = testing::ReadWholeFile("qwprogs.dat");
        const std::string text(reinterpret_cast<const char*>(file.data()), file.size());
        const std::size_t start = text.find("KELVRA<(") + 8;
        compiled.emplace_back(text.substr(start, text.find(")>KELVRA", start) - start));
    }
    return compiled;
}

TEST(EscapesAsFteqccReadsThem, EachEscapeItKnowsGivesTheSameBytes) {
    std::vector<std::string> literals;
    std::vector<const EscapeCase*> rows;
    for (const EscapeCase& row : EscapeCases) {
        if (row.fteqccKnows) {
            literals.push_back(row.line);
            rows.push_back(&row);
        }
    }
    const auto compiled = Compiled(literals);
    for (std::size_t at = 0; at < rows.size(); ++at) {
        ASSERT_TRUE(compiled[at].has_value()) << rows[at]->name;
        EXPECT_EQ(*compiled[at], rows[at]->bytes) << rows[at]->name;
    }
}

TEST(EscapesAsFteqccReadsThem, WhatItRefusesIsRefusedHere) {
    std::vector<std::string> literals;
    for (const MalformedCase& row : MalformedCases) {
        if (row.fteqccRefuses) {
            literals.emplace_back(row.line);
        }
    }
    const auto compiled = Compiled(literals);
    for (std::size_t at = 0; at < literals.size(); ++at) {
        EXPECT_FALSE(compiled[at].has_value()) << literals[at];
    }
}

// A written line, pasted into a mod's source, compiles to the same bytes,
// for every byte value a literal can hold.
TEST(EscapesAsFteqccReadsThem, AWrittenLineCompilesToItsBytes) {
    std::string bytes;
    for (int byte = 1; byte < 256; ++byte) {
        bytes += static_cast<char>(byte);
    }
    std::vector<std::string> literals;
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < bytes.size(); at += 40) {
        pieces.push_back(bytes.substr(at, 40));
        literals.push_back(ToEscapes(pieces.back()));
    }
    const auto compiled = Compiled(literals);
    for (std::size_t at = 0; at < pieces.size(); ++at) {
        ASSERT_TRUE(compiled[at].has_value()) << literals[at];
        EXPECT_EQ(*compiled[at], pieces[at]) << literals[at];
    }
}
#endif

}  // namespace
}  // namespace kelvra

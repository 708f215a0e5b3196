#include "Escapes.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "Utf.h"
#include "Windows1252.h"

namespace kelvra {
namespace {

constexpr unsigned char BronzeBit = 0x80;

// The escapes that name one byte, as FTE's lexer reads them
// (QCC_PR_LexEscapedCodepoint in engine/qclib/qcc_pr_lex.c); `\.` takes the
// bronze of its run besides (QCC_PR_LexString).
struct NamedByte {
    char name;
    unsigned char byte;
    // Whether every FTEQCC reads it, Debian's (the FTEQCC of Debian 12 and
    // 13) among them: only those are written.
    bool everyCompiler;
};
constexpr NamedByte NamedBytes[] = {
    {'[', 0x10, true},  {']', 0x11, true},  {'0', 0x12, true},  {'1', 0x13, true},
    {'2', 0x14, true},  {'3', 0x15, true},  {'4', 0x16, true},  {'5', 0x17, true},
    {'6', 0x18, true},  {'7', 0x19, true},  {'8', 0x1A, true},  {'9', 0x1B, true},
    {'.', 0x1C, false}, {'<', 0x1D, true},  {'-', 0x1E, true},  {'>', 0x1F, true},
    {'(', 0x80, false}, {'=', 0x81, false}, {')', 0x82, false}, {'+', 0x83, false},
    {'\\', 0x5C, true}, {'n', 0x0A, true},  {'"', 0x22, true},  {'\'', 0x27, true},
    {'t', 0x09, true},  {'r', 0x0D, true},  {'a', 0x07, true},  {'v', 0x0B, true},
    {'f', 0x0C, true},  {'#', 0x23, false}, {'?', 0x3F, false},
};

// The characters that may not stand for themselves in a written line: the
// escape's own, and the literal's quote, so that the line is also a valid
// QuakeC literal.
constexpr bool Reserved(unsigned char byte) {
    return byte == '\\' || byte == '"';
}

// The compilers leave a typed '#' out of a bronze run (it stays 0x23: it
// takes a branch of its own, for macros in strings, in QCC_PR_LexString),
// so a bronze '#' is written as its byte.
constexpr bool ReservedInBronze(unsigned char byte) {
    return Reserved(byte) || byte == '#';
}

constexpr std::string_view EscapeList =
    "os códigos são \\[ \\] \\0 a \\9 \\. \\< \\- \\> \\( \\= \\) \\+ \\s \\b \\xHH \\{NNN} "
    "\\{xHH} \\uHHHH \\UHHHHHHHH \\\\ \\n";

// The number of \{...} starting at `open` (the brace): its value and the
// index after the closing brace, or none when it is malformed.
std::optional<std::pair<unsigned, std::size_t>> BracedNumber(std::u16string_view line,
                                                             std::size_t open) {
    std::size_t at = open + 1;
    const bool hex = at < line.size() && line[at] == u'x';
    if (hex) {
        ++at;
    }
    const unsigned base = hex ? 16 : 10;
    unsigned value = 0;
    for (; at < line.size() && line[at] != u'}'; ++at) {
        const int digit = HexDigitValue(line[at]);
        if (digit < 0 || static_cast<unsigned>(digit) >= base) {
            return std::nullopt;
        }
        value = value * base + static_cast<unsigned>(digit);
        if (value > 0xFF) {
            return std::nullopt;
        }
    }
    // Without digits it is 0, as the compilers read it.
    if (at == line.size()) {
        return std::nullopt;
    }
    return std::pair{value, at + 1};
}

// A code point's UTF-8 bytes; a surrogate's are its own three, as the
// compiler writes them.
std::string Utf8Of(char32_t point) {
    std::u16string text;
    AppendUtf16(text, point);
    return ToUtf8(text);
}

std::string EscapeText(std::u16string_view line, std::size_t from, std::size_t to) {
    std::string text(1, '"');
    text += ToUtf8(line.substr(from, to - from));
    text += '"';
    return text;
}

}  // namespace

std::string FromEscapes(std::u16string_view line,
                        const std::function<std::string(std::u16string_view)>& characters) {
    std::string bytes;
    bool bronze = false;
    std::size_t runStart = 0;
    const auto endRun = [&](std::size_t end) {
        std::string run = characters(line.substr(runStart, end - runStart));
        if (bronze) {
            for (char& byte : run) {
                const auto code = static_cast<unsigned char>(byte);
                if (code >= 0x20 && code <= 0x7F && code != '#') {
                    byte = static_cast<char>(code + BronzeBit);
                }
            }
        }
        bytes += run;
    };
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] != u'\\') {
            ++at;
            continue;
        }
        endRun(at);
        if (at + 1 == line.size()) {
            throw EscapeRefused(at,
                                "\"\\\" no fim da linha não começa código nenhum; para uma "
                                "barra invertida, escreva \\\\.");
        }
        const char16_t name = line[at + 1];
        std::size_t next = at + 2;
        if (name == u's' || name == u'b') {
            bronze = !bronze;
        } else if (name == u'x' || name == u'X') {
            // One hex digit or two, as FTE reads them; Debian's FTEQCC
            // wants two.
            const int high = next < line.size() ? HexDigitValue(line[next]) : -1;
            if (high < 0) {
                throw EscapeRefused(at, EscapeText(line, at, std::min(line.size(), at + 3)) +
                                            ": \\x pede dígitos hexadecimais (\\x9d).");
            }
            const int low = next + 1 < line.size() ? HexDigitValue(line[next + 1]) : -1;
            bytes += static_cast<char>(low < 0 ? high : high * 16 + low);
            next += low < 0 ? 1 : 2;
        } else if (name == u'u' || name == u'U') {
            // A code point, stored as its UTF-8 bytes whatever the string:
            // FTE's "\\u is a utf-8 code regardless of output encoding".
            const std::size_t digits = name == u'u' ? 4 : 8;
            char32_t point = 0;
            bool whole = next + digits <= line.size();
            for (std::size_t digit = 0; whole && digit < digits; ++digit) {
                const int value = HexDigitValue(line[next + digit]);
                whole = value >= 0;
                point = point * 16 + static_cast<char32_t>(std::max(value, 0));
            }
            if (!whole || point > 0x10FFFF) {
                throw EscapeRefused(
                    at, EscapeText(line, at, std::min(line.size(), next + digits)) + ": \\" +
                            static_cast<char>(name) +
                            (name == u'u' ? " pede quatro dígitos hexadecimais (\\u00e9)"
                                          : " pede oito dígitos hexadecimais, até 0010FFFF "
                                            "(\\U0001F600)") +
                            ".");
            }
            bytes += Utf8Of(point);
            next += digits;
        } else if (name == u'.') {
            bytes += static_cast<char>(0x1C | (bronze ? BronzeBit : 0));
        } else if (name == u'{') {
            const auto number = BracedNumber(line, at + 1);
            if (!number) {
                const std::size_t close = line.find(u'}', at);
                throw EscapeRefused(
                    at, EscapeText(line, at, close == line.npos ? line.size() : close + 1) +
                            ": \\{ pede um número de 0 a 255 e \"}\" (\\{157} ou \\{x9d}).");
            }
            bytes += static_cast<char>(number->first);
            next = number->second;
        } else {
            const auto named = std::find_if(std::begin(NamedBytes), std::end(NamedBytes),
                                            [name](const NamedByte& entry) {
                                                return static_cast<char16_t>(entry.name) == name;
                                            });
            if (named == std::end(NamedBytes)) {
                throw EscapeRefused(at, EscapeText(line, at, at + 2) +
                                            " não é um código de escape; " +
                                            std::string(EscapeList) + ".");
            }
            bytes += static_cast<char>(named->byte);
        }
        at = next;
        runStart = next;
    }
    endRun(line.size());
    return bytes;
}

std::string ToEscapes(std::string_view bytes) {
    std::string written;
    bool bronze = false;
    const auto setBronze = [&](bool on) {
        if (on != bronze) {
            written += "\\s";
            bronze = on;
        }
    };
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        const auto plain = static_cast<unsigned char>(code - BronzeBit);
        if (code >= 0xA0 && code <= 0xFE && !ReservedInBronze(plain)) {
            setBronze(true);
            written += static_cast<char>(plain);
        } else if (code >= 0x20 && code <= 0x7E && !Reserved(code)) {
            setBronze(false);
            written += byte;
        } else if (const auto named =
                       std::find_if(std::begin(NamedBytes), std::end(NamedBytes),
                                    // \t and the rest would do as well, but \xHH says the byte.
                                    [code](const NamedByte& entry) {
                                        return entry.byte == code && entry.everyCompiler &&
                                               (code >= 0x10 || code == '\n');
                                    });
                   named != std::end(NamedBytes)) {
            written += '\\';
            written += named->name;
        } else {
            written += ToUtf8(ByteEscape(code));
        }
    }
    setBronze(false);
    return written;
}

}  // namespace kelvra

#include "Escapes.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "Utf.h"

namespace kelvra {
namespace {

constexpr unsigned char BronzeBit = 0x80;

// The escapes that name one byte, for reading and for writing.
constexpr std::pair<char, unsigned char> NamedBytes[] = {
    {'[', 0x10}, {']', 0x11}, {'0', 0x12},  {'1', 0x13}, {'2', 0x14}, {'3', 0x15},
    {'4', 0x16}, {'5', 0x17}, {'6', 0x18},  {'7', 0x19}, {'8', 0x1A}, {'9', 0x1B},
    {'.', 0x1C}, {'<', 0x1D}, {'-', 0x1E},  {'>', 0x1F}, {'(', 0x80}, {'=', 0x81},
    {')', 0x82}, {'+', 0x83}, {'\\', 0x5C}, {'n', 0x0A}, {'"', 0x22}, {'\'', 0x27},
    {'t', 0x09}, {'r', 0x0D}, {'a', 0x07},  {'v', 0x0B}, {'f', 0x0C},
};

// The characters that may not stand for themselves in a written line: the
// escape's own, and the literal's quote, so that the line is also a valid
// QuakeC literal.
constexpr bool Reserved(unsigned char byte) {
    return byte == '\\' || byte == '"';
}

// Debian's fteqcc leaves '#' out of a bronze run (it stays 0x23), so a
// bronze '#' is written as its byte: the line compiles the same there.
constexpr bool ReservedInBronze(unsigned char byte) {
    return Reserved(byte) || byte == '#';
}

int HexValue(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') {
        return unit - u'0';
    }
    if (unit >= u'a' && unit <= u'f') {
        return unit - u'a' + 10;
    }
    if (unit >= u'A' && unit <= u'F') {
        return unit - u'A' + 10;
    }
    return -1;
}

constexpr std::string_view EscapeList =
    "os códigos são \\[ \\] \\0 a \\9 \\. \\< \\- \\> \\( \\= \\) \\+ \\s \\b \\xHH \\{NNN} "
    "\\{xHH} \\\\ \\n";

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
    std::size_t digits = 0;
    for (; at < line.size() && line[at] != u'}'; ++at, ++digits) {
        const int digit = HexValue(line[at]);
        if (digit < 0 || static_cast<unsigned>(digit) >= base) {
            return std::nullopt;
        }
        value = value * base + static_cast<unsigned>(digit);
        if (value > 0xFF) {
            return std::nullopt;
        }
    }
    if (digits == 0 || at == line.size()) {
        return std::nullopt;
    }
    return std::pair{value, at + 1};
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
                if (code >= 0x20 && code <= 0x7F) {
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
        } else if (name == u'x') {
            const int high = next < line.size() ? HexValue(line[next]) : -1;
            const int low = next + 1 < line.size() ? HexValue(line[next + 1]) : -1;
            if (high < 0 || low < 0) {
                throw EscapeRefused(at, EscapeText(line, at, std::min(line.size(), at + 4)) +
                                            ": \\x pede dois dígitos hexadecimais (\\x9d).");
            }
            bytes += static_cast<char>(high * 16 + low);
            next += 2;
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
            const auto named = std::find_if(
                std::begin(NamedBytes), std::end(NamedBytes),
                [name](const auto& entry) { return static_cast<char16_t>(entry.first) == name; });
            if (named == std::end(NamedBytes)) {
                throw EscapeRefused(at, EscapeText(line, at, at + 2) +
                                            " não é um código de escape; " +
                                            std::string(EscapeList) + ".");
            }
            bytes += static_cast<char>(named->second);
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
        } else if (const auto named = std::find_if(
                       std::begin(NamedBytes), std::end(NamedBytes),
                       // \t and the rest would do as well, but \xHH says the byte.
                       [code](const auto& entry) {
                           return entry.second == code && (code >= 0x10 || code == '\n');
                       });
                   named != std::end(NamedBytes)) {
            written += '\\';
            written += named->first;
        } else {
            constexpr std::string_view Hex = "0123456789abcdef";
            written += "\\x";
            written += Hex[code >> 4];
            written += Hex[code & 0xF];
        }
    }
    setBronze(false);
    return written;
}

}  // namespace kelvra

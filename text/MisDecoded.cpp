#include "MisDecoded.h"

#include <array>
#include <utility>

#include "CharacterSet.h"
#include "Utf.h"
#include "Windows1252.h"

namespace kelvra {
namespace {

// Code page 850, bytes 0x80-0xFF, as Windows maps them.
constexpr std::array<char16_t, 128> CodePage850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// The byte at or above 0x80 that `unit` is in the code page, if any.
std::optional<unsigned char> HighByte(char16_t unit, MisreadAs as) {
    if (unit < 0x80) {
        return std::nullopt;
    }
    if (as == MisreadAs::CodePage850) {
        for (std::size_t at = 0; at < CodePage850.size(); ++at) {
            if (CodePage850[at] == unit) {
                return static_cast<unsigned char>(0x80 + at);
            }
        }
        return std::nullopt;
    }
    // Windows reads the five bytes without a character as U+0081... alike.
    if (unit <= 0x9F) {
        return static_cast<unsigned char>(unit);
    }
    const std::u16string_view character(&unit, 1);
    if (const auto code = charset::Windows1252Code(character)) {
        return static_cast<unsigned char>(*code);
    }
    return std::nullopt;
}

// The UTF-8 character that starts at `at`, read from the code page's bytes
// of the characters there, and how many characters it took.
std::optional<std::pair<char32_t, std::size_t>> Utf8At(std::u16string_view line, std::size_t at,
                                                       MisreadAs as) {
    const auto lead = HighByte(line[at], as);
    if (!lead || *lead < 0xC2 || *lead > 0xF4) {
        return std::nullopt;
    }
    const std::size_t length = *lead < 0xE0 ? 2 : *lead < 0xF0 ? 3 : 4;
    if (at + length > line.size()) {
        return std::nullopt;
    }
    std::string bytes;
    for (std::size_t next = 0; next < length; ++next) {
        const auto byte = HighByte(line[at + next], as);
        if (!byte) {
            return std::nullopt;
        }
        bytes += static_cast<char>(*byte);
    }
    // UTF-8's own rule (Utf.h): overlong forms, surrogates and what lies
    // past Unicode are none.
    const auto read = FromUtf8Exactly(bytes);
    if (!read || read->empty()) {
        return std::nullopt;
    }
    const Utf16Character character = Utf16CharacterAt(*read, 0);
    if (character.units != read->size()) {
        return std::nullopt;
    }
    return std::pair{character.character, length};
}

// Utf8At, when the character it finds is one an administrator types, one
// that Windows-1252 has: a bronze title typed as its bytes read in
// Windows-1252 ("Âåí­öéîäï") holds UTF-8 too by chance, for characters
// such as U+1408C or a Hebrew letter, which nobody meant.
std::optional<std::pair<char32_t, std::size_t>> TypedUtf8At(std::u16string_view line,
                                                            std::size_t at, MisreadAs as) {
    auto found = Utf8At(line, at, as);
    if (found) {
        std::u16string character;
        AppendUtf16(character, found->first);
        if (!charset::Windows1252Code(character)) {
            return std::nullopt;
        }
    }
    return found;
}

bool IsAsciiLetter(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}

bool IsUpperCase(char16_t unit) {
    return (unit >= u'A' && unit <= u'Z') || (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7);
}

// Letters of Windows-1252, as far as telling words from marks needs.
bool IsLetter(char16_t unit) {
    return IsAsciiLetter(unit) || (unit >= 0xC0 && unit <= 0xFF && unit != 0xD7 && unit != 0xF7);
}

// What Portuguese writes beyond ASCII, which typed as it stands is never
// taken for a misreading.
constexpr std::u16string_view PortugueseLetters = u"áàâãéêíóôõúüçÁÀÂÃÉÊÍÓÔÕÚÜÇ";

// Marks that close a word: after an all-caps word ending in a letter that
// UTF-8 would lead with ("CLÃ»"), they are what they seem.
constexpr std::u16string_view ClosingMarks = u"»•”’›…™®°ºª¹²³·";

// For a two-character run at `at`.
bool IsMarkAfterAllCapsWord(std::u16string_view line, std::size_t at) {
    return at > 0 && IsUpperCase(line[at - 1]) && IsUpperCase(line[at]) &&
           ClosingMarks.find(line[at + 1]) != std::u16string_view::npos &&
           (at + 2 == line.size() || !IsLetter(line[at + 2]));
}

// The Portuguese letter that `unit`, taken as code page 850's byte and read
// back as Windows-1252, stands for, if `unit` is no such letter itself.
std::optional<char16_t> Windows1252LetterVia850(char16_t unit) {
    if (PortugueseLetters.find(unit) != std::u16string_view::npos ||
        !charset::Windows1252Code(std::u16string_view(&unit, 1))) {
        return std::nullopt;
    }
    const auto byte = HighByte(unit, MisreadAs::CodePage850);
    if (!byte) {
        return std::nullopt;
    }
    const auto meant = FromWindows1252(std::string(1, static_cast<char>(*byte)));
    if (meant.size() != 1 || PortugueseLetters.find(meant[0]) == std::u16string_view::npos) {
        return std::nullopt;
    }
    return meant[0];
}

std::optional<MisDecodedRun> FindWindows1252ReadAs850(std::u16string_view line) {
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (!Windows1252LetterVia850(line[at])) {
            continue;
        }
        MisDecodedRun run{at, 0, {}, MisreadAs::CodePage850, WrittenIn::Windows1252};
        bool allLetters = true;
        while (at + run.length < line.size()) {
            const auto meant = Windows1252LetterVia850(line[at + run.length]);
            if (!meant) {
                break;
            }
            allLetters = allLetters && IsLetter(line[at + run.length]);
            run.meant += *meant;
            ++run.length;
        }
        // In a word: a mark such as "§" or "³" on its own is what it seems.
        const bool letterBefore = at > 0 && IsLetter(line[at - 1]);
        const bool letterAfter = at + run.length < line.size() && IsLetter(line[at + run.length]);
        if ((allLetters && (letterBefore || letterAfter)) || (letterBefore && letterAfter)) {
            return run;
        }
        at += run.length - 1;
    }
    return std::nullopt;
}

}  // namespace

std::optional<MisDecodedRun> FindMisDecodedRun(std::u16string_view line) {
    // Of the two readings, the one whose run starts first, then the longer:
    // a run of one can hide a shorter one of the other inside it ("ÔÇ£" of
    // 850 holds "Ç£", which 1252 would read as one character).
    std::optional<MisDecodedRun> best;
    for (const MisreadAs as : {MisreadAs::Windows1252, MisreadAs::CodePage850}) {
        for (std::size_t at = 0; at < line.size(); ++at) {
            auto found = TypedUtf8At(line, at, as);
            if (!found || (found->second == 2 && IsMarkAfterAllCapsWord(line, at))) {
                continue;
            }
            // The run goes on over the characters misread after it.
            MisDecodedRun run{at, 0, {}, as};
            while (found) {
                AppendUtf16(run.meant, found->first);
                run.length += found->second;
                found = at + run.length < line.size() ? TypedUtf8At(line, at + run.length, as)
                                                      : std::nullopt;
            }
            if (!best || run.position < best->position ||
                (run.position == best->position && run.length > best->length)) {
                best = std::move(run);
            }
            break;
        }
    }
    return best ? best : FindWindows1252ReadAs850(line);
}

std::u16string MisDecodedText(std::u16string_view line, const MisDecodedRun& run) {
    std::u16string text = u"\"";
    text += line.substr(run.position, run.length);
    text += u"\" parece \"";
    text += run.meant;
    text += run.writtenIn == WrittenIn::Utf8 ? u"\" escrito em UTF-8 e lido como "
                                             : u"\" escrito em Windows-1252 e lido como ";
    text += run.readAs == MisreadAs::Windows1252 ? u"Windows-1252"
                                                 : u"a página de código 850 do console";
    return text;
}

}  // namespace kelvra

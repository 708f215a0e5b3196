/*
 * Turns clipboard text into a plan for the message's fields and words the balloons that explain
 * it. Both ways of pasting split the clipboard with PastedLines; text with escapes goes through
 * ReadEscapedPaste first, and its result is then planned by PlanPaste with `escapesRead` set.
 * Nothing here touches a field: the caller applies the plan, then gives PasteUndo the texts from
 * before and after it. The last functions pick the undo's texts and the face for the fields from
 * the texts they are handed.
 */
#include "Balloons.h"

#include <algorithm>
#include <stdexcept>

#include "Escapes.h"
#include "Form1.h"
#include "GameView.h"
#include "MisDecoded.h"
#include "WelcomePatch.h"

namespace kelvra::form {
namespace {

// Gives at least one line, an empty one for an empty clipboard, so PlanPaste may read lines[0]
// unasked. "a\r\nb\r\n" gives "a" and "b"; "a\n\n" gives "a" and an empty line, as one trailing
// break is dropped.
std::vector<std::u16string> PastedLines(std::u16string_view clipboard) {
    std::u16string text(clipboard);
    for (std::size_t at = text.find(u"\r\n"); at != std::u16string::npos;
         at = text.find(u"\r\n", at)) {
        // Only the carriage return goes, which leaves `at` on the line feed, where the next search
        // resumes. A carriage return without a line feed stays in its line.
        text.erase(at, 1);
    }
    if (!text.empty() && text.back() == u'\n') {
        text.pop_back();
    }
    std::vector<std::u16string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(u'\n', start);
        // On the last line `end` is npos, and substr cuts the oversized count to what is left.
        lines.push_back(Composed(std::u16string_view(text).substr(start, end - start)));
        if (end == std::u16string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

std::u16string Number(std::size_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Whether `line` holds one of the game's escapes as a mod's source writes
// it: a backslash before a name the compilers read.
bool HoldsAnEscape(std::u16string_view line) {
    constexpr std::u16string_view Names = u"[]0123456789.<->()=+sbxX{uU";
    // Written as at + 1 < size, since size - 1 would wrap on an empty line; a backslash that ends
    // the line has no name after it and does not count.
    for (std::size_t at = 0; at + 1 < line.size(); ++at) {
        if (line[at] == u'\\' && Names.find(line[at + 1]) != std::u16string_view::npos) {
            return true;
        }
    }
    return false;
}

// What the game draws otherwise of the lines pasted: each kind of glyph by
// its first character, then the first colour code; empty when nothing.
std::u16string PastedColoursBalloon(std::u16string_view pasted) {
    const std::u16string composed = Composed(pasted);
    std::vector<std::u16string> sentences;
    for (const char16_t character : RecolouredCharactersOfEachKind(composed)) {
        sentences.push_back(GameViewText(character));
    }
    if (const std::vector<ColourCode> codes = FindColourCodes(composed); !codes.empty()) {
        sentences.push_back(ColourCodeText(composed, codes.front()));
    }
    std::u16string balloon;
    for (const std::u16string& sentence : sentences) {
        if (!balloon.empty()) {
            balloon += u' ';
        }
        balloon += sentence;
        balloon += u'.';
    }
    return balloon;
}

}  // namespace

// All or nothing: each refusal returns a fresh result with an empty text, so lines already
// gathered in `paste` are dropped with it.
EscapedPaste ReadEscapedPaste(std::u16string_view clipboard) {
    EscapedPaste paste;
    const std::vector<std::u16string> lines = PastedLines(clipboard);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u16string where =
            lines.size() > 1 ? u" (linha " + Number(i + 1) + u" do texto colado)" : u"";
        std::string bytes;
        try {
            bytes =
                FromEscapes(lines[i], [](std::u16string_view run) { return ToWindows1252(run); });
        } catch (const EscapeRefused& malformed) {
            // Its words may end with a full stop of their own ("\\n.").
            std::u16string words = FromUtf8(malformed.what());
            if (words.ends_with(u'.')) {
                words.pop_back();
            }
            return {{}, words + where + u". Nada foi colado."};
        } catch (const LineRefused& refused) {
            return {{}, RefusalText(refused.refused()) + where + u". Nada foi colado."};
        }
        // A field holds every byte but the two that end or break a line.
        std::u16string characters;
        for (const char stored : bytes) {
            // Through unsigned char, as a plain char may be signed and a byte from 0x80 up would
            // come out negative.
            const auto byte = static_cast<unsigned char>(stored);
            if (const auto character = FieldCharacter(byte)) {
                characters += *character;
                continue;
            }
            return {{},
                    u"O byte " + ByteEscape(byte) + where +
                        (byte == 0x00 ? u" acaba a mensagem do jogo" : u" quebra a linha") +
                        u", não pode ficar num campo desta janela: grave-o com "
                        u"\"kelvra-welcome set --escapes\". Nada foi colado."};
        }
        // Joined by a bare line feed, which PlanPaste splits on again.
        paste.text += (i == 0 ? u"" : u"\n") + characters;
    }
    return paste;
}

// "é" (0xE9) becomes "É" (0xC9). ß (0xDF) and ÿ (0xFF) lie outside the range and stay, having no
// capital 0x20 below them. An empty text becomes a lone full stop, so PlanPaste calls this only
// with something to tell.
std::u16string Sentence(std::u16string_view text) {
    std::u16string sentence(text);
    // Latin-1's lower-case letters are their capitals + 0x20, but ÷ (0xF7).
    if (!sentence.empty() &&
        ((sentence.front() >= u'a' && sentence.front() <= u'z') ||
         (sentence.front() >= 0xE0 && sentence.front() <= 0xFE && sentence.front() != 0xF7))) {
        sentence.front() = static_cast<char16_t>(sentence.front() - 0x20);
    }
    if (!sentence.ends_with(u'.')) {
        sentence += u'.';
    }
    return sentence;
}

PastePlan PlanPaste(std::size_t line, const PasteTarget& target, std::u16string_view clipboard,
                    bool escapesRead) {
    // Also keeps `room` below at 1 or more: the unsigned subtraction cannot wrap, and the first
    // pasted line has a field to go to.
    if (line >= MessageLineCount) {
        throw std::out_of_range("no such message line");
    }
    // A glyph character of a byte with a character of its own is shown as
    // that character, as a field shows each byte in one way.
    std::vector<std::u16string> lines = PastedLines(clipboard);
    for (std::u16string& pasted : lines) {
        pasted = WithOwnCharacters(pasted);
    }
    // Text that went through the wrong code page before it was copied.
    std::u16string misread;
    // Looked for before the refusal test, because a refusal's balloon carries this hint too. The
    // first misread run is enough.
    for (const std::u16string& pasted : lines) {
        if (const auto run = FindMisDecodedRun(pasted)) {
            misread = MisDecodedText(pasted, *run) +
                      u" (copie o texto de novo de um arquivo salvo e aberto em UTF-8)";
            break;
        }
    }
    PastePlan plan;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Every pasted line is tested, also those that would find no field, before anything is put
        // in the plan. One refused character in a line that would not fit still refuses the paste.
        if (const auto refused = FindRefusedCharacter(lines[i])) {
            const std::u16string where =
                lines.size() > 1 ? u" (linha " + Number(i + 1) + u" do texto colado)" : u"";
            plan.refused = true;
            plan.balloon = RefusalText(*refused) + where + u". " +
                           (misread.empty() ? u"" : misread + u". ") + u"Nada foi colado.";
            return plan;
        }
    }
    // With five fields and `line` 3, room is 2: of four pasted lines two are used and two are told
    // as left out.
    const std::size_t room = MessageLineCount - line;
    const std::size_t used = std::min(lines.size(), room);
    std::vector<std::u16string> told;
    if (!misread.empty()) {
        told.push_back(misread);
    }
    // `number` is the field's place in the message, counted from 1, not the line's place in the
    // pasted text.
    const auto cut = [&told](std::size_t number) {
        told.push_back(u"a linha " + Number(number) + u" passou de " + Number(MessageLineWidth) +
                       u" caracteres e foi cortada");
    };
    // The first line goes in place of the selection; the others replace the
    // fields below.
    const std::size_t kept =
        target.text.size() - std::min(target.selectionLength, target.text.size());
    const std::size_t free = MessageLineWidth - std::min(kept, MessageLineWidth);
    // The pasted text is what gets cut; the field's own text after the selection is never pushed
    // out.
    plan.insertion = lines[0].substr(0, free);
    if (lines[0].size() > free) {
        cut(line + 1);
    }
    // These fields are replaced whole, so each has the full width whatever it held. Fields below
    // the last pasted line get no entry in `below`.
    for (std::size_t i = 1; i < used; ++i) {
        plan.below.push_back(lines[i].substr(0, MessageLineWidth));
        if (lines[i].size() > MessageLineWidth) {
            cut(line + i + 1);
        }
    }
    if (lines.size() > room) {
        told.push_back(Number(lines.size() - room) +
                       u" linha(s) do texto colado não couberam e não foram coladas");
    }
    // A line copied from a mod's source: its escapes stay as typed here.
    for (std::size_t i = 0; i < used && !escapesRead; ++i) {
        // Told once, however many lines hold escapes.
        if (HoldsAnEscape(lines[i])) {
            std::u16string item(FieldMenuText(FieldCommand::PasteEscapes));
            // The menu's text may mark its access key with "&", which has no place in a balloon.
            std::erase(item, u'&');
            told.push_back(
                u"o texto colado tem códigos de escape do QuakeC (\\[, \\s...): a janela grava "
                u"o texto como foi digitado, com as barras invertidas; \"" +
                item + u"\", no menu do campo, lê os códigos");
            break;
        }
    }
    // The items are clauses, in lower case and without a full stop; Sentence gives the joined text
    // its capital and its end.
    for (std::size_t i = 0; i < told.size(); ++i) {
        plan.balloon += (i == 0 ? u"" : u"; ") + told[i];
    }
    if (!plan.balloon.empty()) {
        plan.balloon = Sentence(plan.balloon);
    }
    // The game's colours are told only when nothing else is. An empty balloon also means that no
    // line was cut or left out, so the whole lines joined here are what is pasted.
    if (plan.balloon.empty()) {
        std::u16string pasted;
        for (std::size_t i = 0; i < used; ++i) {
            pasted += (i == 0 ? u"" : u"\n") + lines[i];
        }
        plan.balloon = PastedColoursBalloon(pasted);
    }
    return plan;
}

std::u16string RefusalBalloon(const RefusedCharacter& refused) {
    return RefusalText(refused) + u'.';
}

std::optional<std::u16string> GameColoursBalloon(std::u16string_view typed) {
    const std::u16string composed = Composed(typed);
    if (composed.empty()) {
        return std::nullopt;
    }
    const std::vector<ColourCode> codes = FindColourCodes(composed);
    // What was just typed first: a code it completes, or its own colour.
    if (!codes.empty() && codes.back().position + codes.back().length == composed.size()) {
        return ColourCodeText(composed, codes.back()) + u'.';
    }
    // The return on an empty text above keeps size() - 1 from wrapping here.
    auto recoloured =
        FirstRecolouredCharacter(std::u16string_view(composed).substr(composed.size() - 1));
    if (!recoloured) {
        recoloured = FirstRecolouredCharacter(composed);
    }
    if (recoloured) {
        return GameViewText(*recoloured) + u'.';
    }
    if (!codes.empty()) {
        return ColourCodeText(composed, codes.front()) + u'.';
    }
    return std::nullopt;
}

void PasteUndo::Pasted(const FieldTexts& before, const FieldTexts& after) {
    // A paste that changed nothing is not recorded, so the one before it can still be undone.
    if (before != after) {
        before_ = before;
        after_ = after;
    }
}

bool PasteUndo::Due(const FieldTexts& now) const {
    // `before_` is asked first: `after_` starts as empty texts and would otherwise match empty
    // fields before any paste. The texts must match exactly, so typing after a paste makes it not
    // due, and taking that typing back makes it due again.
    return before_.has_value() && now == after_;
}

std::optional<FieldTexts> PasteUndo::Undo(const FieldTexts& now) {
    if (!Due(now)) {
        return std::nullopt;
    }
    std::optional<FieldTexts> restored;
    // The swap empties `before_`, so a paste is undone once, and a second undo falls to the field
    // itself.
    restored.swap(before_);
    return restored;
}

// Worked out afresh from the texts, with no memory of the last face: deleting the last such
// character brings the design's face back.
FieldFaceUsed FieldFaceFor(const FieldTexts& texts) {
    if (std::ranges::any_of(texts, HoldsGlyphCharacters)) {
        return FieldFaceUsed::Glyphs;
    }
    const bool boxed = std::ranges::any_of(texts, [](const std::u16string& text) {
        return text.find_first_of(FieldFaceDrawsAsBoxes) != std::u16string::npos;
    });
    return boxed ? FieldFaceUsed::Fallback : FieldFaceUsed::Design;
}

}  // namespace kelvra::form

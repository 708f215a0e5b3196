// What the window does with a paste, and what its balloons say: decided
// here once, for every window built of the form, which only apply it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WelcomePatch.h"
#include "Windows1252.h"

namespace kelvra::form {

// The field a paste lands in: its text and its selection (empty at the
// cursor), in UTF-16 units.
struct PasteTarget {
    std::u16string_view text;
    std::size_t selectionStart;
    std::size_t selectionLength;
};

struct PastePlan {
    // A refused character refuses the whole paste: nothing changes.
    bool refused = false;
    // Put in place of the selection of the field pasted into, already cut
    // to what fits.
    std::u16string insertion;
    // The new texts of the fields below it, top first.
    std::vector<std::u16string> below;
    // What to tell at the field: what is not pasted, escapes pasted as
    // text, else what the game draws otherwise (each kind of glyph, a colour
    // code); empty when nothing is to be told.
    std::u16string balloon;
};

// `clipboard` pasted into field `line` (0 = the top line): one trailing
// line break dropped, each further line into the next field down, replacing
// it, a refused character refusing the whole paste (nothing to insert, the
// balloon says why), and what does not fit is cut and told.
// `escapesRead`: the text was read from escapes already ("Colar escapes do
// QuakeC"), and is not told of the escapes it may still seem to hold.
PastePlan PlanPaste(std::size_t line, const PasteTarget& target, std::u16string_view clipboard,
                    bool escapesRead = false);

// What "Colar escapes do QuakeC" pastes: the clipboard's lines read with
// the command line's --escapes rule, each as the characters of its bytes,
// for PlanPaste; or, when `balloon` is not empty, why nothing is pasted (a
// malformed escape, named; a byte a field cannot hold).
struct EscapedPaste {
    std::u16string text;
    std::u16string balloon;
};
EscapedPaste ReadEscapedPaste(std::u16string_view clipboard);

// `text` as a balloon's or a box's sentence: its first letter a capital
// (an accented one too: "é um diretório" → "É um diretório"), and a full
// stop at its end.
std::u16string Sentence(std::u16string_view text);

// The balloon for a typed character the rule refuses.
std::u16string RefusalBalloon(const RefusedCharacter& refused);

// The balloon telling how the game recolours the character at the end of
// `typed` (the one just typed) or the colour code it completes, else its
// first recoloured character, else its first colour code; none when the
// game draws it all as typed. A window shows it again at every key while a
// field holds such a character, so that the warning stays until the field
// is left, as typing goes on.
std::optional<std::u16string> GameColoursBalloon(std::u16string_view typed);

// The balloon at Ok while another run holds the file and Ok waits for it.
inline constexpr std::u16string_view WaitingBalloon =
    u"Outro programa está usando o qwprogs.dat: esperando até 5 s que ele termine…";
static_assert(MessageLockWait == std::chrono::seconds(5), "the balloon says how long");

// The five fields' texts, top first.
using FieldTexts = std::array<std::u16string, MessageLineCount>;

// The face the fields draw in, all five alike, so that the message is
// always drawn in one face: the glyph face while any line holds a glyph
// character (FieldGlyphFace.h), else the fallback face while any holds a
// character the design's field face draws as a box
// (form::FieldFaceDrawsAsBoxes), else the design's.
enum class FieldFaceUsed { Design, Fallback, Glyphs };
FieldFaceUsed FieldFaceFor(const FieldTexts& texts);

// One undo takes back a whole paste, in every field it filled, where each
// field's own undo would take back its own part only. Each window says what
// the fields held before and after a paste, and asks at an undo.
class PasteUndo {
  public:
    void Pasted(const FieldTexts& before, const FieldTexts& after);
    // Whether an undo now takes back the last paste: the fields hold what
    // it left.
    bool Due(const FieldTexts& now) const;
    // The texts to put back at an undo, when it is due; otherwise none,
    // and the field undoes its own last edit.
    std::optional<FieldTexts> Undo(const FieldTexts& now);

  private:
    std::optional<FieldTexts> before_;
    FieldTexts after_{};
};

}  // namespace kelvra::form

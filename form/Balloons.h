// What the window does with a paste, and what its balloons say: decided
// here once, for every window built of the form, which only apply it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // What to tell at the field, when anything is not pasted; otherwise
    // empty.
    std::u16string balloon;
    // The lines pasted, for the game-colour balloon.
    std::u16string pasted;
};

// `clipboard` pasted into field `line` (0 = the top line): one trailing
// line break dropped, each further line into the next field down, replacing
// it, a refused character refusing the whole paste (nothing to insert, the
// balloon says why), and what does not fit is cut and told.
PastePlan PlanPaste(std::size_t line, const PasteTarget& target, std::u16string_view clipboard);

// The balloon for a typed character the rule refuses.
std::u16string RefusalBalloon(const RefusedCharacter& refused);

// The balloon telling how the game recolours the character at the end of
// `typed` (the one just typed), else its first recoloured character; none
// when nothing in it is recoloured.
std::optional<std::u16string> GameColoursBalloon(std::u16string_view typed);

}  // namespace kelvra::form

/*
 * Composes the edited text in place, then accepts it or rejects it whole.
 */
#include "Validator.h"

#include "QtText.h"

namespace kelvra {

QValidator::State TMessageLineValidator::validate(QString& input, int& position) const {
    const QString composed = AsQString(Composed(AsUtf16(input)));
    if (composed != input) {
        // Must precede the assignment: it measures the old prefix once composed, so a cursor after
        // "e" plus a combining accent moves from 2 to 1.
        position = static_cast<int>(Composed(AsUtf16(QStringView(input).left(position))).size());
        input = composed;
    }
    if (const auto refused = FindRefusedCharacter(AsUtf16(input))) {
        if (refused_) {
            refused_(*refused);
        }
        return Invalid;
    }
    return Acceptable;
}

}  // namespace kelvra

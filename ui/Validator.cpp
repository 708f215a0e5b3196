#include "Validator.h"

namespace kelvra {

QValidator::State TMessageLineValidator::validate(QString& input, int& position) const {
    const QString composed = Composed(input);
    if (composed != input) {
        position = static_cast<int>(Composed(QStringView(input).left(position)).size());
        input = composed;
    }
    if (const auto refused = FindRefusedCharacter(input)) {
        if (refused_) {
            refused_(*refused);
        }
        return Invalid;
    }
    return Acceptable;
}

}  // namespace kelvra

#include "Validator.h"

#include "Windows1252.h"

namespace kelvra {

QValidator::State TMessageLineValidator::validate(QString& input, int& position) const {
    const QString composed = Composed(input);
    if (composed != input) {
        position = static_cast<int>(Composed(QStringView(input).left(position)).size());
        input = composed;
    }
    return FindRefusedCharacter(input) ? Invalid : Acceptable;
}

}  // namespace kelvra

// Keeps a field's text storable as it is typed or pasted.
#pragma once

#include <QValidator>

namespace kelvra {

// Refuses any text that ToWindows1252 would refuse; the text is first put in
// composed form, so that a pasted decomposed "é" counts as one character.
class TMessageLineValidator : public QValidator {
    Q_OBJECT

  public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

}  // namespace kelvra

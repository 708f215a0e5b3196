// Keeps a field's text storable as it is typed or pasted.
#pragma once

#include <QValidator>

#include <functional>

#include "Windows1252.h"

namespace kelvra {

// Refuses any text that ToWindows1252 would refuse; the text is first put in
// composed form, so that a pasted decomposed "é" counts as one character.
// `refused` hears of each refusal, to tell the user.
class TMessageLineValidator : public QValidator {
    Q_OBJECT

  public:
    explicit TMessageLineValidator(std::function<void(const RefusedCharacter&)> refused,
                                   QObject* parent = nullptr)
        : QValidator(parent), refused_(std::move(refused)) {}
    State validate(QString& input, int& position) const override;

  private:
    std::function<void(const RefusedCharacter&)> refused_;
};

}  // namespace kelvra

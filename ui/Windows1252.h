// The single-byte character set in which the welcome message is stored.
#pragma once

#include <QValidator>

#include <string>

namespace kelvra {

// `text` in Windows-1252, one byte per character. Throws std::invalid_argument
// for a character without a code there or a control character, never
// substituting one.
std::string ToWindows1252(const QString& text);

// Refuses, as it is typed or pasted, any text that ToWindows1252 would refuse; pasted text is first
// put in composed form (NFC), so that a decomposed "é" counts as the one character it shows.
class TMessageLineValidator : public QValidator {
    Q_OBJECT

  public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

}  // namespace kelvra

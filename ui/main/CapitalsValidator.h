#pragma once

#include <QValidator>

namespace lexadon {

// Makes a line edit show capitals only: every letter that has a capital in Windows-1252 is
// turned into it as it is typed or set (ß has none and stays). Accepts every text.
class CapitalsValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace lexadon

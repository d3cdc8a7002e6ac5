#pragma once

#include <QString>

namespace lexadon {

// How a message box shows a text of the program. Multi-line texts separate their lines by a
// carriage return alone and may put a tab between a label and its value; a box shows each
// carriage return as a line break and each tab as a gap, with the values of consecutive lines
// starting in one column. Texts without either come back as they are, for plain display.
struct MessageLayout {
    QString text;
    bool richText = false;
};

MessageLayout layoutMessage(const QString& text);

}  // namespace lexadon

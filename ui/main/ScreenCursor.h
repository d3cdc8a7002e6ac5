#pragma once

#include <Qt>

namespace lexadon {

// The mouse cursor of the whole screen, as one setting: the hourglass while a long run works,
// the default arrow otherwise. Setting the arrow removes every override the program made.
void setScreenCursor(Qt::CursorShape shape);
Qt::CursorShape screenCursor();

}  // namespace lexadon

/*
 * Builds the program's window icon from an XPM image kept in memory as an array of strings.
 * QPixmap parses the array and QIcon wraps the pixmap. Each call builds a new icon from the same
 * data.
 */
#include "WindowIcon.h"

#include <QIcon>
#include <QPixmap>

namespace lexadon {

namespace {

// clang-format off
const char* const kIconXpm[] = {
    "32 32 7 1",
    "  c None",
    "k c #000000",
    "b c #000080",
    "B c #2050B0",
    "w c #FFFFFF",
    "g c #808080",
    "r c #C00000",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "   kkkkkkkkkkkkkkkkkkkkkkkkkk   ",
    "   kbbbbbbbbbbbbbbbbbbbbbbbbk   ",
    "   kbBBBBBBBBBBBBBBBBBBBBBBbk   ",
    "   kbBwwwwwwwwwggwwwwwwwwwBbk   ",
    "   kbBwwwwwwwwwggwwwwwwwwwBbk   ",
    "   kbBwwwwwwwwwggwwwwwwwwwBbk   ",
    "   kbBwwggggggwggwwwwwwwwwBbk   ",
    "   kbBwwwwwwwwwggwwrrrrwwwBbk   ",
    "   kbBwwwwwwwwwggwwrrrrwwwBbk   ",
    "   kbBwwggggggwggwwrrrrwwwBbk   ",
    "   kbBwwwwwwwwwggrrrrrrrrwBbk   ",
    "   kbBwwwwwwwwwggrrrrrrrrwBbk   ",
    "   kbBwwggggggwggrrrrrrrrwBbk   ",
    "   kbBwwwwwwwwwggrrrrrrrrwBbk   ",
    "   kbBwwwwwwwwwggwwrrrrwwwBbk   ",
    "   kbBwwggggggwggwwrrrrwwwBbk   ",
    "   kbBwwwwwwwwwggwwrrrrwwwBbk   ",
    "   kbBwwwwwwwwwggwwrrrrwwwBbk   ",
    "   kbBwwggggggwggwwwwwwwwwBbk   ",
    "   kbBwwwwwwwwwggwwwwwwwwwBbk   ",
    "   kbBwwwwwwwwwggwwwwwwwwwBbk   ",
    "   kbBkkkkkkkkkkkkkkkkkkkkBbk   ",
    "   kbbbbbbbbbbbbbbbbbbbbbbbbk   ",
    "   kkkkkkkkkkkkkkkkkkkkkkkkkk   ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
};
// clang-format on

}  // namespace

QIcon windowIcon() {
    // In XPM format, the first string "32 32 7 1" gives the width, the height, the number of
    // colour lines and the characters per pixel. The seven colour lines follow, where a space maps
    // to None (transparent). The 32 pixel rows come last.
    return QIcon(QPixmap(kIconXpm));
}

}  // namespace lexadon

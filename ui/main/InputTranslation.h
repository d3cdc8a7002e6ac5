#pragma once

#include <cstdint>
#include <optional>

class QKeyEvent;
class QWheelEvent;

namespace lexadon {

// Key-down handlers receive the key as a virtual-key code: 8 Backspace, 9 Tab, 13 Enter,
// 16-18 Shift/Ctrl/Alt, 27 Esc, 32 blank, 33 Page Up, 34 Page Down, 35 End, 36 Home, 37-40 Left,
// Up, Right, Down, 45 Insert, 46 Delete, 48-57 digits, 65-90 letters, 112-135 F1-F24. Other keys
// give 0xFF, which no handler tests; 0 is never returned (a handler sets 0 to swallow a key).
std::uint16_t virtualKeyCode(const QKeyEvent& event);

// Key-press handlers receive the character a key types as one Windows-1252 byte, as typed
// (before an edit turns it into a capital): printable characters, Esc (27), Enter (13),
// Backspace (8) and Ctrl with a letter. None for Tab and Delete, for Alt with a key, for keys
// that type nothing and for characters outside Windows-1252.
std::optional<char> typedCharacter(const QKeyEvent& event);

// The wheel handler receives the wheel message's parameter word: the vertical delta (negative
// when the wheel turns towards the user) in the upper 16 bits, the mouse buttons and Shift/Ctrl
// in the lower (left 0x01, right 0x02, Shift 0x04, Ctrl 0x08, middle 0x10). A horizontal scroll,
// which has no vertical delta, gives 0.
std::int32_t wheelParameter(const QWheelEvent& event);

}  // namespace lexadon

/*
 * Translates Qt key and wheel events into the values the window's handlers work with: a
 * virtual-key code for key-down, a Windows-1252 byte for key-press, and a packed 32-bit word for
 * the wheel. Each function reads only the event passed in and keeps no state. Keys and characters
 * it cannot express come back as kNoCode or as no value.
 */
#include "InputTranslation.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

#include "Cp1252.h"

namespace lexadon {

namespace {

constexpr std::uint16_t kNoCode = 0xFF;

}  // namespace

std::uint16_t virtualKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    // Qt's key values for letters, digits and the blank equal their ASCII codes, so they pass
    // through unchanged as virtual-key codes.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
        return static_cast<std::uint16_t>(key);
    // The F-keys are consecutive in both schemes: F1 gives 112 and F5 gives 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<std::uint16_t>(112 + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        // Shift+Tab arrives as Backtab and still reports Tab.
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Print:
            return 44;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        default:
            return kNoCode;
    }
}

std::optional<char> typedCharacter(const QKeyEvent& event) {
    // These keys get fixed bytes, or none, whatever text Qt attaches to the event.
    switch (event.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete:
            return std::nullopt;
        case Qt::Key_Escape:
            return '\x1B';
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return '\r';
        case Qt::Key_Backspace:
            return '\b';
        default:
            break;
    }
    // Alt with a key is a menu or button accelerator, never a typed character (AltGr, which
    // types characters, does not count as Alt).
    if ((event.modifiers() & Qt::AltModifier) && !(event.modifiers() & Qt::ControlModifier))
        return std::nullopt;
    const QString text = event.text();
    // Keys that type nothing, or that type several code units at once, have no single byte.
    if (text.size() != 1)
        return std::nullopt;
    return cp1252FromCodePoint(text.front().unicode());
}

std::int32_t wheelParameter(const QWheelEvent& event) {
    // The delta is clamped to the signed 16-bit range so that the cast below keeps its sign. One
    // notch away from the user, +120, becomes 0x0078.
    const int delta = std::clamp(event.angleDelta().y(), int{std::numeric_limits<std::int16_t>::min()},
                                 int{std::numeric_limits<std::int16_t>::max()});
    // This returns before any button bits are set, so the result is 0 even while buttons are held.
    if (delta == 0)
        return 0;
    std::uint32_t keys = 0;
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton)
        keys |= 0x01;
    if (buttons & Qt::RightButton)
        keys |= 0x02;
    if (event.modifiers() & Qt::ShiftModifier)
        keys |= 0x04;
    if (event.modifiers() & Qt::ControlModifier)
        keys |= 0x08;
    if (buttons & Qt::MiddleButton)
        keys |= 0x10;
    // Example: a delta of -120 is 0xFF88 as 16 bits; with Ctrl held the word is 0xFF880008, which
    // is a negative int32.
    const std::uint32_t word = (static_cast<std::uint32_t>(static_cast<std::uint16_t>(delta)) << 16) | keys;
    return static_cast<std::int32_t>(word);
}

}  // namespace lexadon

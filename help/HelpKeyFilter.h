#pragma once

#include <QObject>
#include <cstdint>
#include <optional>

class QWidget;

namespace lexadon {

// F1 for the whole application. Windows, controls and menu items carry their help context
// number in the dynamic property "helpContext" (missing or 0: none of their own). F1 asks the
// application's help handler for:
//   - with a menu open or the menu bar in keyboard mode, the highlighted item's number, else that
//     of the nearest enclosing menu item with one, else 0;
//   - otherwise the number of the focused control or, when it has none, of the nearest parent
//     up to its window that has one; when none has, nothing happens.
class HelpKeyFilter : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kProperty = "helpContext";

    using QObject::QObject;

    // The context F1 asks for right now, pressed with `receiver` getting the key; nothing when
    // F1 is to do nothing.
    static std::optional<std::int32_t> contextForF1(QWidget* receiver);
    // The object's help context number, 0 when it has none.
    static std::int32_t helpContextOf(const QObject* object);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace lexadon

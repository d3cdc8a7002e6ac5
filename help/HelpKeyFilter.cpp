#include "HelpKeyFilter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "HelpRequests.h"

namespace lexadon {

namespace {

// A menu's number sits on the item that opens it or, as set in a form, on the menu itself.
std::int32_t menuContext(const QMenu* menu) {
    const std::int32_t own = HelpKeyFilter::helpContextOf(menu->menuAction());
    return own != 0 ? own : HelpKeyFilter::helpContextOf(menu);
}

QMenu* enclosingMenu(const QAction* action, const QMenu* besides) {
    for (QObject* object : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(object); menu && menu != besides)
            return menu;
    return nullptr;
}

// The highlighted item `action` of `menu` (none: the menu's own item is the highlighted one),
// then the items the menu hangs from, innermost first.
std::int32_t highlightedItemContext(const QAction* action, const QMenu* menu) {
    if (action) {
        if (const std::int32_t own = HelpKeyFilter::helpContextOf(action); own != 0)
            return own;
        if (const QMenu* sub = action->menu(); sub && menuContext(sub) != 0)
            return menuContext(sub);
    }
    for (int depth = 0; menu && depth < 32; ++depth) {
        if (const std::int32_t own = menuContext(menu); own != 0)
            return own;
        menu = enclosingMenu(menu->menuAction(), menu);
    }
    return 0;
}

}  // namespace

std::int32_t HelpKeyFilter::helpContextOf(const QObject* object) {
    return object ? object->property(kProperty).toInt() : 0;
}

std::optional<std::int32_t> HelpKeyFilter::contextForF1(QWidget* receiver) {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        return highlightedItemContext(menu->activeAction(), menu);
    if (auto* bar = qobject_cast<QMenuBar*>(receiver); bar && bar->activeAction())
        return highlightedItemContext(bar->activeAction(), nullptr);

    QWidget* widget = QApplication::focusWidget();
    if (!widget)
        widget = receiver;
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
        if (const std::int32_t own = helpContextOf(widget); own != 0)
            return own;
    return std::nullopt;
}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    // Key events reach a window first and its widget after; only the widget's turn counts.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    key->accept();
    if (key->isAutoRepeat())
        return true;
    if (const std::optional<std::int32_t> context = contextForF1(static_cast<QWidget*>(watched)))
        applicationHelpContext(*context);
    return true;
}

}  // namespace lexadon

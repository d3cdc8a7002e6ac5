/*
 * Treats the application-wide override cursor as one setting: a new shape replaces the override in
 * place rather than stacking another.
 */
#include "ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace lexadon {

void setScreenCursor(Qt::CursorShape shape) {
    if (shape == Qt::ArrowCursor) {
        // Override cursors stack, so restoring only once could leave an older override showing.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else if (QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    }
}

Qt::CursorShape screenCursor() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

}  // namespace lexadon

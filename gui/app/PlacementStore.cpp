/*
 * Saves a window's normal rectangle and show state as text in its settings section, and puts them
 * back before the window is shown.
 */
#include "app/PlacementStore.h"

#include "app/AppSettings.h"
#include "app/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace korvel::gui {

namespace {
bool onSomeScreen(const QRect& rect) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(rect))
            return true;
    return false;
}
} // namespace

void saveWindowPlacement(const QWidget* window, const QString& section) {
    QRect normal = window->normalGeometry();
    // A window that was never shown has no valid normal geometry, so its current geometry is
    // stored instead.
    if (!normal.isValid())
        normal = window->geometry();
    WindowPlacement placement;
    placement.left = normal.left();
    placement.top = normal.top();
    // Right and bottom are stored one past the last pixel: left 100 with width 800 gives right
    // 900, and restoring gives width 900 - 100 = 800 again.
    placement.right = normal.left() + normal.width();
    placement.bottom = normal.top() + normal.height();
    // Maximised is checked first, so a window that reports both states is stored as maximised.
    placement.showState = window->isMaximized()   ? SHOW_MAXIMIZED
                          : window->isMinimized() ? SHOW_MINIMIZED
                                                  : SHOW_NORMAL;
    SettingsSection settings(section);
    settings->setValue(QString::fromLatin1(WINDOW_PLACEMENT_VALUE),
                       QString::fromStdString(formatPlacement(placement)));
}

bool restoreWindowPlacement(QWidget* window, const QString& section) {
    SettingsSection settings(section);
    const auto placement =
        parsePlacement(settings->value(QString::fromLatin1(WINDOW_PLACEMENT_VALUE)).toString().toStdString());
    if (!placement)
        return false;
    const QRect normal(placement->left, placement->top, placement->right - placement->left,
                       placement->bottom - placement->top);
    // A window remembered on a screen that is no longer there keeps its size but not its place.
    if (onSomeScreen(normal))
        window->setGeometry(normal);
    else
        window->resize(normal.size());
    if (opensMaximized(*placement))
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return true;
}

} // namespace korvel::gui

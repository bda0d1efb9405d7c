// The window's bars: the menu bar, the toolbar with the device commands and the LX751 status, and
// the keys a desktop user knows. The bars show the window's own actions and controls, never copies,
// so a caption, a check mark or an enabled state shows alike in a menu, on a button and in "III".
#pragma once

#include <QKeySequence>
#include <QList>

class QAction;
class QMainWindow;
class QMenuBar;
class QToolBar;
class QWidget;

namespace WindowBars {

// A menu of the menu bar: its title (a source text of the window's translation context) and its
// entries, nullptr for a separator. A submenu is given by its menuAction().
struct TMenu {
    const char* Title;
    const char* Name; // the menu's object name
    QList<QAction*> Entries;
};
QMenuBar* BuildMenuBar(QMainWindow* Window, const QList<TMenu>& Menus);

// The toolbar holds `Panel` (the device buttons and the LX751 status) as one piece, so the
// panel's own layout keeps their order and spacing.
QToolBar* BuildDeviceToolBar(QMainWindow* Window, QWidget* Panel);

// The platform's keys for `Key`, with `Fallback` added where the platform has none (the Windows
// key scheme has no Save As or Quit key).
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey Key, const QKeySequence& Fallback);

} // namespace WindowBars

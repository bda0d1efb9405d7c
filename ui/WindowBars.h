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

// The toolbar takes the controls of `Panel` (the device buttons and the LX751 status) in the
// panel's order; an expanding spacer of the panel stays a stretch, a fixed one becomes a separator.
QToolBar* BuildDeviceToolBar(QMainWindow* Window, QWidget* Panel);

// The platform's keys for `Key`, with `Fallback` added where the platform has none (the Windows
// key scheme has no Save As or Quit key).
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey Key, const QKeySequence& Fallback);

} // namespace WindowBars

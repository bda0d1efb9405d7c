#include "WindowBars.h"

#include "WindowText.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace WindowBars {

QMenuBar* BuildMenuBar(QMainWindow* Window, const QList<TMenu>& Menus) {
    auto* bar = new QMenuBar(Window);
    bar->setObjectName(QStringLiteral("MainMenuBar"));
    for (const TMenu& m : Menus) {
        QMenu* menu = bar->addMenu(TWindowText::tr(m.Title));
        menu->setObjectName(QString::fromLatin1(m.Name));
        menu->setSeparatorsCollapsible(true);
        for (QAction* a : m.Entries) {
            if (a == nullptr)
                menu->addSeparator();
            else
                menu->addAction(a);
        }
    }
    Window->setMenuBar(bar);
    return bar;
}

QToolBar* BuildDeviceToolBar(QMainWindow* Window, QWidget* Panel) {
    auto* bar = new QToolBar(TWindowText::tr("LX751"), Window);
    bar->setObjectName(QStringLiteral("DeviceToolBar"));
    // Always there: hiding or moving it away would only hide the commands.
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->toggleViewAction()->setVisible(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->addWidget(Panel);
    Window->addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

QList<QKeySequence> StandardKeys(QKeySequence::StandardKey Key, const QKeySequence& Fallback) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(Key);
    if (keys.isEmpty()) keys << Fallback;
    return keys;
}

} // namespace WindowBars

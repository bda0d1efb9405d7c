#include "WindowBars.h"

#include "WindowText.h"

#include <QAction>
#include <QLayout>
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
    // The panel's controls one by one, in its order: in a narrow window those that do not fit go
    // into the toolbar's extension menu, and the window can still be made narrow.
    QLayout* layout = Panel->layout();
    while (layout != nullptr && layout->count() > 0) {
        QLayoutItem* item = layout->takeAt(0);
        if (QWidget* w = item->widget()) {
            bar->addWidget(w);
        } else if (item->spacerItem() != nullptr &&
                   (item->spacerItem()->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) != 0) {
            auto* stretch = new QWidget(bar);
            stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            bar->addWidget(stretch);
        } else if (item->spacerItem() != nullptr) {
            bar->addSeparator();
        }
        delete item;
    }
    Panel->hide();
    Window->addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

QList<QKeySequence> StandardKeys(QKeySequence::StandardKey Key, const QKeySequence& Fallback) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(Key);
    if (keys.isEmpty()) keys << Fallback;
    return keys;
}

} // namespace WindowBars

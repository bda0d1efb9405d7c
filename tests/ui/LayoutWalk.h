// A walk over a window's visible controls that finds what a user would see as broken: two
// controls on top of each other, a control outside the window, or a control smaller than its
// content needs (a cut caption, a number box too narrow for its largest value). A control in a
// scroll area counts with the part its viewport shows; one scrolled out of sight is not seen.
#pragma once

#include <QAbstractScrollArea>
#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace LayoutWalk {

// Qt's own parts of a control (a spin box's line edit, a view's viewport) carry "qt_" names or
// none; the form's controls carry their names from the .ui file.
inline bool IsFormWidget(const QWidget* W) {
    const QString n = W->objectName();
    return !n.isEmpty() && !n.startsWith(QLatin1String("qt_"));
}

inline QRect InWindow(QWidget* W, QWidget* Window) {
    return QRect(W->mapTo(Window, QPoint(0, 0)), W->size());
}

// The part of a control that shows: what the viewports of the scroll areas around it let through.
inline QRect Shown(QWidget* W, QWidget* Window) {
    QRect r = InWindow(W, Window);
    for (QWidget* p = W->parentWidget(); p != nullptr && p != Window; p = p->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p);
            area != nullptr && area->viewport()->isAncestorOf(W))
            r = r.intersected(InWindow(area->viewport(), Window));
    return r;
}

// The controls: visible form widgets that hold no other form widget (panels and frames only
// group, they are checked through what they hold), and are not scrolled out of sight.
inline std::vector<QWidget*> Controls(QWidget* Window) {
    std::vector<QWidget*> out;
    for (QWidget* w : Window->findChildren<QWidget*>()) {
        if (!IsFormWidget(w) || !w->isVisibleTo(Window) || w->window() != Window) continue;
        if (Shown(w, Window).isEmpty()) continue;
        bool holdsOthers = false;
        for (const QWidget* c : w->findChildren<QWidget*>())
            if (IsFormWidget(c)) holdsOthers = true;
        if (!holdsOthers) out.push_back(w);
    }
    return out;
}

// Lays the window out now, as it would be before it is painted. A wrapping label asks for its
// height once it knows its width: a few rounds let that reach the window.
inline void Settle(QWidget*) {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

inline QStringList Problems(QWidget* Window) {
    Settle(Window);
    QStringList found;
    const std::vector<QWidget*> controls = Controls(Window);
    const QRect window = Window->rect();
    for (size_t i = 0; i < controls.size(); ++i) {
        QWidget* a = controls[i];
        const QRect ra = Shown(a, Window);
        const QString na = a->objectName();
        if (!window.contains(ra))
            found << QStringLiteral("%1 lies outside the window (%2,%3 %4x%5 in %6x%7)")
                         .arg(na)
                         .arg(ra.x())
                         .arg(ra.y())
                         .arg(ra.width())
                         .arg(ra.height())
                         .arg(window.width())
                         .arg(window.height());
        // Smaller than the content needs: the style would cut the caption or the number. A
        // maximum set in the form is the designer's word (a thin progress bar, a clipped logo).
        const QSize need = a->minimumSizeHint().boundedTo(a->maximumSize());
        if (need.isValid() && (a->width() < need.width() || a->height() < need.height()))
            found << QStringLiteral("%1 is cut: %2x%3, needs %4x%5")
                         .arg(na)
                         .arg(a->width())
                         .arg(a->height())
                         .arg(need.width())
                         .arg(need.height());
        for (size_t j = i + 1; j < controls.size(); ++j) {
            QWidget* b = controls[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            const QRect both = ra.intersected(Shown(b, Window));
            if (!both.isEmpty())
                found << QStringLiteral("%1 and %2 overlap (%3x%4)")
                             .arg(na, b->objectName())
                             .arg(both.width())
                             .arg(both.height());
        }
    }
    return found;
}

} // namespace LayoutWalk

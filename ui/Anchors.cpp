/*
 * Makes absolutely placed controls follow their parent's size. `Anchor` stores each control's
 * current geometry as its design rectangle, and every resize of the parent, seen through the event
 * filter, recomputes all the rectangles from the difference between the parent's size and the
 * design size.
 */
#include "Anchors.h"

#include <QEvent>
#include <QWidget>

TAnchors::TAnchors(QWidget* Parent, QSize DesignSize)
    : QObject(Parent), fParent(Parent), fDesignSize(DesignSize) {
    Parent->installEventFilter(this);
}

void TAnchors::Anchor(QWidget* Control, int Edges) {
    fItems.push_back({Control, Edges, Control->geometry()});
    Apply();
}

bool TAnchors::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == fParent && Event->type() == QEvent::Resize) Apply();
    return QObject::eventFilter(Watched, Event);
}

void TAnchors::Apply() {
    // For example, designed at a width of 400 and now 500, dw is 100. A control 80 wide, anchored
    // left and right, becomes 180 wide, while one at x 300 anchored right only moves to x 400.
    const int dw = fParent->width() - fDesignSize.width();
    const int dh = fParent->height() - fDesignSize.height();
    for (const TItem& it : fItems) {
        QRect r = it.Design;
        // Anchored on both sides the control stretches; on the far side only, it moves.
        if (it.Edges & akRight) {
            if (it.Edges & akLeft)
                r.setWidth(r.width() + dw);
            else
                r.moveLeft(r.left() + dw);
        }
        if (it.Edges & akBottom) {
            if (it.Edges & akTop)
                r.setHeight(r.height() + dh);
            else
                r.moveTop(r.top() + dh);
        }
        // When the parent is smaller than its design size, a stretched control could get a
        // negative size, so it is held at zero.
        r.setWidth(std::max(r.width(), 0));
        r.setHeight(std::max(r.height(), 0));
        it.Control->setGeometry(r);
    }
}

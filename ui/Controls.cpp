#include "Controls.h"

#include <QPainter>

TShape::TShape(QWidget* Parent) : QWidget(Parent) {}

void TShape::SetBrushColor(const QColor& c) {
    if (c == fBrushColor) return;
    fBrushColor = c;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fBrushColor);
}

#include <QMouseEvent>
#include <QStyleOptionToolButton>

TSplitButton::TSplitButton(QWidget* Parent) : QToolButton(Parent) {
    setPopupMode(QToolButton::MenuButtonPopup);
}

QRect TSplitButton::DropDownRect() const {
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, this);
}

void TSplitButton::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton && DropDownRect().contains(Event->position().toPoint())) {
        emit DropDownClicked();
        return;
    }
    QToolButton::mousePressEvent(Event);
}

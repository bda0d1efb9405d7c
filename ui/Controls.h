// Two small controls the toolkit lacks: a filled rectangle without outline (the connection and
// outcome indicator) and a split push button that reports a click on its drop-down part.
#pragma once

#include <QColor>
#include <QToolButton>
#include <QWidget>

class TShape : public QWidget {
    Q_OBJECT
  public:
    explicit TShape(QWidget* Parent = nullptr);
    QColor BrushColor() const { return fBrushColor; }
    void SetBrushColor(const QColor& c);

  protected:
    void paintEvent(QPaintEvent* Event) override;

  private:
    QColor fBrushColor{128, 128, 128};
};

// QToolButton would drop its menu below itself; the window decides where the menu goes.
class TSplitButton : public QToolButton {
    Q_OBJECT
  public:
    explicit TSplitButton(QWidget* Parent = nullptr);
    // The rectangle of the drop-down part, in the button's coordinates.
    QRect DropDownRect() const;

  signals:
    void DropDownClicked();

  protected:
    void mousePressEvent(QMouseEvent* Event) override;
};

// Small controls the toolkit lacks: a filled rectangle without outline (the connection and
// outcome indicator), a split push button that reports a click on its drop-down part, a time box
// that selects the clicked part so typing replaces it, a one-line label that elides, a panel that
// scrolls only on a small screen, and a validator that counts characters as code points.
#pragma once

#include <QColor>
#include <QLabel>
#include <QScrollArea>
#include <QTimeEdit>
#include <QToolButton>
#include <QValidator>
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

// QDateTimeEdit puts only the cursor where it is clicked, and digits typed then are refused until
// a section is selected: after this, one click selects the section under the mouse (the hour or
// minute, the day, month or year). The click lands on the box's line edit, so that is watched.
void SelectSectionOnClick(QDateTimeEdit* Box);

// A time box whose clicked section takes typed digits.
class TTimeEdit : public QTimeEdit {
    Q_OBJECT
  public:
    explicit TTimeEdit(QWidget* Parent = nullptr);
};

// A one-line label that never asks for more width than a few characters: a text longer than its
// room is cut with "…" at the end and shown whole in the tool tip.
class TElideLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TElideLabel(QWidget* Parent = nullptr);
    QSize minimumSizeHint() const override;
    // True when the text does not fit and is shown cut.
    bool IsElided() const;

  protected:
    void paintEvent(QPaintEvent* Event) override;
    bool event(QEvent* Event) override;
};

// A label that wraps its text over as many lines as its width needs, without widening the window:
// it asks for the width of a few words, and for the height its text takes at its present width.
class TWrapLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TWrapLabel(QWidget* Parent = nullptr);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // Its minimum height already follows its width; height-for-width on top would make a scroll
    // panel around it ask for the preferred height of everything beside it.
    bool hasHeightForWidth() const override { return false; }
    // The lines the text takes at the present width.
    int LineCount() const;
    // Lays `Window` out with the heights its wrapping labels take at the widths it gives them, so
    // that showing it lays it out once.
    static void SettleAll(QWidget* Window);

  protected:
    void resizeEvent(QResizeEvent* Event) override;

  private:
    int fHeight = -1; // the height asked for at the last width
};

// A panel that scrolls where the window is too small for what it holds, and otherwise asks for
// just the room its content needs, so no scroll bar shows. With the horizontal bar switched off
// it keeps its content's width whole (a column); otherwise it may shrink both ways.
class TScrollPanel : public QScrollArea {
    Q_OBJECT
  public:
    explicit TScrollPanel(QWidget* Parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    // The room around the content: the frame, and the scroll bars that show now.
    QSize Chrome() const;
};

// Accepts a text of at most `Limit` characters counted as code points, so a character outside the
// Basic Multilingual Plane (an emoji: two UTF-16 units) counts once.
class TCodePointValidator : public QValidator {
    Q_OBJECT
  public:
    explicit TCodePointValidator(int Limit, QObject* Parent = nullptr);
    State validate(QString& Input, int& Pos) const override;

  private:
    int fLimit;
};

// The number of code points of `Text`; a lone surrogate counts as one.
int CodePointCount(const QString& Text);
// The first `Count` code points of `Text`, never cutting a surrogate pair.
QString LeftCodePoints(const QString& Text, int Count);

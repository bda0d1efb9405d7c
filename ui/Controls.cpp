#include "Controls.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolTip>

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

namespace {

class TSectionClick : public QObject {
  public:
    explicit TSectionClick(QDateTimeEdit* Box) : QObject(Box), fBox(Box) {}

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        // By the release the press has put the cursor into a section; a drag ends there too.
        if (Event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton &&
            fBox->currentSection() != QDateTimeEdit::NoSection)
            fBox->setSelectedSection(fBox->currentSection());
        return QObject::eventFilter(Watched, Event);
    }

  private:
    QDateTimeEdit* fBox;
};

} // namespace

void SelectSectionOnClick(QDateTimeEdit* Box) {
    Box->findChild<QLineEdit*>()->installEventFilter(new TSectionClick(Box));
}

TTimeEdit::TTimeEdit(QWidget* Parent) : QTimeEdit(Parent) {
    SelectSectionOnClick(this);
}

TScrollPanel::TScrollPanel(QWidget* Parent) : QScrollArea(Parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus); // a place for controls, not one itself: not in the tab chain
    // A bar that comes or goes changes the room the panel needs.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::rangeChanged, this, [this] { updateGeometry(); });
}

bool TScrollPanel::eventFilter(QObject* Watched, QEvent* Event) {
    // QScrollArea watches its content; a change of the content's layout reaches the window here.
    if (Watched == widget() && Event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(Watched, Event);
}

QSize TScrollPanel::Chrome() const {
    const int frame = 2 * frameWidth();
    QSize chrome(frame, frame);
    // Before the panel is shown its bars' ranges are stale (the viewport has no size yet): counting
    // them would give the window a first layout that changes again at once, and the chart beside
    // would be laid out twice at start-up.
    if (!isVisible()) return chrome;
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (verticalScrollBar()->maximum() > verticalScrollBar()->minimum()) chrome.rwidth() += extent;
    if (horizontalScrollBar()->maximum() > horizontalScrollBar()->minimum()) chrome.rheight() += extent;
    return chrome;
}

QSize TScrollPanel::sizeHint() const {
    if (widget() == nullptr) return QScrollArea::sizeHint();
    return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + Chrome();
}

QSize TScrollPanel::minimumSizeHint() const {
    if (widget() == nullptr) return QScrollArea::minimumSizeHint();
    // Enough to show a few lines of what it holds; the rest scrolls. A column keeps its width, with
    // room for the bar it has at its smallest height; the others keep room for both bars.
    const QSize content = widget()->minimumSizeHint();
    const int line = fontMetrics().height();
    const int frame = 2 * frameWidth();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        return {content.width() + frame + extent, std::min(content.height(), 4 * line) + frame};
    return {std::min(content.width(), 12 * line) + frame + extent,
            std::min(content.height(), 4 * line) + frame + extent};
}

TElideLabel::TElideLabel(QWidget* Parent) : QLabel(Parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QSize TElideLabel::minimumSizeHint() const {
    // Room for a few characters; the rest elides.
    const QSize full = QLabel::minimumSizeHint();
    return {std::min(full.width(), fontMetrics().horizontalAdvance(tr("Let op: …"))), full.height()};
}

bool TElideLabel::IsElided() const {
    const int room = contentsRect().width() - 2 * margin() - std::max(0, indent());
    return !text().isEmpty() && fontMetrics().horizontalAdvance(text()) > room;
}

void TElideLabel::paintEvent(QPaintEvent* Event) {
    if (!IsElided()) {
        QLabel::paintEvent(Event);
        return;
    }
    QPainter p(this);
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    r.setLeft(r.left() + std::max(0, indent()));
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
    style()->drawItemText(&p, r, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

bool TElideLabel::event(QEvent* Event) {
    // The whole text as tool tip, only while it is cut.
    if (Event->type() == QEvent::ToolTip) {
        if (IsElided())
            QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(Event);
}

TWrapLabel::TWrapLabel(QWidget* Parent) : QLabel(Parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

QSize TWrapLabel::minimumSizeHint() const {
    // QLabel would ask for a width of many words, which the window would have to make room for.
    const int least = fontMetrics().horizontalAdvance(QStringLiteral("0000000000"));
    // Not laid out yet, it is taken as wide as the panel it is in, not as a column of words.
    int width = this->width();
    if (width < least) width = parentWidget() != nullptr ? parentWidget()->contentsRect().width() : least;
    return {least, text().isEmpty() ? 0 : heightForWidth(std::max(least, width))};
}

QSize TWrapLabel::sizeHint() const {
    // One line where there is the room for it; the layout gives it the room there is.
    const QSize least = minimumSizeHint();
    const int line =
        fontMetrics().horizontalAdvance(text()) + 2 * (margin() + frameWidth()) + std::max(0, indent());
    return {std::max(least.width(), line), least.height()};
}

void TWrapLabel::SettleAll(QWidget* Window) {
    // While the window is hidden its panels get their sizes but not their resize events, which would
    // lay out what they hold: each is laid out here, until the labels' heights no longer change.
    QList<QWidget*> panels{Window};
    for (QWidget* w : Window->findChildren<QWidget*>())
        if (w->layout() != nullptr) panels << w;
    const QList<TWrapLabel*> labels = Window->findChildren<TWrapLabel*>();
    const auto heights = [&labels] {
        QList<int> h;
        for (const TWrapLabel* label : labels)
            h << label->height();
        return h;
    };
    QList<int> before = heights();
    for (int pass = 0; pass < 3; ++pass) {
        for (TWrapLabel* label : labels)
            label->updateGeometry();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QWidget* panel : panels)
            if (panel->layout() != nullptr) panel->layout()->activate();
        // Settled once a pass leaves every label at the height it had.
        QList<int> after = heights();
        if (after == before) break;
        before = std::move(after);
    }
}

int TWrapLabel::LineCount() const {
    if (text().isEmpty()) return 0;
    const int line = fontMetrics().lineSpacing();
    return std::max(1, (heightForWidth(width()) - 2 * margin() + line / 2) / line);
}

void TWrapLabel::resizeEvent(QResizeEvent* Event) {
    QLabel::resizeEvent(Event);
    // Another width may take another number of lines: the layout is asked again.
    const int height = text().isEmpty() ? 0 : heightForWidth(width());
    if (height != fHeight) {
        fHeight = height;
        updateGeometry();
    }
}

TCodePointValidator::TCodePointValidator(int Limit, QObject* Parent) : QValidator(Parent), fLimit(Limit) {}

QValidator::State TCodePointValidator::validate(QString& Input, int&) const {
    return CodePointCount(Input) <= fLimit ? Acceptable : Invalid;
}

int CodePointCount(const QString& Text) {
    int n = 0;
    for (qsizetype i = 0; i < Text.size(); ++i, ++n)
        if (Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) ++i;
    return n;
}

QString LeftCodePoints(const QString& Text, int Count) {
    qsizetype i = 0;
    for (int n = 0; n < Count && i < Text.size(); ++n, ++i)
        if (Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) ++i;
    return Text.left(i);
}

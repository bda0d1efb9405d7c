// The windows on Qt layouts: no two controls overlap and nothing is cut, at every size from the
// minimum up, with the controls of later features shown too; the main window fits a laptop screen
// and a scaled one, opens centred and comes back inside the screen. CTest runs these once more on
// screens scaled to 150 % and 125 %.
#include "LayoutWalk.h"
#include "ProgramChart.h"
#include "UiTestSupport.h"

#include "frmAbout.h"
#include "frmManual.h"
#include "ui_frmAbout.h"
#include "ui_frmManual.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QValueAxis>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The laptop of the complaint: 1366 x 768 with a task bar leaves a client of at most 1280 x 680.
const QSize kLaptopClient(1280, 680);

// The client that a screen's available area leaves below a title bar, in logical pixels, on the
// screens the window must fit: the laptop at 100 % and at 125 % (1093 x 614 with a 40 px task
// bar), and Full HD at 150 % (1280 x 720 with a 40 px panel). The bars are taken at 40 logical
// pixels, the title bar at 32.
struct TScreenCase {
    const char* Name;
    QSize Client;
};
const TScreenCase kScreens[] = {
    {"Laptop", kLaptopClient},
    {"Laptop125", QSize(1093, 614 - 40 - 32)},
    {"FullHd150", QSize(1280, 720 - 40 - 32)},
};

struct TSizeCase {
    const char* Name;
    QSize (*Size)(QSize Minimum);
    bool AllInSight = false; // a screen the window is made for: everything shows without scrolling
};

// What must be in sight on the screens the window is made for: every command's button, every box
// of the editor and of the "Dag:" row, and the schema list; whole, not scrolled away or hidden
// behind the toolbar's extension. The names of those that are not.
QStringList NotInSight(QWidget* Window) {
    QList<QWidget*> must;
    for (QAbstractButton* b : Window->findChildren<QAbstractButton*>())
        if (LayoutWalk::IsFormWidget(b) && b->window() == Window) must << b;
    for (QAbstractSpinBox* b : Window->findChildren<QAbstractSpinBox*>())
        if (LayoutWalk::IsFormWidget(b)) must << b;
    for (const char* name : {"edSchemaName", "lbSchemas", "lbStepBudget"})
        must << Window->findChild<QWidget*>(QString::fromLatin1(name));
    QStringList out;
    for (QWidget* w : must)
        if (w == nullptr || !w->isVisibleTo(Window) ||
            LayoutWalk::Shown(w, Window) != LayoutWalk::InWindow(w, Window) ||
            !Window->rect().contains(LayoutWalk::InWindow(w, Window)))
            out << (w != nullptr ? w->objectName() : QStringLiteral("(missing)"));
    return out;
}

// The walk on a broken form: a checker that finds nothing proves nothing.
TEST(TLayoutWalk, FindsOverlapCutAndOutside) {
    QWidget w;
    w.resize(200, 100);
    auto* a = new QPushButton(QStringLiteral("Een lang opschrift"), &w);
    a->setObjectName(QStringLiteral("a"));
    a->setGeometry(0, 0, 40, 30); // too narrow for its caption
    auto* b = new QLabel(QStringLiteral("b"), &w);
    b->setObjectName(QStringLiteral("b"));
    b->setGeometry(20, 10, 30, 20); // on top of a
    auto* c = new QLabel(QStringLiteral("c"), &w);
    c->setObjectName(QStringLiteral("c"));
    c->setGeometry(190, 90, 30, 20); // half outside
    auto* hidden = new QLabel(QStringLiteral("onzichtbaar"), &w);
    hidden->setObjectName(QStringLiteral("hidden"));
    hidden->setGeometry(0, 0, 5, 5);
    hidden->hide();
    w.show();
    const QStringList found = LayoutWalk::Problems(&w);
    EXPECT_EQ(found.filter(QStringLiteral("a is cut")).size(), 1) << found.join('\n').toStdString();
    EXPECT_EQ(found.filter(QStringLiteral("a and b overlap")).size(), 1);
    EXPECT_EQ(found.filter(QStringLiteral("c lies outside")).size(), 1);
    EXPECT_TRUE(found.filter(QStringLiteral("hidden")).isEmpty());
}

class TMainLayoutTest : public TMainFormTest, public ::testing::WithParamInterface<TSizeCase> {};

TEST_P(TMainLayoutTest, NoControlOverlapsOrIsCut) {
    const QSize minimum = Form->minimumSizeHint();
    const QSize size = GetParam().Size(minimum);
    Form->resize(size);
    LayoutWalk::Settle(Form.get());
    ASSERT_EQ(Form->size(), size.expandedTo(minimum));
    const QStringList found = LayoutWalk::Problems(Form.get());
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    // The chart takes the room the editor does not need.
    EXPECT_GT(U->tcModeChart->height(), Form->height() / 3);
    // On the screens it is made for, nothing scrolls, everything is in sight and the chart has room.
    if (GetParam().AllInSight) {
        for (const char* name : {"scrModes", "scrEditor"}) {
            const auto* area = Form->findChild<QScrollArea*>(QString::fromLatin1(name));
            ASSERT_NE(area, nullptr);
            EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << name;
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << name;
        }
        EXPECT_EQ(NotInSight(Form.get()), QStringList());
        EXPECT_GE(U->tcModeChart->height(), 250);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TMainLayoutTest,
    ::testing::Values(TSizeCase{"Minimum", [](QSize m) { return m; }},
                      TSizeCase{"MinimumWidthDesignHeight", [](QSize m) { return QSize(m.width(), 861); }},
                      TSizeCase{"DesignWidthMinimumHeight", [](QSize m) { return QSize(1157, m.height()); }},
                      TSizeCase{"HalfwayToDesign", [](QSize m) { return (m + TMainForm::kDesignSize) / 2; }},
                      TSizeCase{"Design", [](QSize) { return TMainForm::kDesignSize; }, true},
                      TSizeCase{"FullHd", [](QSize) { return QSize(1900, 1000); }, true},
                      TSizeCase{"Laptop", [](QSize) { return kScreens[0].Client; }, true},
                      TSizeCase{"Laptop125", [](QSize) { return kScreens[1].Client; }, true},
                      TSizeCase{"FullHd150", [](QSize) { return kScreens[2].Client; }, true}),
    [](const ::testing::TestParamInfo<TSizeCase>& i) { return std::string(i.param.Name); });

TEST_F(TMainFormTest, MinimumFitsEveryScreenAndTheFontIs12Points) {
    const QSize minimum = Form->minimumSizeHint();
    for (const TScreenCase& c : kScreens) {
        EXPECT_LE(minimum.width(), c.Client.width()) << c.Name;
        EXPECT_LE(minimum.height(), c.Client.height()) << c.Name;
    }
    // Below those screens the panels scroll, so the window still fits a small one.
    EXPECT_LE(minimum.width(), 800);
    EXPECT_LE(minimum.height(), 500);
    EXPECT_EQ(Form->font().pointSize(), 12);
    EXPECT_EQ(U->edSchemaName->font().pointSize(), 12);
}

// The controls that later features switch on, with their longest realistic texts, fit at the
// minimum size that results, and that minimum still fits the laptop.
TEST_F(TMainFormTest, ControlsOfLaterFeaturesFitWhenShown) {
    U->chkPlayed->show();
    U->btnPlayDay->setText(QStringLiteral("Afspelen stoppen"));
    auto* minutes = new QMenu(U->btnPlayDay);
    minutes->addAction(QStringLiteral("1 minuut"));
    U->btnPlayDay->setMenu(minutes);
    U->btnPlayDay->show();
    U->lbStepBudget->setText(QStringLiteral("62 stappen nodig, de LX751 houdt er 50"));
    U->lbStepBudget->show();
    // The longest one-clause notice (one with every clause wraps: NoticeWrapsRatherThanWidenTheWindow).
    U->lbPlayNotice->setText(QStringLiteral("Let op: de LX751 speelt dit schema anders dan getekend "
                                            "(tot 100 punten verschil om 23:59, lamp 5)."));
    U->lbPlayNotice->show();
    U->pbUpload->show();
    // The longest texts of the status display.
    U->lbLX751Connect->setText(QStringLiteral("LX751: NIET aangesloten"));
    U->lbSuccesFailure->setText(QStringLiteral("Tijd gesynchroniseerd om 21:04"));
    SendSummary()->setText(QStringLiteral("10 schema's verzonden, 10 spelen anders dan getekend"));
    LayoutWalk::Settle(Form.get());
    const QSize minimum = Form->minimumSizeHint();
    for (const TScreenCase& c : kScreens) {
        EXPECT_LE(minimum.width(), c.Client.width()) << c.Name;
        EXPECT_LE(minimum.height(), c.Client.height()) << c.Name;
    }
    Form->resize(minimum);
    const QStringList found = LayoutWalk::Problems(Form.get());
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    Form->resize(kLaptopClient);
    EXPECT_TRUE(LayoutWalk::Problems(Form.get()).isEmpty());
    EXPECT_GE(U->lbPlayNotice->height(), U->lbPlayNotice->heightForWidth(U->lbPlayNotice->width()));
}

// A notice longer than the window is wide wraps over the lines it needs, each shown whole, and
// never makes the window wider; gone, it gives its lines back to the chart.
TEST_F(TMainFormTest, NoticeWrapsRatherThanWidenTheWindow) {
    Form->resize(kScreens[1].Client);
    LayoutWalk::Settle(Form.get());
    const QSize before = Form->minimumSizeHint();
    const int chart = U->tcModeChart->height();
    QStringList clauses;
    for (int lamp = 1; lamp <= 5; ++lamp)
        clauses << QStringLiteral("tot 100 punten verschil om 23:59, lamp %1").arg(lamp);
    U->lbPlayNotice->setText("Let op: de LX751 speelt dit schema anders dan getekend (" + clauses.join("; ") +
                             ").");
    U->lbPlayNotice->show();
    LayoutWalk::Settle(Form.get());
    LayoutWalk::Settle(Form.get());
    EXPECT_EQ(Form->minimumSizeHint().width(), before.width());
    EXPECT_GE(U->lbPlayNotice->LineCount(), 2);
    EXPECT_GE(U->lbPlayNotice->height(), U->lbPlayNotice->heightForWidth(U->lbPlayNotice->width()));
    EXPECT_LE(U->lbPlayNotice->width(), Form->width());
    const QStringList found = LayoutWalk::Problems(Form.get());
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();

    U->lbPlayNotice->clear();
    U->lbPlayNotice->hide();
    LayoutWalk::Settle(Form.get());
    EXPECT_EQ(U->tcModeChart->height(), chart);
}

// Switching between chart and table must not change the window's size: on a laptop screen a few
// pixels more push the window's bottom off the screen.
TEST_F(TMainFormTest, ChartAndTableSwapWithoutResizingTheWindow) {
    Form->resize(kLaptopClient.width(), kLaptopClient.height() - 40);
    LayoutWalk::Settle(Form.get());
    const QSize before = Form->size();
    U->actShowTable->trigger();
    LayoutWalk::Settle(Form.get());
    EXPECT_TRUE(ModeTable()->isVisible());
    EXPECT_EQ(Form->size(), before) << "minimum with the table: " << Form->minimumSizeHint().height()
                                    << ", table " << ModeTable()->minimumSizeHint().height();
    U->actShowProgram->trigger();
    LayoutWalk::Settle(Form.get());
    EXPECT_EQ(Form->size(), before);
}

TEST_F(TMainFormTest, OpensAtDesignSizeOrScreenSizeCentredAndThenWhereItWasLeft) {
    Form->hide();
    Form->PlaceOnScreen();
    const QRect avail = Form->screen()->availableGeometry();
    EXPECT_LE(Form->width(), std::max(TMainForm::kDesignSize.width(), Form->minimumSizeHint().width()));
    EXPECT_LE(Form->height(), TMainForm::kDesignSize.height());
    if (avail.width() >= TMainForm::kDesignSize.width()) {
        EXPECT_EQ(Form->width(), TMainForm::kDesignSize.width());
        EXPECT_LE(std::abs(Form->frameGeometry().center().x() - avail.center().x()), 1);
    }
    EXPECT_LE(Form->height(), avail.height());
    EXPECT_TRUE(avail.contains(Form->geometry().topLeft()));

    // Closing remembers the geometry; the next window opens there.
    const QRect left(avail.topLeft() + QPoint(30, 20), Form->minimumSizeHint() + QSize(10, 10));
    Form->setGeometry(left);
    Form->show();
    LayoutWalk::Settle(Form.get());
    const QRect shown = Form->geometry();
    LX751Dialogs::SetNextAnswer(true);
    ASSERT_TRUE(Form->close());
    Form.reset();
    Create(false);
    Form->hide();
    Form->PlaceOnScreen();
    EXPECT_EQ(Form->geometry().size(), shown.size());
    EXPECT_EQ(Form->geometry().topLeft(), shown.topLeft());
}

// A geometry remembered on a larger screen, or at a smaller scale, is brought inside the screen's
// available area: moved first, shrunk only where it cannot fit.
TEST_F(TMainFormTest, ARememberedGeometryIsBroughtOntoTheScreen) {
    const QRect avail = Form->screen()->availableGeometry();
    const QSize small = Form->minimumSizeHint() + QSize(20, 20);
    struct TCase {
        const char* Name;
        QRect Left;
        bool KeepsSize;
    };
    const TCase cases[] = {
        {"below", QRect(avail.topLeft() + QPoint(30, avail.height() - small.height() / 2), small), true},
        {"right", QRect(avail.topLeft() + QPoint(avail.width() - 40, 20), small), true},
        {"larger", QRect(avail.topLeft() + QPoint(10, 10), avail.size() + QSize(300, 200)), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Form->setGeometry(c.Left);
        TLX751Settings().SetWindowGeometry(Form->saveGeometry());
        TLX751Settings().Sync();
        Form.reset();
        Create(false);
        Form->hide();
        Form->PlaceOnScreen();
        EXPECT_TRUE(avail.contains(Form->frameGeometry()))
            << Form->frameGeometry().x() << "," << Form->frameGeometry().y() << " "
            << Form->frameGeometry().width() << "x" << Form->frameGeometry().height();
        if (c.KeepsSize) {
            EXPECT_EQ(Form->size(), c.Left.size());
        }
    }
}

TEST(TSmallWindows, ManualAndAboutFitTheirContentAndKeepTheirFont) {
    TManualForm manual;
    manual.ShowFailure(); // the error line shows: it must fit too
    manual.show();
    LayoutWalk::Settle(&manual);
    QStringList found = LayoutWalk::Problems(&manual);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    EXPECT_EQ(manual.font().pointSize(), 9);
    // Grown from the design size only by what the lamp labels, levels and error line need.
    EXPECT_GE(manual.width(), 639 - 40);
    EXPECT_LE(manual.width(), 639 + 160);
    EXPECT_LE(manual.height(), 207 + 40);

    TAboutForm about;
    about.show();
    found = LayoutWalk::Problems(&about);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    EXPECT_EQ(about.font().pointSize(), 9);
    EXPECT_EQ(about.size(), QSize(1129, 159));
}

} // namespace

namespace {

class TResizeCounter : public QObject {
  public:
    int Count = 0;

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Resize || Event->type() == QEvent::GraphicsSceneResize) ++Count;
        return QObject::eventFilter(Watched, Event);
    }
};

} // namespace

// Laying the chart out is the dearest part of opening the window: the chart is laid out once,
// also on a screen where the window's scroll bars come after its first layout and resize the view
// once more.
TEST(TMainFormStart, TheChartIsLaidOutOnceWhenTheWindowOpens) {
    QSettings().clear();
    LX751Dialogs::SetTestMode(true);
    TMainForm form(std::make_unique<TSimulatedController>(TDimmerFaults{}, false));
    form.PlaceOnScreen();
    TResizeCounter counter;
    auto* view = form.findChild<TChartView*>(QStringLiteral("tcModeChart"));
    view->chart()->installEventFilter(&counter);
    form.show();
    LayoutWalk::Settle(&form);
    (void)view->viewport()->grab();
    EXPECT_EQ(counter.Count, 1);
    EXPECT_EQ(view->chart()->size(), QSizeF(view->size()));
}

// Qt Charts turns every level label into "…" once they no longer fit above each other, as on a
// laptop at 125 %: a low chart labels fewer levels, each with room for its text; a tall one
// labels every 10 %.
TEST(TChartLevels, EachLabelHasRoomAtEveryHeight) {
    TChartView view;
    view.show();
    auto* y = qobject_cast<QValueAxis*>(view.chart()->axes(Qt::Vertical).constFirst());
    ASSERT_NE(y, nullptr);
    const int label = QFontMetrics(y->labelsFont()).height();
    for (const int height : {600, 400, 300, 230, 180, 140, 110}) {
        view.resize(800, height);
        QCoreApplication::processEvents();
        const double room = view.chart()->plotArea().height() / (y->tickCount() - 1);
        EXPECT_GE(room, label) << "height " << height << ", " << y->tickCount() << " levels";
        if (height >= 400) {
            EXPECT_EQ(y->tickCount(), 11) << "height " << height;
        }
        EXPECT_EQ(100 % (y->tickCount() - 1), 0) << "levels at whole percentages";
    }
}

// Reading the chart: the readout under the pointer, hiding a lamp from the legend, zooming into
// the day, and the "nu" line on the shown date only.
#include "UiTestSupport.h"

#include "ChartReadout.h"
#include "PlayedProgram.h"

#include <QCategoryAxis>
#include <QChart>
#include <QDateEdit>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <utility>

class TChartTest : public TMainFormTest {
  protected:
    TChartView* Chart() const { return U->tcModeChart; }
    QWidget* View() const { return Chart()->viewport(); }
    // The plot area in viewport pixels.
    QRectF Plot() const {
        return Chart()->mapFromScene(Chart()->chart()->mapRectToScene(Chart()->PlotArea())).boundingRect();
    }
    // The minute of the day at a viewport x, as Qt Charts maps it to the series' values.
    double MinuteAt(double X) const {
        QChart* c = Chart()->chart();
        const QPointF scene = Chart()->viewportTransform().inverted().map(QPointF(X, Plot().center().y()));
        return c->mapToValue(c->mapFromScene(scene), c->series().constFirst()).x() * MINUTESPERDAY;
    }
    void MoveTo(QPoint At) { QTest::mouseMove(View(), At); }
    const TChartReadout::TValues& Read() const { return Controller<TProgramViews>().Readout().Values(); }
};

// The chart lays itself out once per resize of the view, when it is painted or asked where a
// minute lies; never does it answer or paint with the size it had before.
TEST_F(TChartTest, AResizedChartFollowsTheViewWhenAskedOrPainted) {
    const double wide = Plot().width();
    Chart()->resize(Chart()->width() - 200, Chart()->height());
    EXPECT_LT(Plot().width(), wide - 150); // asked at once, no event in between
    EXPECT_NEAR(Chart()->ViewXToMinute(Plot().right() - 2), MINUTESPERDAY, 10.0);
    EXPECT_NEAR(MinuteAt(Plot().right() - 2), MINUTESPERDAY, 10.0);

    Chart()->resize(Chart()->width() + 100, Chart()->height());
    (void)Chart()->viewport()->grab(); // painted
    const QRectF laidOut = Chart()->chart()->plotArea();
    EXPECT_GT(laidOut.width(), wide - 150);
    EXPECT_LT(laidOut.width(), wide - 50);
}

TEST_F(TChartTest, TheReadoutShowsTheModelsLevelsAtThePointersMinute) {
    // Short peaks that never settle: the dimmer plays lamp 1 otherwise than drawn.
    U->nbIntervalL1->setValue(30);
    U->nbPeakL1->setValue(60);
    U->nbIntervalDuration->setValue(5);
    U->nbPeakDuration->setValue(5);
    U->nbRateOfChange->setValue(20);
    U->actShowProgram->trigger();
    LX751Dialogs::TakeMessages();
    TLightSettingsClass shown = *Schemas().LightSchema(0);
    shown.BuildModeInfo();
    const TPlayedLevels played = PlayedLevels(Controller<TProgramViews>().Shown().Mode);

    // The minute where drawn and played lie furthest apart.
    int32_t apart = 0;
    double most = 0;
    for (size_t lamp = 0; lamp < LAMPCOUNT; ++lamp)
        for (int32_t t = 0; t < MINUTESPERDAY; ++t)
            if (const double d = std::fabs(played[lamp][size_t(t)] - shown.LightPattern()[lamp][size_t(t)]);
                d > most) {
                most = d;
                apart = t;
            }
    ASSERT_GT(most, 2.0);
    const double apartX = Chart()->MinuteToViewX(apart + 0.5);
    struct TCase {
        double X; // in the viewport
        bool ShowPlayed;
    };
    const double left = Plot().left(), width = Plot().width();
    for (const TCase c : {TCase{left + 0.35 * width, true}, TCase{apartX, true}, TCase{apartX, false},
                          TCase{left, true}, TCase{Chart()->MinuteToViewX(1439.6), true}}) {
        SCOPED_TRACE(testing::Message()
                     << "at x " << c.X << (c.ShowPlayed ? " with" : " without") << " the played lines");
        U->chkPlayed->setChecked(c.ShowPlayed);
        const int x = static_cast<int>(std::lround(c.X));
        MoveTo(QPoint(x, static_cast<int>(Plot().center().y())));
        const int32_t m = static_cast<int32_t>(std::floor(MinuteAt(x)));
        ASSERT_EQ(Read().Minute, m);
        const QList<TChartView::TReadoutLine> lines = Chart()->ReadoutLines();
        ASSERT_EQ(lines.size(), 1 + LAMPCOUNT);
        EXPECT_EQ(lines[0].Text, QTime(0, 0).addSecs(m * 60).toString("HH:mm"));
        bool differs = false;
        for (size_t lamp = 0; lamp < LAMPCOUNT; ++lamp) {
            const int32_t drawn = shown.LightPattern()[lamp][size_t(m)];
            const double play = played[lamp][size_t(m)];
            EXPECT_EQ(Read().Drawn[lamp], drawn);
            EXPECT_DOUBLE_EQ(Read().Played[lamp], play);
            const QString expected = c.ShowPlayed ? QStringLiteral("Lamp %1: %2 %, speelt %3 %")
                                                        .arg(lamp + 1)
                                                        .arg(drawn)
                                                        .arg(std::lround(play))
                                                  : QStringLiteral("Lamp %1: %2 %").arg(lamp + 1).arg(drawn);
            EXPECT_EQ(lines[int(lamp) + 1].Text, expected);
            differs = differs || std::fabs(play - drawn) > 0.5;
        }
        if (c.X == apartX) {
            EXPECT_TRUE(differs) << "a minute where the dimmer plays otherwise";
        }
        // The box stands beside the line read, inside the view.
        const QRectF box = Chart()->ReadoutBox();
        const double line = Chart()->MinuteToViewX(m);
        EXPECT_TRUE(box.left() > line || box.right() < line) << "the box covers the line read";
        EXPECT_TRUE(QRectF(View()->rect()).contains(box));
    }
    // Away from the chart: no readout.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(View(), &leave);
    EXPECT_EQ(Read().Minute, -1);
    EXPECT_TRUE(Chart()->ReadoutLines().isEmpty());
}

TEST_F(TChartTest, ALegendClickHidesALampAndASecondShowsIt) {
    // Where the legend shows "Lamp 4", in the viewport.
    auto entry = [&] {
        std::function<QGraphicsItem*(QGraphicsItem*)> find = [&](QGraphicsItem* Item) -> QGraphicsItem* {
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(Item); text && text->toPlainText() == "Lamp 4")
                return Item;
            for (QGraphicsItem* child : Item->childItems())
                if (QGraphicsItem* found = find(child)) return found;
            return nullptr;
        };
        QGraphicsItem* label = find(Chart()->chart()->legend());
        EXPECT_NE(label, nullptr);
        return label == nullptr ? QPoint() : Chart()->mapFromScene(label->sceneBoundingRect().center());
    };
    auto series = [&](const char* Name) { return Chart()->chart()->findChild<QLineSeries*>(Name); };
    MoveTo(QPoint(static_cast<int>(Plot().center().x()), static_cast<int>(Plot().center().y())));
    ASSERT_EQ(Chart()->ReadoutLines().size(), 6);

    QTest::mouseClick(View(), Qt::LeftButton, {}, entry());
    EXPECT_FALSE(series("Series4")->isVisible());
    EXPECT_FALSE(series("Played4")->isVisible());
    EXPECT_TRUE(series("Series3")->isVisible());
    EXPECT_EQ(Chart()->ReadoutLines().size(), 5); // its readout line goes too
    // Still hidden after the chart is drawn again and another schema is shown.
    U->actAddMode->trigger();
    U->actShowProgram->trigger();
    EXPECT_FALSE(series("Series4")->isVisible());
    // Hiding the played lines and showing them again leaves lamp 4's hidden.
    U->chkPlayed->setChecked(false);
    U->chkPlayed->setChecked(true);
    EXPECT_FALSE(series("Played4")->isVisible());

    QTest::mouseClick(View(), Qt::LeftButton, {}, entry());
    EXPECT_TRUE(series("Series4")->isVisible());
    EXPECT_TRUE(series("Played4")->isVisible());
}

TEST_F(TChartTest, TheNowLineShowsOnTodaysDateOnly) {
    QDateTime now(QDate(2026, 7, 18), QTime(14, 5, 30));
    Controller<TWallClock>().Set([&] { return now; });
    auto* day = Named<QDateEdit>("deDay");
    for (const auto& [date, minute] :
         {std::pair{QDate(2026, 7, 18), 14 * 60 + 5}, std::pair{QDate(2026, 7, 19), -1},
          std::pair{QDate(2026, 7, 17), -1}, std::pair{QDate(2026, 7, 18), 14 * 60 + 5}}) {
        day->setDate(date);
        EXPECT_EQ(Chart()->NowMinute(), minute) << date.toString(Qt::ISODate).toStdString();
    }
    // Past midnight the day shown is yesterday: the line goes at the next minute.
    now = QDateTime(QDate(2026, 7, 19), QTime(0, 0, 0));
    Controller<TProgramViews>().NowLineTimer()->start(0);
    ASSERT_TRUE(WaitFor([&] { return Chart()->NowMinute() == -1; }));
}

TEST_F(TChartTest, TheWheelZoomsAroundThePointerAndADoubleClickShowsTheWholeDay) {
    const QPoint at(static_cast<int>(Plot().left() + 0.3 * Plot().width()),
                    static_cast<int>(Plot().center().y()));
    const double minute = MinuteAt(at.x());
    auto wheel = [&](int Notches) {
        QWheelEvent e(at, View()->mapToGlobal(at), QPoint(), QPoint(0, 120 * Notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(View(), &e);
    };
    auto labels = [&] {
        return qobject_cast<QCategoryAxis*>(Chart()->chart()->axes(Qt::Horizontal).constFirst())
            ->categoriesLabels();
    };
    EXPECT_EQ(labels().first(), "00:00");
    EXPECT_EQ(labels().size(), 13); // every 2 hours

    wheel(4);
    const double span = (Chart()->TimeTo() - Chart()->TimeFrom()) * 24;
    EXPECT_LT(span, 12.0);
    EXPECT_NEAR(MinuteAt(at.x()), minute, 1.0); // the minute under the pointer stays
    EXPECT_TRUE(labels().contains("06:00") && !labels().contains("06:15")); // every hour
    wheel(6);
    EXPECT_NEAR(MinuteAt(at.x()), minute, 1.0);
    EXPECT_TRUE(labels().contains("07:15")) << labels().join(' ').toStdString(); // every 15 minutes
    // Zoomed in, the readout reads minute by minute.
    MoveTo(at + QPoint(6, 0));
    EXPECT_EQ(Read().Minute, static_cast<int32_t>(std::floor(MinuteAt(at.x() + 6))));
    wheel(100); // no closer than half an hour
    EXPECT_NEAR((Chart()->TimeTo() - Chart()->TimeFrom()) * MINUTESPERDAY, 30.0, 1e-6);
    wheel(-100); // no wider than the day
    EXPECT_DOUBLE_EQ(Chart()->TimeFrom(), 0.0);
    EXPECT_DOUBLE_EQ(Chart()->TimeTo(), 1.0);

    wheel(4);
    QTest::mouseDClick(View(), Qt::LeftButton, {}, at);
    EXPECT_DOUBLE_EQ(Chart()->TimeFrom(), 0.0);
    EXPECT_DOUBLE_EQ(Chart()->TimeTo(), 1.0);
    EXPECT_EQ(labels().size(), 13);
}

// The manual control window on its own: which event each control raises, and with what.
#include "ProgramChart.h"
#include "frmManual.h"
#include "ui_frmManual.h"

#include <QWindow>

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TRaised {
    const char* Event;
    QObject* Sender;
    std::array<int32_t, 5> Levels;
};

class TManualFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto record = [this](const char* name) {
            return [this, name](QObject* s, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
                Raised.push_back({name, s, {L1, L2, L3, L4, L5}});
            };
        };
        Form.SetOnManualChanged(record("changed"));
        Form.SetOnSetInterval(record("interval"));
        Form.SetOnSetPeak(record("peak"));
        Form.SetOnSetEvening(record("evening"));
        Form.SetOnSetNight(record("night"));
    }
    TManualForm Form;
    Ui::TManualForm& U = Form.Form();
    std::vector<TRaised> Raised;
};

} // namespace

TEST_F(TManualFormTest, OpensAtZeroWithoutRaisingAnything) {
    Form.show();
    // The caption as the window system gets it: nothing appended.
    ASSERT_NE(Form.windowHandle(), nullptr);
    EXPECT_EQ(Form.windowHandle()->title(), "Handmatig");
    for (QSlider* s : {U.tbLight1, U.tbLight2, U.tbLight3, U.tbLight4, U.tbLight5}) {
        EXPECT_EQ(s->value(), 0);
        EXPECT_EQ(s->minimum(), 0);
        EXPECT_EQ(s->maximum(), 100);
    }
    EXPECT_TRUE(Raised.empty());
    EXPECT_TRUE(Form.windowFlags() & Qt::Tool);
    EXPECT_TRUE(Form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(Form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(Form.windowFlags() & Qt::WindowSystemMenuHint);

    // "S&top" without moving a bar sends nothing and ends the modal run with the abort result.
    QTest::mouseClick(U.btnStop, Qt::LeftButton);
    EXPECT_EQ(Form.result(), TManualForm::mrAbort);
    EXPECT_TRUE(Raised.empty());
}

TEST_F(TManualFormTest, ASliderReportsAllFiveLevels) {
    U.tbLight3->setValue(40);
    ASSERT_EQ(Raised.size(), 1u);
    EXPECT_STREQ(Raised[0].Event, "changed");
    EXPECT_EQ(Raised[0].Sender, &Form);
    EXPECT_EQ(Raised[0].Levels, (std::array<int32_t, 5>{0, 0, 40, 0, 0}));
    EXPECT_EQ(U.nbLevel3->value(), 40);
    EXPECT_EQ(U.nbLevel1->value(), 0);
}

// A level typed into a lamp's number box moves its slider and is sent once, when typed in full;
// levels set from outside (where the lamps are at the start) move sliders and boxes and send nothing.
TEST_F(TManualFormTest, ANumberBoxTakesATypedLevel) {
    Form.SetLevels({10, 20, 30, 40, 50});
    EXPECT_TRUE(Raised.empty());
    EXPECT_EQ(U.tbLight4->value(), 40);
    EXPECT_EQ(U.nbLevel4->value(), 40);
    EXPECT_EQ(U.nbLevel4->text(), "40%");

    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    U.nbLevel2->setFocus();
    U.nbLevel2->selectAll();
    QTest::keyClicks(U.nbLevel2, "75");
    EXPECT_TRUE(Raised.empty()); // not at "7"
    QTest::keyClick(U.nbLevel2, Qt::Key_Return);
    ASSERT_EQ(Raised.size(), 1u);
    EXPECT_STREQ(Raised[0].Event, "changed");
    EXPECT_EQ(Raised[0].Levels, (std::array<int32_t, 5>{10, 75, 30, 40, 50}));
    EXPECT_EQ(U.tbLight2->value(), 75);
    // Past 100 the box holds at 100.
    U.nbLevel2->selectAll();
    QTest::keyClicks(U.nbLevel2, "250");
    QTest::keyClick(U.nbLevel2, Qt::Key_Return);
    EXPECT_LE(U.tbLight2->value(), 100);
}

TEST_F(TManualFormTest, EachSliderHasItsLampInTheChartColourAndItsLevel) {
    const QLabel* lamps[] = {U.lbLamp1, U.lbLamp2, U.lbLamp3, U.lbLamp4, U.lbLamp5};
    const QSlider* sliders[] = {U.tbLight1, U.tbLight2, U.tbLight3, U.tbLight4, U.tbLight5};
    const QSpinBox* levels[] = {U.nbLevel1, U.nbLevel2, U.nbLevel3, U.nbLevel4, U.nbLevel5};
    Form.show();
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(lamps[i]->text(), QStringLiteral("Lamp %1").arg(i + 1));
        EXPECT_TRUE(lamps[i]->autoFillBackground());
        EXPECT_EQ(lamps[i]->palette().color(QPalette::Window), LampColors()[i]);
        // In the row of its slider: label before, level after.
        EXPECT_LT(lamps[i]->geometry().right(), sliders[i]->geometry().left());
        EXPECT_GT(levels[i]->geometry().left(), sliders[i]->geometry().right());
        EXPECT_TRUE(
            lamps[i]->geometry().intersects(QRect(0, sliders[i]->y(), Form.width(), sliders[i]->height())));
        EXPECT_EQ(levels[i]->text(), "0%");
        EXPECT_EQ(levels[i]->maximum(), 100);
    }
    // Dark text on the light colours, light text on the dark ones.
    EXPECT_EQ(U.lbLamp1->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(U.lbLamp4->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(TManualFormTest, AFailureShowsTheErrorLineAndTheSlidersStopSending) {
    Form.show();
    const QSize before = Form.size();
    EXPECT_FALSE(U.lbError->isVisible());
    U.tbLight2->setValue(30);
    Raised.clear();

    Form.ShowFailure();
    EXPECT_TRUE(U.lbError->isVisible());
    EXPECT_EQ(U.lbError->text(), "Fout opgetreden !");
    EXPECT_EQ(U.lbError->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(Form.size(), before); // its room was kept
    EXPECT_FALSE(U.tbLight1->isEnabled());
    EXPECT_FALSE(U.nbLevel1->isEnabled());
    U.tbLight1->setValue(70);
    EXPECT_TRUE(Raised.empty());
    // Taking the levels over into the editor still works; Stop still closes.
    QTest::mouseClick(U.btnEvening, Qt::LeftButton);
    ASSERT_EQ(Raised.size(), 1u);
    EXPECT_EQ(Raised[0].Levels, (std::array<int32_t, 5>{70, 30, 0, 0, 0}));
    QTest::mouseClick(U.btnStop, Qt::LeftButton);
    EXPECT_EQ(Form.result(), TManualForm::mrAbort);
}

TEST_F(TManualFormTest, TakeOverButtonsRaiseTheirOwnEvent) {
    int v = 10;
    for (QSlider* s : {U.tbLight1, U.tbLight2, U.tbLight3, U.tbLight4, U.tbLight5}) {
        s->setValue(v);
        v += 10;
    }
    Raised.clear();
    const std::pair<QPushButton*, const char*> cases[] = {
        {U.btnInterval, "interval"}, {U.btnPeak, "peak"}, {U.btnEvening, "evening"}, {U.btnNight, "night"}};
    for (const auto& [button, event] : cases) {
        SCOPED_TRACE(event);
        Raised.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(Raised.size(), 1u);
        EXPECT_STREQ(Raised[0].Event, event);
        EXPECT_EQ(Raised[0].Levels, (std::array<int32_t, 5>{10, 20, 30, 40, 50}));
    }
}

TEST(TManualFormAlone, WithoutHandlersNothingHappens) {
    TManualForm form;
    form.Form().tbLight1->setValue(55);
    QTest::mouseClick(form.Form().btnNight, Qt::LeftButton);
    EXPECT_EQ(form.Form().tbLight1->value(), 55);
}

// Start-up and the about window: the options read, the caption with the version, the
// description, the logo, the licence, and how the window opens and closes.
#include "UiTestSupport.h"

#include "LX751.h"
#include "frmAbout.h"
#include "ui_frmAbout.h"

#include <memory>
#include <string>
#include <vector>

// The caption ends in the version 1.1.0.0. FormatBuildInfo joins its four numbers with dots and
// pads none of them, so 2, 10, 3, 40 gives 2.10.3.40.
TEST(TAboutFormAlone, CaptionCarriesTheBuildVersion) {
    TAboutForm about;
    EXPECT_EQ(ShownTitle(&about), "LX751 Programma Generator - Versie: 1.1.0.0");
    EXPECT_EQ(TAboutForm::FormatBuildInfo(2, 10, 3, 40), "2.10.3.40");
}

TEST(TAboutFormAlone, ShowsTheDescriptionAndTheLogo) {
    TAboutForm about;
    Ui::TAboutForm& u = about.Form();
    // Splitting on '\n' gives an empty last element when the text ends in a line break. So the
    // trailing empty string in the expected list checks that final break, besides the blank lines
    // between paragraphs.
    const QStringList lines = u.Memo->toPlainText().split('\n');
    EXPECT_EQ(lines,
              (QStringList{
                  "Met dit programma stelt u een lichtpatroon samen dat opgebouwd is uit een serie zwak "
                  "verlichte intervallen, met daartussenin steeds een korte maar sterk verlichte piek.",
                  "",
                  "Er kan eenvoudig ge-experimenteerd worden met dynamische belichting boven uw aquarium, "
                  "terrarium of kweekkas.",
                  "Alleen een dag, avond en nacht patroon en geen dynamische belichting ? Zet dan de lengte "
                  "van de piekperiode op 0 minuten.",
                  "",
                  "Het programma is gemaakt voor de bekende LX751 lichtdimmer. Alleen de USB versie is "
                  "bruikbaar, de WiFi versie NIET.",
                  ""}));
    // Read-only, disabled and without focus, the memo can neither be edited nor reached with Tab.
    EXPECT_TRUE(u.Memo->isReadOnly());
    EXPECT_FALSE(u.Memo->isEnabled());
    EXPECT_EQ(u.Memo->focusPolicy(), Qt::NoFocus);
    // The whole square logo in its box, not its top-left part.
    about.show();
    // The window was shown just before, so the layout has given the label its final size before
    // its contents rectangle is measured.
    const QPixmap logo = u.Image1->pixmap();
    // The device-independent size divides by the pixmap's device pixel ratio. A 200 by 200 pixmap
    // at ratio 2 counts as 100 by 100, which still meets the lower bound below.
    const QSize shown = logo.deviceIndependentSize().toSize();
    EXPECT_EQ(shown.width(), shown.height());
    // A rectangle of the logo's size, placed at the box's top-left corner, must fit inside the
    // box, so no part of the logo is cut off.
    EXPECT_TRUE(u.Image1->contentsRect().contains(QRect(u.Image1->contentsRect().topLeft(), shown)));
    EXPECT_GE(shown.width(), 100);
    // The licence, whole.
    EXPECT_EQ(
        u.lbLicence->text(),
        "Vrije software onder de GNU General Public License, versie 3 of later, zonder enige garantie.");
    EXPECT_TRUE(u.lbLicence->isVisible());
    // The label is at least as tall as its wrapped text needs at its width, and it ends within the
    // window, so no line of the licence is clipped.
    EXPECT_GE(u.lbLicence->height(), u.lbLicence->heightForWidth(u.lbLicence->width()));
    EXPECT_LE(u.lbLicence->geometry().bottom(), about.height());
}

TEST_F(TMainFormTest, AboutOpensModallyCentredOnTheMainWindowAndIsFreed) {
    bool seen = false;
    // The second callback runs while the dialog is open and receives it; seen shows it ran at all.
    WithModal([&] { U->actAbout->trigger(); },
              [&](QWidget* w) {
                  seen = true;
                  EXPECT_EQ(w, AboutForm);
                  EXPECT_TRUE(w->isModal());
                  // Centres may differ by rounding: an offset of (3, 1) sums to 4 and passes,
                  // while (3, 2) sums to 5 and fails.
                  EXPECT_LE((w->frameGeometry().center() - Form->frameGeometry().center()).manhattanLength(),
                            4);
                  // Escape closes it, as any dialog.
                  QTest::keyClick(w->focusWidget() != nullptr ? w->focusWidget() : w, Qt::Key_Escape);
                  EXPECT_FALSE(w->isVisible());
              });
    EXPECT_TRUE(seen);
    // A null AboutForm once the dialog has closed is what this test takes as the window being
    // freed.
    EXPECT_EQ(AboutForm, nullptr);
}

// Holds the expected results for one argument list. File defaults to empty, so cases without a
// file name leave it out.
struct TOptionsCase {
    const char* Name;
    std::vector<std::string> Args;
    bool Simulate, Help;
    std::string Faults;
    std::vector<std::string> Ignored;
    std::string File = {};
};

class TEntryOptions : public ::testing::TestWithParam<TOptionsCase> {};

// Qt takes its own options before these are read; what is left and unknown is ignored, not fatal.
TEST_P(TEntryOptions, OnlyOurOptionsAreReadAndTheRestIgnored) {
    const TOptionsCase& c = GetParam();
    const TLX751Options o = ParseLX751Options(c.Args);
    EXPECT_EQ(o.Simulate, c.Simulate);
    EXPECT_EQ(o.Help, c.Help);
    EXPECT_EQ(o.Faults, c.Faults);
    EXPECT_EQ(o.Ignored, c.Ignored);
    EXPECT_EQ(o.File, c.File);
}

// Each case is named after its Name field. SecondFileIgnored shows the first plain argument
// becoming File and a later one landing in Ignored. SimulateWithFaults keeps the text after '=' as
// Faults.
INSTANTIATE_TEST_SUITE_P(
    Args, TEntryOptions,
    ::testing::Values(
        TOptionsCase{"None", {}, false, false, "", {}},
        TOptionsCase{"Simulate", {"--simulate"}, true, false, "", {}},
        TOptionsCase{
            "SimulateWithFaults", {"--simulate=refuse@2,latency=5"}, true, false, "refuse@2,latency=5", {}},
        TOptionsCase{"Help", {"--help"}, false, true, "", {}},
        TOptionsCase{"UnknownOptionIgnored", {"--bogus", "--simulate"}, true, false, "", {"--bogus"}},
        TOptionsCase{"FileNameOpened", {"file.lx751"}, false, false, "", {}, "file.lx751"},
        TOptionsCase{"SecondFileIgnored", {"a.lx751", "b.lx751"}, false, false, "", {"b.lx751"}, "a.lx751"}),
    [](const ::testing::TestParamInfo<TOptionsCase>& i) { return std::string(i.param.Name); });

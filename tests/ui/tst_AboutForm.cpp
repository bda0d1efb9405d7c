// Start-up and the about window: the options read, the caption with the version, the
// description, the logo, and how the window opens.
#include "UiTestSupport.h"

#include "LX751.h"
#include "frmAbout.h"
#include "ui_frmAbout.h"

TEST(TAboutFormAlone, CaptionCarriesTheBuildVersion) {
    TAboutForm about;
    EXPECT_EQ(about.windowTitle(), "LX751 Programma Generator - Versie: 1.1.0.0");
    EXPECT_EQ(TAboutForm::FormatBuildInfo(2, 10, 3, 40), "2.10.3.40");
}

TEST(TAboutFormAlone, ShowsTheDescriptionAndTheLogo) {
    TAboutForm about;
    Ui::TAboutForm& u = about.Form();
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
    EXPECT_TRUE(u.Memo->isReadOnly());
    EXPECT_FALSE(u.Memo->isEnabled());
    EXPECT_EQ(u.Memo->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(u.Image1->pixmap().size(), QSize(150, 150));
    EXPECT_EQ(u.Image1->size(), QSize(106, 112));
}

TEST_F(TMainFormTest, AboutOpensModallyCentredOnTheMainWindowAndIsFreed) {
    bool seen = false;
    WithModal([&] { U->actAbout->trigger(); },
              [&](QWidget* w) {
                  seen = true;
                  EXPECT_EQ(w, AboutForm);
                  EXPECT_TRUE(w->isModal());
                  EXPECT_LE((w->frameGeometry().center() - Form->frameGeometry().center()).manhattanLength(),
                            4);
                  w->close();
              });
    EXPECT_TRUE(seen);
    EXPECT_EQ(AboutForm, nullptr);
}

TEST(TEntryOptions, OnlyTheSimulateOptionIsRead) {
    struct TCase {
        std::vector<std::string> Args;
        bool Ok, Simulate, Help;
        std::string Faults;
    };
    const TCase cases[] = {
        {{}, true, false, false, ""},
        {{"--simulate"}, true, true, false, ""},
        {{"--simulate=refuse@2,latency=5"}, true, true, false, "refuse@2,latency=5"},
        {{"--help"}, true, false, true, ""},
        {{"--bogus"}, false, false, false, ""},
        {{"file.lx751"}, false, false, false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.empty() ? std::string("(none)") : c.Args.front());
        std::string error;
        const std::optional<TLX751Options> o = ParseLX751Options(c.Args, error);
        ASSERT_EQ(o.has_value(), c.Ok);
        if (!c.Ok) {
            EXPECT_NE(error.find(c.Args.front()), std::string::npos);
            continue;
        }
        EXPECT_EQ(o->Simulate, c.Simulate);
        EXPECT_EQ(o->Help, c.Help);
        EXPECT_EQ(o->Faults, c.Faults);
    }
}

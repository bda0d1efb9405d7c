// The window in English: every window and dialogue, opened in English, shows no Dutch text and no
// text without a translation; the catalogue keeps each text's placeholders and access key; the
// language follows the system or the user's choice.
#include "DimmerClaim.h"
#include "LampsDialog.h"
#include "Language.h"
#include "Nature.h"
#include "NatureDialog.h"
#include "UiTestSupport.h"
#include "frmAbout.h"
#include "frmManual.h"
#include "ui_NatureDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QXmlStreamReader>

#include <map>
#include <set>
#include <vector>

namespace {

// Texts compare without their access keys and a closing "...": a tool tip that Qt derives from an
// action's text drops both.
QString Plain(QString Text) {
    // "&&" stands for a literal ampersand, so it is parked as \x01 while the single access-key
    // ampersands are removed, then restored. For example "Save && &Close..." becomes "Save \x01
    // &Close...", then "Save \x01 Close...", and returns as "Save & Close".
    Text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    Text.remove(QLatin1Char('&'));
    Text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    Text = Text.trimmed();
    if (Text.endsWith(QStringLiteral("..."))) Text.chop(3);
    return Text.trimmed();
}

// A catalogue text as a pattern: its placeholders stand for anything.
QRegularExpression Pattern(const QString& Text) {
    QString re = QRegularExpression::escape(Plain(Text));
    re.replace(QRegularExpression(QStringLiteral("\\\\%(\\d|n)")), QStringLiteral(".*"));
    return QRegularExpression(QStringLiteral("^") + re + QStringLiteral("$"),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

// One catalogue entry. Translation stays empty until a translation element follows its source.
struct TMessage {
    QString Context, Source, Translation;
};

// The English catalogue as kept in the tree.
const std::vector<TMessage>& Catalogue() {
    // Built once, on the first call, and kept for the rest of the run. A file that cannot be
    // opened yields an empty list, which the catalogue test's size check reports.
    static const std::vector<TMessage> messages = [] {
        std::vector<TMessage> out;
        QFile file(QStringLiteral(LX751_TS_FILE));
        if (!file.open(QIODevice::ReadOnly)) return out;
        QXmlStreamReader xml(&file);
        QString context;
        // readNextStartElement stops at end elements too. The atEnd test keeps the loop going past
        // them until the document ends or an XML error aborts reading. The continue skips every
        // token that is not a start element.
        while (xml.readNextStartElement() || !xml.atEnd()) {
            if (!xml.isStartElement()) continue;
            // Each name element sets the context for the sources read after it.
            if (xml.name() == QLatin1String("name")) context = xml.readElementText();
            if (xml.name() == QLatin1String("source")) out.push_back({context, xml.readElementText(), {}});
            // A translation with no source before it is dropped rather than attached to nothing.
            if (xml.name() == QLatin1String("translation") && !out.empty())
                out.back().Translation = xml.readElementText();
        }
        return out;
    }();
    return messages;
}

// Compiled once from the catalogue and shared by every Fault call.
struct TJudge {
    std::vector<QRegularExpression> English; // every translation
    std::vector<QRegularExpression> Dutch;   // every source text that English words differently
    TJudge() {
        for (const TMessage& m : Catalogue()) {
            English.push_back(Pattern(m.Translation));
            // A source that reads the same as its translation, ignoring access keys and "...", is
            // not treated as Dutch. Otherwise a correct English text equal to it would be flagged.
            if (Plain(m.Source) != Plain(m.Translation)) Dutch.push_back(Pattern(m.Source));
        }
    }
    static bool Any(const std::vector<QRegularExpression>& Patterns, const QString& Text) {
        for (const QRegularExpression& p : Patterns)
            if (p.match(Text).hasMatch()) return true;
        return false;
    }
    // What is wrong with a shown text: "Dutch", "untranslated" or nothing. A text joined of parts
    // ("sunrise 08:12, sunset 17:40; moon 40% lit", a question above its detail) is judged part by
    // part.
    QString Fault(const QString& Shown) const {
        // Texts with no letter at all pass, and so do empty ones. Many empty tool tips reach this
        // check.
        const QString text = Plain(Shown);
        if (!text.contains(QRegularExpression(QStringLiteral("\\p{L}"))) || text == QLatin1String("III"))
            return {}; // numbers, times, the menu button's bars
        // Dutch is tested first, so a text matching both a Dutch source and an English translation
        // counts as Dutch.
        if (Any(Dutch, text)) return QStringLiteral("Dutch");
        if (Any(English, text)) return {};
        // The whole text is tried against the catalogue before it is split. Only the first
        // separator it contains, in the order newline, "; ", ", ", is used, and each part recurses
        // with the same rule. For example "sunrise 08:12, sunset 17:40; moon 40% lit" splits on ";
        // " first, and its first part then splits on ", ".
        for (const QString& separator : {QStringLiteral("\n"), QStringLiteral("; "), QStringLiteral(", ")}) {
            if (!text.contains(separator)) continue;
            QString fault;
            // Once one part has a fault, the remaining parts are not judged; that first fault is
            // the answer.
            for (const QString& part : text.split(separator))
                if (fault.isEmpty()) fault = Fault(part);
            return fault;
        }
        return QStringLiteral("untranslated");
    }
};

// A shown text with a label of where it appears, used only to make fault lines readable.
struct TShown {
    QString Where, Text;
};

// Declared ahead because AddAction and AddMenu call each other for submenus.
void AddMenu(const QString& Where, QMenu* Menu, std::vector<TShown>& Out);

void AddAction(const QString& Where, QAction* A, std::vector<TShown>& Out) {
    if (A->isSeparator()) return;
    Out.push_back({Where + QStringLiteral(" action"), A->text()});
    // Skips a tip that only repeats the action's text, so the same words are not judged twice.
    if (Plain(A->toolTip()) != Plain(A->text()))
        Out.push_back({Where + QStringLiteral(" tip"), A->toolTip()});
    // A submenu's label extends the path, as in "MainMenu > File".
    if (A->menu() != nullptr) AddMenu(Where + QStringLiteral(" > ") + Plain(A->text()), A->menu(), Out);
}

void AddMenu(const QString& Where, QMenu* Menu, std::vector<TShown>& Out) {
    // The title is recorded before the language check, so the language menu's own title is still
    // judged while its items are not.
    Out.push_back({Where, Menu->title()});
    // The language items name each language in its own words, always.
    if (Menu->objectName() == QLatin1String("LanguageMenu")) return;
    for (QAction* a : Menu->actions())
        AddAction(Where, a, Out);
}

// Every text a person can see in `Window` and the menus it holds.
std::vector<TShown> ShownTexts(QWidget* Window) {
    std::vector<TShown> out;
    // findChildren searches all descendants. Prepending the window adds its own title and tip.
    QList<QWidget*> widgets = Window->findChildren<QWidget*>();
    widgets.prepend(Window);
    for (QWidget* w : widgets) {
        // Widgets without an object name are labelled by their class name.
        const QString where =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        // Menus are windows too, but AddMenu records their titles. The "[*]" marker is removed
        // because Qt shows it only when the window is modified.
        if (w->isWindow() && qobject_cast<QMenu*>(w) == nullptr)
            out.push_back(
                {where + QStringLiteral(" title"), QString(w->windowTitle()).remove(QStringLiteral("[*]"))});
        out.push_back({where + QStringLiteral(" tip"), w->toolTip()});
        if (auto* l = qobject_cast<QLabel*>(w)) out.push_back({where, l->text()});
        if (auto* b = qobject_cast<QAbstractButton*>(w)) out.push_back({where, b->text()});
        if (auto* g = qobject_cast<QGroupBox*>(w)) out.push_back({where, g->title()});
        if (auto* e = qobject_cast<QLineEdit*>(w))
            out.push_back({where + QStringLiteral(" placeholder"), e->placeholderText()});
        if (auto* e = qobject_cast<QPlainTextEdit*>(w)) out.push_back({where, e->toPlainText()});
        if (auto* s = qobject_cast<QStatusBar*>(w)) out.push_back({where, s->currentMessage()});
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                out.push_back({where + QStringLiteral(" item"), c->itemText(i)});
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                out.push_back({where + QStringLiteral(" tab"), t->tabText(i)});
        // Covers the column headers of every item view that has a model.
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v != nullptr && v->model() != nullptr)
            for (int i = 0; i < v->model()->columnCount(); ++i)
                out.push_back({where + QStringLiteral(" header"),
                               v->model()->headerData(i, Qt::Horizontal).toString()});
        if (auto* list = qobject_cast<QListWidget*>(w)) // the names are the user's; their tips are ours
            for (int i = 0; i < list->count(); ++i)
                out.push_back({where + QStringLiteral(" item tip"), list->item(i)->toolTip()});
        if (auto* chart = qobject_cast<QChartView*>(w)) {
            out.push_back({where + QStringLiteral(" chart title"), chart->chart()->title()});
            for (QAbstractAxis* axis : chart->chart()->axes())
                out.push_back({where + QStringLiteral(" axis"), axis->titleText()});
            for (QLegendMarker* m : chart->chart()->legend()->markers())
                if (m->isVisible()) out.push_back({where + QStringLiteral(" legend"), m->label()});
        }
        if (auto* m = qobject_cast<QMenu*>(w)) {
            AddMenu(where, m, out);
            // AddMenu has already walked this menu's actions, so the generic action walk below is
            // skipped.
            continue;
        }
        for (QAction* a : w->actions())
            AddAction(where, a, out);
    }
    return out;
}

// Each texts' fault, with where it shows.
QStringList Faults(const std::vector<TShown>& Shown) {
    // Built on the first call, which also loads the catalogue.
    static const TJudge judge;
    QStringList faults;
    for (const TShown& s : Shown)
        if (const QString fault = judge.Fault(s.Text); !fault.isEmpty())
            faults << QStringLiteral("%1 [%2]: %3").arg(fault, s.Where, s.Text);
    faults.removeDuplicates();
    return faults;
}

// Access keys that two texts of one scope share, each clash as "Text1 / Text2".
QStringList SharedAccessKeys(const QList<QString>& Texts) {
    // std::map keeps the keys sorted, so clashes come out in key order.
    std::map<QChar, QStringList> keys;
    for (const QString& t : Texts) {
        const qsizetype at =
            QString(t).replace(QStringLiteral("&&"), QStringLiteral("__")).indexOf(QLatin1Char('&'));
        // A trailing "&" gives no key. Keys are lower-cased, so "&File" and "&format" clash on "f"
        // and yield "&File / &format".
        if (at >= 0 && at + 1 < t.size()) keys[t.at(at + 1).toLower()] << t;
    }
    QStringList shared;
    for (const auto& [key, texts] : keys)
        if (texts.size() > 1) shared << texts.join(QStringLiteral(" / "));
    return shared;
}

// The access keys that clash in `Window`: among what Alt reaches in the window itself (buttons,
// labels with a buddy, checkable group boxes, the menu bar's titles) and within each of its menus.
QStringList AccessKeyClashes(const QString& Name, QWidget* Window) {
    QStringList texts;
    // isVisibleTo also covers windows that are never shown, as in AccessKeyClashesOfEveryWindow.
    // Controls hidden inside the window are still left out.
    for (QAbstractButton* b : Window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(Window)) texts << b->text();
    for (QLabel* l : Window->findChildren<QLabel*>())
        if (l->buddy() != nullptr && l->isVisibleTo(Window)) texts << l->text();
    for (QGroupBox* g : Window->findChildren<QGroupBox*>())
        if (g->isCheckable() && g->isVisibleTo(Window)) texts << g->title();
    for (QMenuBar* bar : Window->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions())
            if (a->isVisible()) texts << a->text();
    QStringList clashes;
    for (const QString& c : SharedAccessKeys(texts))
        clashes << Name + QStringLiteral(": ") + c;
    // Each menu is its own scope, because its keys only work while it is open.
    for (QMenu* m : Window->findChildren<QMenu*>()) {
        QStringList items;
        for (QAction* a : m->actions())
            if (!a->isSeparator()) items << a->text();
        // A popup menu has no title, so its object name labels it.
        const QString where = m->title().isEmpty() ? m->objectName() : m->title();
        for (const QString& c : SharedAccessKeys(items))
            clashes << Name + QStringLiteral(" > ") + where + QStringLiteral(": ") + c;
    }
    return clashes;
}

class TEnglishTest : public TMainFormTest {
  protected:
    // The language is applied before the base fixture builds the form, so the form is created in
    // English.
    void SetUp() override {
        ApplyLanguage(TLanguage::English);
        TMainFormTest::SetUp();
    }
    void TearDown() override {
        TMainFormTest::TearDown();
        // Dutch is restored only after the base teardown, so the other tests again see Dutch.
        ApplyLanguage(TLanguage::Dutch);
    }
};

} // namespace

TEST(TCatalogue, EachTranslationKeepsItsPlaceholdersAndItsAccessKey) {
    // Guards against a missing or empty catalogue, for which every check below would pass
    // vacuously.
    ASSERT_GT(Catalogue().size(), 100u) << LX751_TS_FILE;
    const QRegularExpression placeholder(QStringLiteral("%(\\d|n)"));
    // Placeholders are compared as multisets, so a translation may reorder "%1" and "%2" but must
    // keep each one as often as the source.
    auto placeholders = [&](const QString& Text) {
        std::multiset<QString> found;
        for (const auto& m : placeholder.globalMatch(Text))
            found.insert(m.captured());
        return found;
    };
    // Counts the single ampersands, each an access key, after removing literal "&&".
    auto keys = [](const QString& Text) {
        return QString(Text).remove(QStringLiteral("&&")).count(QLatin1Char('&'));
    };
    for (const TMessage& m : Catalogue()) {
        SCOPED_TRACE((m.Context + QStringLiteral(": ") + m.Source).toStdString());
        EXPECT_FALSE(m.Translation.isEmpty());
        EXPECT_EQ(placeholders(m.Translation), placeholders(m.Source));
        EXPECT_EQ(keys(m.Translation), keys(m.Source));
        EXPECT_EQ(m.Translation.count(QLatin1Char('\n')), m.Source.count(QLatin1Char('\n')));
    }
}

// Only the first entry of the list decides. "en" or any "en-" form gives English, and anything
// else, including "C" and an empty list, gives Dutch. "de-DE, en-US" therefore stays Dutch.
TEST(TLanguageChoice, TheSystemsFirstLanguageDecides) {
    const struct {
        QStringList UiLanguages;
        TLanguage Expected;
    } cases[] = {
        {{"en-US", "en"}, TLanguage::English},
        {{"en-GB"}, TLanguage::English},
        {{"en"}, TLanguage::English},
        {{"nl-NL"}, TLanguage::Dutch},
        {{"nl-BE", "en"}, TLanguage::Dutch},
        {{"de-DE", "en-US"}, TLanguage::Dutch},
        {{"C"}, TLanguage::Dutch},
        {{}, TLanguage::Dutch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.UiLanguages.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(SystemLanguage(c.UiLanguages), c.Expected);
    }
}

TEST_F(TMainFormTest, TheLanguageMenuRemembersTheChoiceForTheNextStart) {
    QMenu* menu = Form->findChild<QMenu*>(QStringLiteral("LanguageMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "&Taal");
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "Nederlands");
    EXPECT_EQ(items[1]->text(), "English");
    EXPECT_TRUE(items[0]->isChecked()); // the window speaks Dutch
    // The fixture starts from cleared settings, so no language is remembered yet.
    EXPECT_FALSE(RememberedLanguage().has_value());

    items[1]->trigger();
    EXPECT_EQ(RememberedLanguage(), TLanguage::English);
    // The choice is stored under "Language" as "en".
    EXPECT_EQ(QSettings().value("Language").toString(), "en");
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_EQ(LX751Dialogs::TakeMessages(),
              QStringList{"The window will be in English from the next start."});
    EXPECT_EQ(StartLanguage(), TLanguage::English);
    // The new choice takes effect only when the program next starts; the running window keeps
    // Dutch.
    EXPECT_EQ(AppliedLanguage(), TLanguage::Dutch); // at the next start

    // Back to the language the window speaks: nothing to announce.
    items[0]->trigger();
    EXPECT_EQ(RememberedLanguage(), TLanguage::Dutch);
    EXPECT_TRUE(LX751Dialogs::TakeMessages().isEmpty());
}

TEST_F(TEnglishTest, NoWindowShowsDutchOrUntranslatedText) {
    // Both the application's translation and Qt's own translation must be active, or Qt's dialogue
    // buttons would still be Dutch.
    ASSERT_EQ(QLocale().language(), QLocale::English);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel"); // Qt's own texts
    EXPECT_EQ(ShownTitle(Form.get()), "LX751 Light Program Generator");
    const struct {
        const char* Name;
        std::function<std::vector<TShown>()> Open;
    } windows[] = {
        {"main window", [&] { return ShownTexts(Form.get()); }},
        {"step table",
         [&] {
             U->actShowTable->trigger();
             return ShownTexts(Form.get());
         }},
        {"too complex",
         [&] {
             U->teStartEvening->setTime(QTime(19, 4));
             U->actShowProgram->trigger();
             // The notice must show, so that its text is among those judged.
             EXPECT_FALSE(U->lbPlayNotice->text().isEmpty());
             std::vector<TShown> out = ShownTexts(Form.get());
             QCoreApplication::processEvents(); // the box comes after the chart
             const QStringList messages = LX751Dialogs::TakeMessages();
             // Exactly one message box is expected, and its text is judged with the window's
             // texts.
             EXPECT_EQ(messages.size(), 1);
             for (const QString& m : messages)
                 out.push_back({QStringLiteral("message"), m});
             return out;
         }},
        {"a schema with calendar settings",
         [&] {
             // Set in "Natuur...": the sun of Amsterdam, the moon on lamp 5, an acclimation.
             WithModal([&] { Named<QPushButton>("btnNature")->click(); },
                       [&](QWidget* Modal) {
                           auto* dialog = qobject_cast<TNatureDialog*>(Modal);
                           ASSERT_NE(dialog, nullptr);
                           Ui::TNatureDialog& d = dialog->Form();
                           d.gbSun->setChecked(true);
                           d.cbPlace->setCurrentText(QStringLiteral("Amsterdam"));
                           d.nbShift->setValue(0);
                           d.gbMoon->setChecked(true);
                           d.nbMoonLamp->setValue(5);
                           d.nbMoonMaximum->setValue(10);
                           d.gbAcclimation->setChecked(true);
                           d.deAcclimationStart->setDate(QDate(2100, 1, 1));
                           d.nbAcclimationDays->setValue(28);
                           d.nbAcclimationPercent->setValue(50);
                           dialog->accept();
                       });
             // Checks that accepting the dialogue stored the settings on the first schema before
             // the program is drawn.
             const TNatureSettings& n = Schemas().LightSchema(0)->Nature();
             EXPECT_EQ(n.Sun, (TSunSetting{52373100, 4891300, 0}));
             EXPECT_EQ(n.Moon, (TMoonSetting{5, 10}));
             EXPECT_EQ(n.Acclimation, (TAcclimationSetting{TDate{2100, 1, 1}, 28, 50}));
             U->actShowProgram->trigger();
             return ShownTexts(Form.get());
         }},
        {"dimmer connected, program sent",
         [&] {
             Plug();
             U->actSendProgram->trigger();
             WaitFor([&] { return !SendSummary()->text().isEmpty() && U->actSendProgram->isEnabled(); });
             return ShownTexts(Form.get());
         }},
        {"dimmer taken by another program, program not sent",
         [&] {
             // Taken and clicked with no event in between: the window still offers the send.
             EXPECT_TRUE(WaitFor([&] { return U->actSendProgram->isEnabled(); }));
             TDimmerClaim other;
             EXPECT_TRUE(other.Take(TSimulatedController::DIMMERPATH));
             U->actSendProgram->trigger();
             EXPECT_EQ(SendSummary()->text(), "Not sent: the LX751 is in use by another program.");
             std::vector<TShown> out = ShownTexts(Form.get());
             // The claim is released after the texts are collected, so the entries and teardown
             // that follow find the dimmer free.
             other.Release();
             return out;
         }},
        {"popup menu", [&] { return ShownTexts(Named("MainPopupMenu")); }},
        {"messages",
         [&] {
             // Moving the first peak to 10 or 11, whichever differs from its value, always changes
             // the schema. Opening a file and closing then both ask about the changes.
             U->nbPeakL1->setValue(U->nbPeakL1->value() == 10 ? 11 : 10);
             U->actFileOpen->trigger();
             // The main form is closed here, so every entry after this one builds its own window.
             Form->close();
             std::vector<TShown> out;
             for (const QString& m : LX751Dialogs::TakeMessages())
                 out.push_back({QStringLiteral("message"), m});
             EXPECT_EQ(out.size(), 2u); // the questions before open and close
             return out;
         }},
        {"manual control",
         [&] {
             TManualForm manual;
             manual.ShowFailure();
             return ShownTexts(&manual);
         }},
        {"about",
         [&] {
             TAboutForm about;
             return ShownTexts(&about);
         }},
        {"nature",
         [&] {
             TNatureDialog nature(TNatureSettings{}, QDate(2100, 1, 1));
             return ShownTexts(&nature);
         }},
    };
    // The entries run in the listed order on one form, and nothing resets it between them. Each
    // starts from the state the previous one left.
    for (const auto& w : windows) {
        SCOPED_TRACE(w.Name);
        const std::vector<TShown> shown = w.Open();
        // A window that yields no texts at all would pass the fault check trivially, hence this
        // guard.
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(Faults(shown), QStringList());
    }
}

// A date reads as its readers write it: 17/12/2026 in English, 17-12-2026 in Dutch.
TEST_F(TEnglishTest, TheDayShowsDayMonthYearWithSlashes) {
    // Run under TEnglishTest, so the English date format applies.
    Named<QDateEdit>("deDay")->setDate(QDate(2026, 12, 17));
    EXPECT_EQ(Named<QDateEdit>("deDay")->text(), QStringLiteral("17/12/2026"));
}

// Run under the plain fixture, which uses Dutch.
TEST_F(TMainFormTest, TheDutchDayShowsDayMonthYearWithDashes) {
    Named<QDateEdit>("deDay")->setDate(QDate(2026, 12, 17));
    EXPECT_EQ(Named<QDateEdit>("deDay")->text(), QStringLiteral("17-12-2026"));
}

namespace {

// Every window with access keys, in the language the test runs in.
QStringList AccessKeyClashesOfEveryWindow(QWidget* Main) {
    // The dialogues are built with default settings and never shown; AccessKeyClashes works on
    // them through isVisibleTo.
    TNatureDialog nature(TNatureSettings{}, QDate(2100, 1, 1));
    TLampsDialog lamps(TLampSettings{});
    TManualForm manual;
    TAboutForm about;
    return AccessKeyClashes(QStringLiteral("main window"), Main) +
           AccessKeyClashes(QStringLiteral("nature"), &nature) +
           AccessKeyClashes(QStringLiteral("lamps"), &lamps) +
           AccessKeyClashes(QStringLiteral("manual control"), &manual) +
           AccessKeyClashes(QStringLiteral("about"), &about);
}

} // namespace

// The same check runs once in Dutch here and once in English below, since each catalogue places
// its own access keys.
TEST_F(TMainFormTest, AccessKeysAreUniqueInEachWindowAndMenu) {
    EXPECT_EQ(AccessKeyClashesOfEveryWindow(Form.get()), QStringList());
}

TEST_F(TEnglishTest, AccessKeysAreUniqueInEachWindowAndMenu) {
    EXPECT_EQ(AccessKeyClashesOfEveryWindow(Form.get()), QStringList());
}

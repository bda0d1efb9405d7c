// The guide window: F1 or "Handleiding" opens it, once, in the window's language, with its
// pictures loaded, its headings as link targets and its pictures no wider than the window.
#include "UiTestSupport.h"

#include "frmGuide.h"

#include <QAbstractTextDocumentLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace {

struct TGuideContents {
    QStringList Headings;
    QStringList Targets; // the anchor names of the text
    QStringList Links;   // the links inside the guide ("#...")
    QList<int> LinkPositions;
    QList<QTextImageFormat> Images;
};

TGuideContents Contents(const QTextDocument& Document) {
    TGuideContents c;
    for (QTextBlock block = Document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0) c.Headings << block.text();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            c.Targets << f.anchorNames();
            if (f.anchorHref().startsWith(u'#')) {
                c.Links << f.anchorHref().mid(1);
                c.LinkPositions << it.fragment().position();
            }
            if (f.isImageFormat()) c.Images << f.toImageFormat();
        }
    }
    return c;
}

int GuideWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<TGuideForm*>(w) != nullptr && w->isVisible() ? 1 : 0;
    return n;
}

// The window's language for one test.
class TLanguage {
  public:
    explicit TLanguage(QLocale::Language Language) { QLocale::setDefault(QLocale(Language)); }
    ~TLanguage() { QLocale::setDefault(fBefore); }
    TLanguage(const TLanguage&) = delete;
    TLanguage& operator=(const TLanguage&) = delete;

  private:
    QLocale fBefore;
};

class TGuideTest : public TMainFormTest {
  protected:
    QAction* MenuAction() const {
        for (QAction* a : Named("MainPopupMenu")->actions())
            if (a->objectName() == "actGuide") return a;
        return nullptr;
    }
};

} // namespace

TEST_F(TGuideTest, F1InATimeBoxOpensTheGuideOnce) {
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    auto* edit = U->teStartDay->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() / 2, edit->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), U->teStartDay);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);

    TGuideForm* guide = TGuideForm::OpenGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(ShownTitle(guide), "Handleiding");
    EXPECT_TRUE(guide->Browser()->source().toString().endsWith("/nl.md"));
    EXPECT_TRUE(Contents(*guide->Browser()->document()).Headings.contains("Een schema samenstellen"));
    // Nothing of the press reached the box.
    EXPECT_EQ(U->teStartDay->time(), QTime(8, 0));

    // Back in the main window, F1 again: the same window, no second one.
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    U->teStartDay->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(TGuideForm::OpenGuide(), guide);
    EXPECT_EQ(GuideWindows(), 1);
}

TEST_F(TGuideTest, MenuEntryOpensTheGuideInTheWindowsLanguage) {
    struct TCase {
        const char* Name;
        QLocale::Language Language;
        const char* File;
        const char* Heading;
        const char* Picture;
    };
    const TCase cases[] = {
        {"Dutch", QLocale::Dutch, "/nl.md", "Een schema samenstellen", "screenshot-day.png"},
        {"English", QLocale::English, "/en.md", "Composing a schedule", "screenshot-day-en.png"},
    };
    QAction* action = MenuAction();
    ASSERT_NE(action, nullptr);
    const QList<QAction*> menu = Named("MainPopupMenu")->actions();
    EXPECT_EQ(menu.indexOf(action) + 1, menu.indexOf(U->actAbout)); // just before "Over..."
    EXPECT_EQ(action->shortcut(), QKeySequence(QKeySequence::HelpContents));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLanguage language(c.Language);
        Named("MainPopupMenu")->popup(Form->mapToGlobal(QPoint(0, 0)));
        action->trigger();
        Named("MainPopupMenu")->hide();
        TGuideForm* guide = TGuideForm::OpenGuide();
        ASSERT_NE(guide, nullptr);
        TGuideBrowser* browser = guide->Browser();
        EXPECT_TRUE(browser->source().toString().endsWith(c.File));
        const TGuideContents contents = Contents(*browser->document());
        EXPECT_TRUE(contents.Headings.contains(c.Heading)) << contents.Headings.join(" | ").toStdString();

        // Every picture is there, the day's picture among them.
        ASSERT_GE(contents.Images.size(), 2);
        bool day = false;
        for (const QTextImageFormat& image : contents.Images) {
            SCOPED_TRACE(image.name().toStdString());
            const QVariant picture =
                browser->document()->resource(QTextDocument::ImageResource, QUrl(image.name()));
            EXPECT_FALSE(picture.value<QImage>().isNull());
            day = day || image.name().endsWith(QString::fromLatin1("/") + c.Picture);
        }
        EXPECT_TRUE(day);

        // Every heading is a target, and every link inside the guide leads to one.
        for (const QString& heading : contents.Headings)
            EXPECT_TRUE(contents.Targets.contains(TGuideBrowser::AnchorName(heading)))
                << heading.toStdString();
        EXPECT_GE(contents.Links.size(), 5);
        for (const QString& link : contents.Links)
            EXPECT_TRUE(contents.Targets.contains(link)) << link.toStdString();
        // A click on the last entry of the contents moves the view down to its heading, and
        // leaves the guide as it was.
        const int entry =
            static_cast<int>(contents.Links.indexOf(TGuideBrowser::AnchorName(contents.Headings.last())));
        ASSERT_GE(entry, 0);
        QTextCursor at(browser->document());
        at.setPosition(contents.LinkPositions[entry] + 1);
        browser->setTextCursor(at);
        browser->ensureCursorVisible();
        const int before = browser->verticalScrollBar()->value();
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(at).center());
        EXPECT_GT(browser->verticalScrollBar()->value(), before + 1000);
        EXPECT_EQ(Contents(*browser->document()).Targets, contents.Targets);
    }
    // One window throughout, now in English or Dutch as asked.
    EXPECT_EQ(GuideWindows(), 1);
}

TEST_F(TGuideTest, PicturesFitTheWindowWidth) {
    TGuideForm* guide = TGuideForm::ShowGuide(Form.get());
    guide->resize(500, 600);
    QCoreApplication::processEvents();
    TGuideBrowser* browser = guide->Browser();
    const TGuideContents narrow = Contents(*browser->document());
    ASSERT_FALSE(narrow.Images.isEmpty());
    for (const QTextImageFormat& image : narrow.Images) {
        EXPECT_GT(image.width(), 100);
        EXPECT_LE(image.width(), browser->viewport()->width());
        // In proportion: the screenshots are 1366 x 768.
        EXPECT_NEAR(image.height() / image.width(), 768.0 / 1366.0, 0.01);
    }
    // Wider than the pictures: their own size.
    guide->resize(1600, 700);
    QCoreApplication::processEvents();
    for (const QTextImageFormat& image : Contents(*browser->document()).Images)
        EXPECT_FALSE(image.hasProperty(QTextFormat::ImageWidth));
}

TEST_F(TGuideTest, EscapeClosesAndTheNextOneOpensAsLeft) {
    TGuideForm* guide = TGuideForm::ShowGuide(Form.get());
    guide->resize(640, 500);
    ASSERT_TRUE(QTest::qWaitForWindowActive(guide));
    QTest::keyClick(guide->Browser(), Qt::Key_Escape);
    EXPECT_FALSE(guide->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TGuideForm::OpenGuide(), nullptr);
    EXPECT_EQ(TGuideForm::ShowGuide(Form.get())->size(), QSize(640, 500));
}

TEST(TGuideAlone, HeadingTargetsAreNamedAsTheLinksNameThem) {
    const struct {
        const char* Heading;
        const char* Target;
    } cases[] = {
        {"Een schema samenstellen", "een-schema-samenstellen"},
        {"Schema's en hun velden", "schemas-en-hun-velden"},
        {"Natuur: zon, maan en gewenning", "natuur-zon-maan-en-gewenning"},
        {"Eigen coördinaten", "eigen-coördinaten"},
        {"lx751ctl nightly", "lx751ctl-nightly"},
        {"Best fit (as designed / best fit)", "best-fit-as-designed--best-fit"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TGuideBrowser::AnchorName(QString::fromUtf8(c.Heading)), QString::fromUtf8(c.Target));
}

// The whole text shows at the first open, whatever the window's size: each section's first
// paragraph is laid out, within the part the browser scrolls over, and the view at the end of the
// guide shows text, not only headings. The view's pictures fill their place (no black bands).
TEST_F(TGuideTest, EverySectionReadsAtFirstOpen) {
    const QSize sizes[] = {{900, 700}, {640, 480}, {1400, 1000}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        QSettings().remove(QString()); // no remembered place: the guide opens at its own size
        TGuideForm* guide = TGuideForm::ShowGuide(Form.get());
        guide->resize(size);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(guide));
        TGuideBrowser* browser = guide->Browser();
        QTextDocument* document = browser->document();
        const int range = browser->verticalScrollBar()->maximum() + browser->viewport()->height();
        QTextBlock last;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            if (block.blockFormat().headingLevel() != 2) continue;
            const QTextBlock paragraph = block.next();
            ASSERT_TRUE(paragraph.isValid());
            SCOPED_TRACE(block.text().toStdString());
            ASSERT_GT(paragraph.layout()->lineCount(), 0);
            const QRectF at = document->documentLayout()->blockBoundingRect(paragraph);
            EXPECT_GT(at.height(), 0);
            EXPECT_LE(at.bottom(), range);
            last = paragraph;
        }
        ASSERT_TRUE(last.isValid());
        // The last section's text at the top of the view: dark pixels in its upper half.
        const QRectF at = document->documentLayout()->blockBoundingRect(last);
        browser->verticalScrollBar()->setValue(static_cast<int>(at.top()));
        const QImage shown = browser->viewport()->grab().toImage();
        int dark = 0;
        for (int y = 0; y < shown.height() / 2; ++y)
            for (int x = 0; x < shown.width(); ++x)
                dark += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(dark, 200);
        guide->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

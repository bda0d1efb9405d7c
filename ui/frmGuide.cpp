#include "frmGuide.h"

#include "Settings.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

// The guide's resources sit in a static library, so they are registered by hand before first use.
static void InitGuideResources() {
    Q_INIT_RESOURCE(guide);
}

namespace {

// The one guide window of the program.
QPointer<TGuideForm> Guide;

} // namespace

TGuideBrowser::TGuideBrowser(QWidget* Parent) : QTextBrowser(Parent) {
    setOpenExternalLinks(true);
    // The guide is read, never edited: its own changes (targets, image sizes) need no history.
    document()->setUndoRedoEnabled(false);
}

QString TGuideBrowser::AnchorName(const QString& Heading) {
    QString name;
    for (const QChar c : Heading.toLower()) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            name += c;
        else if (c == u' ')
            name += u'-';
    }
    return name;
}

void TGuideBrowser::Prepare() {
    // Some room between the text and the window's edge, whatever the document's default.
    document()->setDocumentMargin(fontMetrics().averageCharWidth() * 2);
    // Markdown headings carry no target of their own: each gets the name the links use.
    FinishLayout();
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0 || block.length() <= 1) continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat target;
        target.setAnchor(true);
        target.setAnchorNames({AnchorName(block.text())});
        cursor.mergeCharFormat(target);
    }
    edit.endEditBlock();
    FitImages();
}

void TGuideBrowser::FinishLayout() {
    // The document lays itself out in steps, after loading and after every change of the view's
    // width. A change of the text made while those steps run leaves the blocks after it without
    // lines (headings alone were shown, until the next resize): the layout is finished first, so
    // the changes below are ordinary edits of a laid-out text.
    if (QAbstractTextDocumentLayout* layout = document()->documentLayout()) layout->documentSize();
}

void TGuideBrowser::FitImages() {
    // The screenshots are as wide as a laptop screen: shown smaller where the view is narrower.
    const int room = viewport()->width() - 2 * static_cast<int>(document()->documentMargin()) - 4;
    if (room <= 0) return;
    struct TImage {
        int Position;
        int Length;
        QTextImageFormat Format;
    };
    std::vector<TImage> images;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isImageFormat())
                images.push_back({f.position(), f.length(), f.charFormat().toImageFormat()});
        }
    FinishLayout();
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (TImage& image : images) {
        const QImage picture =
            document()->resource(QTextDocument::ImageResource, QUrl(image.Format.name())).value<QImage>();
        if (picture.isNull()) continue;
        QTextImageFormat format = image.Format;
        if (picture.width() > room) {
            format.setWidth(room);
            format.setHeight(static_cast<double>(picture.height()) * room / picture.width());
        } else {
            format.clearProperty(QTextFormat::ImageWidth);
            format.clearProperty(QTextFormat::ImageHeight);
        }
        if (format == image.Format) continue;
        QTextCursor cursor(document());
        cursor.setPosition(image.Position);
        cursor.setPosition(image.Position + image.Length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
    edit.endEditBlock();
}

void TGuideBrowser::doSetSource(const QUrl& Name, QTextDocument::ResourceType Type) {
    // A document changed after loading (as Prepare changes it) is loaded again at the next link,
    // even one into the same document: prepared again each time, before the view goes to the
    // link's target.
    QTextBrowser::doSetSource(Name, Type);
    Prepare();
    if (!Name.fragment().isEmpty()) scrollToAnchor(Name.fragment());
}

void TGuideBrowser::resizeEvent(QResizeEvent* Event) {
    QTextBrowser::resizeEvent(Event);
    FitImages();
}

TGuideForm::TGuideForm(QWidget* Parent) : QWidget(Parent, Qt::Window), fBrowser(new TGuideBrowser(this)) {
    InitGuideResources();
    setObjectName(QStringLiteral("frmGuide"));
    setWindowTitle(tr("Handleiding"));
    // Reading the guide must not keep the program running after its main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    fBrowser->setObjectName(QStringLiteral("tbGuide"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fBrowser);
    auto* escape = new QShortcut(QKeySequence::Cancel, this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    ShowLanguage();
}

TGuideForm::~TGuideForm() {
    // Closed or taken down with the main window: its place and size are kept for the next time.
    TLX751Settings().SetGuideGeometry(saveGeometry());
}

QUrl TGuideForm::GuideSource() {
    return QUrl(QLocale().language() == QLocale::English ? QStringLiteral("qrc:/guide/docs/guide/en.md")
                                                         : QStringLiteral("qrc:/guide/docs/guide/nl.md"));
}

void TGuideForm::ShowLanguage() {
    const QUrl source = GuideSource();
    if (fBrowser->source().adjusted(QUrl::RemoveFragment) == source) return;
    fBrowser->setSource(source, QTextDocument::MarkdownResource);
}

QAction* TGuideForm::CreateAction(QWidget* Window) {
    auto* action = new QAction(tr("&Handleiding"), Window);
    action->setObjectName(QStringLiteral("actGuide"));
    action->setShortcut(QKeySequence::HelpContents);
    connect(action, &QAction::triggered, Window, [Window] { ShowGuide(Window); });
    // On the window, so the key works wherever the focus is in it.
    Window->addAction(action);
    return action;
}

TGuideForm* TGuideForm::ShowGuide(QWidget* Owner) {
    if (Guide.isNull()) {
        Guide = new TGuideForm;
        Guide->setAttribute(Qt::WA_DeleteOnClose);
        if (Owner != nullptr) {
            Guide->setFont(Owner->font());
            // It goes with the window that opened it.
            TGuideForm* guide = Guide;
            connect(Owner, &QObject::destroyed, guide, [guide] { delete guide; });
        }
        Guide->PlaceOnScreen(Owner);
    }
    Guide->ShowLanguage();
    Guide->show();
    Guide->raise();
    Guide->activateWindow();
    return Guide;
}

TGuideForm* TGuideForm::OpenGuide() {
    return Guide;
}

void TGuideForm::PlaceOnScreen(QWidget* Owner) {
    if (restoreGeometry(TLX751Settings().GuideGeometry())) return;
    const QScreen* screen =
        Owner != nullptr && Owner->screen() != nullptr ? Owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // A comfortable page on a large screen; on a laptop most of its height.
    const QRect avail = screen->availableGeometry();
    const QSize size(std::min(900, avail.width() * 9 / 10), std::min(1000, avail.height() * 9 / 10));
    resize(size);
    move(avail.center() - QPoint(size.width() / 2, size.height() / 2));
}

void TGuideForm::changeEvent(QEvent* Event) {
    if (Event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("Handleiding"));
        ShowLanguage();
    }
    QWidget::changeEvent(Event);
}

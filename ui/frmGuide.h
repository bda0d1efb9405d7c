// The user guide inside the program: a window that shows the guide in the window's language, with
// its pictures, from the program's own resources.
#pragma once

#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

class QAction;
class QTextDocument;

// The guide's text: images never wider than the view, and every heading a link target named as
// the Markdown's links name it ("## Het schema" is "#het-schema").
class TGuideBrowser : public QTextBrowser {
    Q_OBJECT
  public:
    explicit TGuideBrowser(QWidget* Parent = nullptr);
    // The target name of a heading's text: lower case, letters, digits, '-' and '_' kept,
    // spaces as '-', the rest dropped.
    static QString AnchorName(const QString& Heading);
    // Sets the heading targets and fits the images to the view.
    void Prepare();

  protected:
    void doSetSource(const QUrl& Name, QTextDocument::ResourceType Type) override;
    void resizeEvent(QResizeEvent* Event) override;

  private:
    void FinishLayout();
    void FitImages();
};

class TGuideForm : public QWidget {
    Q_OBJECT
  public:
    // A top-level window of its own: it does not keep the program running once the main window
    // has closed.
    explicit TGuideForm(QWidget* Parent = nullptr);
    ~TGuideForm() override;

    // The guide in the language the window speaks now (English or Dutch).
    static QUrl GuideSource();
    // "Handleiding" (F1) for `Window`: an action on it that opens the guide, or raises the one
    // that is open.
    static QAction* CreateAction(QWidget* Window);
    // Opens the guide, or brings the open one to the front, in the window's language.
    static TGuideForm* ShowGuide(QWidget* Owner);
    // The open guide window; none when it is closed.
    static TGuideForm* OpenGuide();

    TGuideBrowser* Browser() const { return fBrowser; }

  protected:
    void changeEvent(QEvent* Event) override;

  private:
    void ShowLanguage();
    void PlaceOnScreen(QWidget* Owner);
    TGuideBrowser* fBrowser;
};

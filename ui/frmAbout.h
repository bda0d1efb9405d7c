// The about window: what the program is for, and its version.
#pragma once

#include <QDialog>
#include <QIcon>

#include <cstdint>
#include <memory>

namespace Ui {
class TAboutForm;
}

class TAboutForm : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutForm(QWidget* Owner = nullptr);
    ~TAboutForm() override;

    // The program's file version. Linux executables carry no version resource, so the numbers
    // are the build's project version (the Windows build carries the same in its resource).
    static void GetBuildInfo(uint16_t& V1, uint16_t& V2, uint16_t& V3, uint16_t& V4);
    static QString GetBuildInfoAsString();
    static QString FormatBuildInfo(uint16_t V1, uint16_t V2, uint16_t V3, uint16_t V4);

    Ui::TAboutForm& Form() { return *ui; }

  protected:
    void showEvent(QShowEvent* Event) override;

  private:
    void FormCreate();

    std::unique_ptr<Ui::TAboutForm> ui;
};

// Registers the logo and icon of the windows' library (idempotent).
void InitLX751Resources();

// The program's icon. Decoded once, and only when a window system asks for it: decoding the
// 256-pixel image took a tenth of the start-up's work.
QIcon LX751Icon();

// The about window while it is open.
extern TAboutForm* AboutForm;

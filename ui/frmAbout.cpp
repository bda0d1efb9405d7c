#include "frmAbout.h"

#include "Dialogs.h"
#include "ui_frmAbout.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPixmap>

TAboutForm* AboutForm = nullptr;

// The resources sit in a static library, so they are registered by hand before first use.
void InitLX751Resources() {
    Q_INIT_RESOURCE(lx751);
}

QIcon LX751Icon() {
    static const QIcon icon = [] {
        InitLX751Resources();
        // A window icon needs no more than 64 pixels; the desktop entry has the large ones. The
        // pixels are stored raw (convert icon.png -resize 64x64 -depth 8 RGBA:icon-64.rgba): an
        // image reader would load every image plug-in at start-up to find one for the format.
        constexpr int kSide = 64;
        QFile file(QStringLiteral(":/lx751/icon-64.rgba"));
        if (!file.open(QIODevice::ReadOnly)) return QIcon();
        const QByteArray pixels = file.readAll();
        if (pixels.size() != kSide * kSide * 4) return QIcon();
        const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), kSide, kSide, kSide * 4,
                           QImage::Format_RGBA8888);
        // The image only borrows the buffer: its own copy outlives it.
        return QIcon(QPixmap::fromImage(image.copy()));
    }();
    return icon;
}

TAboutForm::TAboutForm(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), ui(std::make_unique<Ui::TAboutForm>()) {
    InitLX751Resources();
    ui->setupUi(this);
    // The whole logo, scaled into its box: shown at its own size the box would cut it off.
    const qreal ratio = devicePixelRatioF();
    QPixmap logo = ui->Image1->pixmap().scaled(ui->Image1->size() * ratio, Qt::KeepAspectRatio,
                                               Qt::SmoothTransformation);
    logo.setDevicePixelRatio(ratio);
    ui->Image1->setPixmap(logo);
    // The designed size, or what the contents need where a larger font asks for more.
    setFixedSize(QSize(1129, 159).expandedTo(minimumSizeHint()));
    setModal(true);
    FormCreate();
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::FormCreate() {
    setWindowTitle(tr("%1 - Versie: %2").arg(windowTitle(), GetBuildInfoAsString()));
}

void TAboutForm::showEvent(QShowEvent* Event) {
    CentreOnOwner(this);
    QDialog::showEvent(Event);
}

void TAboutForm::GetBuildInfo(uint16_t& V1, uint16_t& V2, uint16_t& V3, uint16_t& V4) {
    V1 = LX751_VERSION_MAJOR;
    V2 = LX751_VERSION_MINOR;
    V3 = LX751_VERSION_PATCH;
    V4 = LX751_VERSION_TWEAK;
}

QString TAboutForm::GetBuildInfoAsString() {
    // Zeros stand when no version can be read.
    uint16_t v1 = 0, v2 = 0, v3 = 0, v4 = 0;
    GetBuildInfo(v1, v2, v3, v4);
    return FormatBuildInfo(v1, v2, v3, v4);
}

QString TAboutForm::FormatBuildInfo(uint16_t V1, uint16_t V2, uint16_t V3, uint16_t V4) {
    return QStringLiteral("%1.%2.%3.%4").arg(V1).arg(V2).arg(V3).arg(V4);
}

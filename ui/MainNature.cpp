// A living program in the window: "Natuur..." for the edited schema's calendar settings, the day
// ("Dag:") the chart, the table and the notice show, the send of today's program, and the nightly
// send of the day's program by the user's systemd timer.
#include "frmLX751Main.h"

#include "Controls.h"
#include "Dialogs.h"
#include "ErrorReport.h"
#include "ErrorText.h"
#include "ModeTypes.h"
#include "Nature.h"
#include "NatureDialog.h"
#include "ProgramFile.h"
#include "ui_frmLX751Main.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

const QString kNightly = QStringLiteral("Options/NightlyProgram");
const QString kNightlyTimer = QStringLiteral("lx751-nightly.timer");

TDate ToDate(const QDate& d) {
    return TDate{d.year(), d.month(), d.day()};
}

QString TimeOfDay(int32_t Minute) {
    return QString::fromStdString(MinuteText(Minute));
}

// "7:12": a length in hours and minutes.
QString Duration(int64_t Minutes) {
    return QStringLiteral("%1:%2").arg(Minutes / 60).arg(Minutes % 60, 2, 10, QLatin1Char('0'));
}

// What the settings made of the day, in a few words beside the date.
QString FactsText(const TSlotDayFacts& f) {
    QStringList parts;
    if (f.HasSun) {
        switch (f.SunDay) {
        case TSunDay::Normal:
            // On the keeper's own clock the place's sunrise says nothing; its day length does.
            if (f.Clock == TSunClock::Own)
                parts << TMainForm::tr("eigen klok, dag op de plek %1")
                             .arg(Duration(std::llround(f.PlaceDayLength)));
            else
                parts << TMainForm::tr("zon op %1, onder %2").arg(TimeOfDay(f.Sunrise), TimeOfDay(f.Sunset));
            break;
        case TSunDay::AlwaysUp:
            parts << TMainForm::tr("de zon gaat niet onder");
            break;
        case TSunDay::AlwaysDown:
            parts << TMainForm::tr("de zon komt niet op");
            break;
        case TSunDay::NoSunrise:
            parts << TMainForm::tr("geen zonsopkomst");
            break;
        case TSunDay::NoSunset:
            parts << TMainForm::tr("geen zonsondergang");
            break;
        }
    }
    if (f.ShortNight) parts << TMainForm::tr("korte nacht %1").arg(Duration(f.NightLength));
    if (f.HasMoon) parts << TMainForm::tr("maan %1 % verlicht").arg(std::lround(f.MoonFraction * 100));
    if (f.HasAcclimation && f.AcclimationPercent < 100)
        parts << TMainForm::tr("gewenning %1 %").arg(std::lround(f.AcclimationPercent));
    if (parts.isEmpty()) return {};
    QString text = parts.join(QStringLiteral("; "));
    text[0] = text[0].toUpper();
    return text;
}

// A small sun beside the name of a schema with calendar settings: drawn by the list beside the
// text, so the name itself (what is edited, sent and saved) stays exactly the name.
QIcon SunIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(230, 150, 0), 1.5));
    for (int k = 0; k < 8; ++k) {
        const double a = k * std::numbers::pi / 4;
        p.drawLine(QPointF(8 + 5 * std::cos(a), 8 + 5 * std::sin(a)),
                   QPointF(8 + 7.5 * std::cos(a), 8 + 7.5 * std::sin(a)));
    }
    p.setBrush(QColor(255, 190, 0));
    p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
    return QIcon(pixmap);
}

QIcon BlankIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

bool RunCommand(const QString& Program, const QStringList& Arguments, QString& Error) {
    QProcess process;
    process.start(Program, Arguments);
    if (!process.waitForStarted(10000)) {
        Error = TMainForm::tr("%1 kan niet worden gestart (%2)").arg(Program, process.errorString());
        return false;
    }
    if (!process.waitForFinished(30000)) {
        process.kill();
        Error = TMainForm::tr("%1 antwoordt niet").arg(Program);
        return false;
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return true;
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    Error =
        said.isEmpty() ? TMainForm::tr("%1 stopte met code %2").arg(Program).arg(process.exitCode()) : said;
    return false;
}

} // namespace

// What the calendar part of the window holds.
struct TMainForm::TNatureView : QObject {
    using QObject::QObject;
    QAction* Nature = nullptr;
    QAction* Nightly = nullptr;
    QPushButton* NatureButton = nullptr;
    QDateEdit* Day = nullptr;
    QLabel* Facts = nullptr;
    TCommandRunner Runner = RunCommand;
    TLightSettingsClass Shown; // the shown schema as the day plays it
    QDate SentDay;             // the day of the program last sent; invalid: the stored program
};

void TMainForm::SetupNature() {
    fNature = new TNatureView(this);
    fNature->Nature = new QAction(tr("&Natuur..."), this);
    fNature->Nature->setObjectName(QStringLiteral("actNature"));
    fNature->Nature->setToolTip(tr("Het schema de zon, de maan of een gewenning laten volgen"));
    connect(fNature->Nature, &QAction::triggered, this,
            [this] { Guarded(this, [this] { actNatureExecute(); }); });
    AddToPopupMenu(TPopupSection::Schema, fNature->Nature);
    // Beside the rate of change: a setting of the schema like the editor's.
    fNature->NatureButton = new QPushButton(ui->pnlEditor);
    fNature->NatureButton->setObjectName(QStringLiteral("btnNature"));
    fNature->NatureButton->setMinimumHeight(30);
    ui->layRate->insertWidget(ui->layRate->indexOf(ui->nbRateOfChange) + 1, fNature->NatureButton);
    BindButton(fNature->NatureButton, fNature->Nature);

    // "Dag:" above the chart: the shown day, today unless the user picks another.
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->setContentsMargins(17, 0, 9, 0);
    auto* label = new QLabel(tr("&Dag:"), ui->pnlSchema);
    fNature->Day = new QDateEdit(fNow().date(), ui->pnlSchema);
    fNature->Day->setObjectName(QStringLiteral("deDay"));
    fNature->Day->setDisplayFormat(DayFormat());
    fNature->Day->setCalendarPopup(true);
    fNature->Day->setDateRange(QDate(1000, 1, 1), QDate(9999, 12, 31));
    label->setBuddy(fNature->Day);
    auto* today = new QPushButton(tr("&Vandaag"), ui->pnlSchema);
    today->setObjectName(QStringLiteral("btnToday"));
    // Beside it, what the settings make of the day (the sunrise and sunset the chart shows).
    fNature->Facts = new TElideLabel(ui->pnlSchema);
    fNature->Facts->setObjectName(QStringLiteral("lbDayFacts"));
    row->addWidget(label);
    row->addWidget(fNature->Day);
    row->addWidget(today);
    row->addSpacing(12);
    row->addWidget(fNature->Facts, 1);
    ui->laySchema->insertLayout(ui->laySchema->indexOf(ui->lbPlayNotice), row);
    connect(fNature->Day, &QDateEdit::dateChanged, this, [this] { Guarded(this, [this] { DayChanged(); }); });
    connect(today, &QPushButton::clicked, this, [this] { fNature->Day->setDate(fNow().date()); });

    fNature->Nightly = new QAction(tr("Elke nacht het programma van de dag verzenden"), this);
    fNature->Nightly->setObjectName(QStringLiteral("actNightlyProgram"));
    fNature->Nightly->setCheckable(true);
    fNature->Nightly->setChecked(fSettings.Option(kNightly, false));
    // Only the user's choice starts or stops the timer; setting the check mark does not.
    connect(fNature->Nightly, &QAction::triggered, this,
            [this](bool On) { Guarded(this, [this, On] { NightlyTriggered(On); }); });
    AddToPopupMenu(TPopupSection::Options, fNature->Nightly);
}

QDateEdit* TMainForm::DayEdit() const {
    return fNature->Day;
}

QAction* TMainForm::NatureAction() const {
    return fNature->Nature;
}

QAction* TMainForm::NightlyAction() const {
    return fNature->Nightly;
}

void TMainForm::SetCommandRunner(TCommandRunner Runner) {
    fNature->Runner = std::move(Runner);
}

QString TMainForm::NightlyProgramPath() {
    // The nightly user service reads ~/.local/share/lx751/program.lx751. The application's data
    // folder would be ~/.local/share/lx751/lx751 (organisation and application are both "lx751",
    // and renaming them would move the remembered settings), so the path is built on the generic
    // data folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/lx751/program.lx751");
}

void TMainForm::actNatureExecute() {
    if (fEditedSchema < 0) return;
    Commit();
    TNatureDialog dialog(fDocument->Schemas().LightSchema(fEditedSchema)->Nature(), fNow().date(), this);
    dialog.setWindowTitle(
        tr("Natuur: %1")
            .arg(QString::fromStdString(fDocument->Schemas().LightSchema(fEditedSchema)->Name())));
    if (dialog.exec() != QDialog::Accepted) return;
    const TSchemaState before = State();
    fDocument->Schemas().LightSchema(fEditedSchema)->SetNature(dialog.Settings());
    Record(before, tr("Natuur"));
    RefreshSchemaListbox(fEditedSchema);
    UpdateUndoActions();
}

void TMainForm::DayChanged() {
    // The editor's values as they are, on the new day; nothing is committed.
    LiveRedraw();
}

TLightSettingsClass& TMainForm::ShownSchema(int32_t Schema, TLightSettingsClass& Version) {
    if (fNature == nullptr || Version.Nature().Empty()) {
        if (fNature != nullptr) fNature->Facts->clear();
        return Version;
    }
    // The whole program goes in, the version to show in its slot: the day of one slot depends
    // only on its own settings, but SchemasForDate is the one place that knows the rules.
    TLightSchemasClass program = fDocument->Schemas();
    *program.LightSchema(Schema) = Version;
    TDaySchemas day = SchemasForDate(program, ToDate(fNature->Day->date()));
    fNature->Shown = *day.Schemas.LightSchema(Schema);
    fNature->Shown.BuildModeInfo();
    fNature->Facts->setText(FactsText(day.Facts[static_cast<size_t>(Schema)]));
    return fNature->Shown;
}

TLightSchemasClass& TMainForm::ProgramToSend(TLightSchemasClass& Scratch) {
    fNature->SentDay = QDate();
    bool living = false;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i)
        living = living || !fDocument->Schemas().LightSchema(i)->Nature().Empty();
    if (!living) return fDocument->Schemas();
    // The dimmer plays one program every day: today's.
    fNature->SentDay = fNow().date();
    Scratch = SchemasForDate(fDocument->Schemas(), ToDate(fNature->SentDay)).Schemas;
    return Scratch;
}

QDate TMainForm::SentDay() const {
    return fNature->SentDay;
}

void TMainForm::MarkNatureSchemas() {
    bool any = false;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i)
        any = any || !fDocument->Schemas().LightSchema(i)->Nature().Empty();
    static const QIcon sun = SunIcon();
    static const QIcon blank = BlankIcon();
    for (int row = 0; row < ui->lbSchemas->count(); ++row) {
        const TNatureSettings& n = fDocument->Schemas().LightSchema(row)->Nature();
        QListWidgetItem* item = ui->lbSchemas->item(row);
        // Every row gets an icon once one has it, so the names stay in line.
        item->setIcon(any ? (n.Empty() ? blank : sun) : QIcon());
        QStringList what;
        if (n.Sun) what << tr("volgt de zon");
        if (n.Moon) what << tr("maanlicht");
        if (n.Acclimation) what << tr("gewenning");
        item->setToolTip(what.join(QStringLiteral(", ")));
    }
}

void TMainForm::NightlyTriggered(bool On) {
    QString error;
    const QString verb = On ? QStringLiteral("enable") : QStringLiteral("disable");
    if (On) {
        try {
            SaveNightlyCopy();
        } catch (...) {
            fNature->Nightly->setChecked(false);
            throw;
        }
    }
    if (!fNature->Runner(QStringLiteral("systemctl"),
                         {QStringLiteral("--user"), verb, QStringLiteral("--now"), kNightlyTimer}, error)) {
        // The check mark says what the timer does.
        fNature->Nightly->setChecked(!On);
        LX751Dialogs::Error(this, (On ? tr("Het verzenden van elke nacht kan niet worden aangezet:\n%1")
                                      : tr("Het verzenden van elke nacht kan niet worden uitgezet:\n%1"))
                                      .arg(error));
        return;
    }
    fSettings.SetOption(kNightly, On);
}

void TMainForm::RefreshNightlyCopy() {
    if (fNature->Nightly->isChecked()) SaveNightlyCopy();
}

void TMainForm::SaveNightlyCopy() {
    Commit();
    const QString path = NightlyProgramPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    try {
        SaveLightProgramFile(fDocument->Schemas(), path.toStdString());
    } catch (const std::exception& e) {
        throw std::runtime_error(tr("Het programma voor elke nacht kan niet worden opgeslagen:\n%1")
                                     .arg(ErrorText(e))
                                     .toStdString());
    }
}

/*
 * Builds the lamps dialogue and reads it back. The constructor lays out one row per lamp (a watts
 * box and a PPFD box) plus a price row, filling each box from the given settings or leaving it
 * empty. accept() reads every box into a fresh TLampSettings and stores it, then closes, only when
 * all boxes are empty or in range. Settings() returns that stored copy.
 */
#include "LampsDialog.h"

#include "Dialogs.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <string>

namespace {

// An unset value shows as an empty box, which accept() reads back as unset.
QString ValueText(const std::optional<int64_t>& Value) {
    return Value ? QString::fromStdString(MillionthsText(*Value)) : QString();
}

// The object name tells the boxes apart by name, since they share one type and one parent.
QLineEdit* NumberBox(const QString& Name, const std::optional<int64_t>& Value, QWidget* Parent) {
    auto* box = new QLineEdit(ValueText(Value), Parent);
    box->setObjectName(Name);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMaximumWidth(140);
    return box;
}

} // namespace

// fSettings starts as a copy of Lamps, so Settings() still returns the input unchanged when the
// dialogue is cancelled.
TLampsDialog::TLampsDialog(const TLampSettings& Lamps, QWidget* Parent) : QDialog(Parent), fSettings(Lamps) {
    setWindowTitle(tr("Lampen"));
    QFont f = font();
    f.setPointSize(12);
    setFont(f);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Vermogen bij 100 % (W)"), this), 0, 1);
    grid->addWidget(new QLabel(tr("PPFD bij 100 % (µmol/m²/s)"), this), 0, 2);
    for (size_t n = 0; n < LAMPCOUNT; ++n) {
        // Row 0 holds the column headings, so lamp index 0 is row 1, labelled "Lamp 1" with boxes
        // edWatts1 and edPpfd1.
        const int row = static_cast<int>(n) + 1;
        auto* label = new QLabel(tr("Lamp &%1").arg(row), this);
        fWatts[n] = NumberBox(QStringLiteral("edWatts%1").arg(row), Lamps.Lamps[n].Watts, this);
        fPpfd[n] = NumberBox(QStringLiteral("edPpfd%1").arg(row), Lamps.Lamps[n].Ppfd, this);
        // The label's mnemonic (Alt plus the lamp's digit) moves the focus to that lamp's watts
        // box.
        label->setBuddy(fWatts[n]);
        grid->addWidget(label, row, 0);
        grid->addWidget(fWatts[n], row, 1);
        grid->addWidget(fPpfd[n], row, 2);
    }
    auto* priceLabel = new QLabel(tr("&Prijs per kWh"), this);
    fPrice = NumberBox(QStringLiteral("edPrice"), Lamps.Price, this);
    priceLabel->setBuddy(fPrice);
    // The price row comes right after the last lamp row, at LAMPCOUNT + 1.
    grid->addWidget(priceLabel, LAMPCOUNT + 1, 0);
    grid->addWidget(fPrice, LAMPCOUNT + 1, 1);
    layout->addLayout(grid);
    auto* note =
        new QLabel(tr("Een leeg vak is niet ingesteld. Er wordt gerekend met lineair dimmen: "
                      "een lamp op 40 % verbruikt 40 % van zijn vermogen en geeft 40 % van zijn licht."),
                   this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("bbButtons"));
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Annuleren"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TLampsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Each early return below leaves fSettings untouched and the dialogue open; the partly filled s is
// simply dropped.
void TLampsDialog::accept() {
    TLampSettings s;
    // A box that does not hold a number in range keeps the dialogue open, says which box and
    // why, and puts the cursor there; nothing is taken over until every box is right.
    auto read = [this](QLineEdit* Box, int64_t Limit, const QString& What, std::optional<int64_t>& Value) {
        const QString text = Box->text().trimmed();
        if (text.isEmpty()) {
            // Only whitespace counts as empty too, since the text was trimmed.
            Value.reset();
            return true;
        }
        // The Dutch decimal comma as well as the point.
        QString number = text;
        // For example "12,5" becomes "12.5" before ParseMillionths sees it; on failure Value is
        // empty.
        number.replace(QLatin1Char(','), QLatin1Char('.'));
        Value = ParseMillionths(number.toStdString(), Limit);
        if (Value) return true;
        LX751Dialogs::Error(
            this, tr("%1: \"%2\" is geen getal van 0 tot %3.").arg(What, text, QString::number(Limit)));
        Box->setFocus();
        Box->selectAll();
        return false;
    };
    // Boxes are checked lamp by lamp, watts before PPFD, then the price, so the first wrong box in
    // that order gets the message and the cursor.
    for (size_t n = 0; n < LAMPCOUNT; ++n) {
        const int lamp = static_cast<int>(n) + 1;
        if (!read(fWatts[n], MaxLampWatts, tr("Vermogen van lamp %1").arg(lamp), s.Lamps[n].Watts)) return;
        if (!read(fPpfd[n], MaxLampPpfd, tr("PPFD van lamp %1").arg(lamp), s.Lamps[n].Ppfd)) return;
    }
    if (!read(fPrice, MaxPricePerKwh, tr("Prijs per kWh"), s.Price)) return;
    // The settings are taken over only here, once every box has been read.
    fSettings = s;
    QDialog::accept();
}

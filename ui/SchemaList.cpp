#include "SchemaList.h"

#include "LightSchemas.h"
#include "Nature.h"
#include "WindowText.h"

#include <QEvent>
#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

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

} // namespace

TSchemaList::TSchemaList(QListWidget* List, QObject* Parent) : QObject(Parent), fList(List) {
    // Every change of the current row by the user (click, arrow keys, drag) is a choice; the
    // program's own fill is not. A click on the row that is already current is one too.
    connect(fList, &QListWidget::currentRowChanged, this, [this] {
        if (!fFilling) emit chosen();
    });
    fList->viewport()->installEventFilter(this);
    connect(fList, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) {
        if (fList->row(Item) == fRowAtPress) emit chosen();
    });
}

bool TSchemaList::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == fList->viewport() && Event->type() == QEvent::MouseButtonPress)
        fRowAtPress = fList->currentRow();
    return QObject::eventFilter(Watched, Event);
}

void TSchemaList::Clear() {
    fFilling = true;
    fList->clear();
    fFilling = false;
}

void TSchemaList::Fill(const TLightSchemasClass& Schemas, int32_t Row) {
    fFilling = true;
    fList->clear();
    const int rowHeight = std::max(21, fList->fontMetrics().height() + 4);
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        const std::string& name = Schemas.LightSchema(i)->Name();
        if (name.empty()) continue;
        auto* item = new QListWidgetItem(QString::fromStdString(name), fList);
        item->setSizeHint(QSize(0, rowHeight));
    }
    MarkCalendars(Schemas);
    fList->setCurrentRow(Row);
    fFilling = false;
}

int32_t TSchemaList::CurrentRow() const {
    return fList->currentRow();
}

void TSchemaList::SetName(int32_t Row, const QString& Name) {
    if (QListWidgetItem* item = fList->item(Row)) item->setText(Name);
}

void TSchemaList::MarkCalendars(const TLightSchemasClass& Schemas) {
    const bool any = HasCalendarSettings(Schemas);
    static const QIcon sun = SunIcon();
    static const QIcon blank = BlankIcon();
    for (int row = 0; row < fList->count(); ++row) {
        const TNatureSettings& n = Schemas.LightSchema(row)->Nature();
        QListWidgetItem* item = fList->item(row);
        // Every row gets an icon once one has it, so the names stay in line.
        item->setIcon(any ? (n.Empty() ? blank : sun) : QIcon());
        QStringList what;
        if (n.Sun) what << TWindowText::tr("volgt de zon");
        if (n.Moon) what << TWindowText::tr("maanlicht");
        if (n.Acclimation) what << TWindowText::tr("gewenning");
        item->setToolTip(what.join(QStringLiteral(", ")));
    }
}

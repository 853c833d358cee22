/*
 * Builds a display-only panel of value labels, two check boxes and a photo view, and fills them
 * from DM->MenWorker_Q through showWorker. showWorker has the data module open the worker, then
 * reads each field only when a row is current, otherwise blanking every value; m_workerId keeps
 * the shown worker or 0. A double click on the name label (caught by the event filter) and one on
 * the photo both reach Men_Worker_FIO_lblDblClick, which emits openWorkerCard only for a shown
 * worker. The constructor ends with showWorker(0), so the panel starts empty.
 */
#include "jobworkerpanel.h"

#include "application.h"
#include "tdm.h"
#include "widgethelpers.h"

#include <QBitmap>
#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The value label becomes the caption's buddy and takes its caption's text as accessible name; it
// is mouse-selectable so the value can be copied.
QLabel *boldValue(const QString &name, QLabel *caption, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setAccessibleName(caption->text());
    caption->setBuddy(l);
    return l;
}

}   // namespace

JobWorkerPanel::JobWorkerPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JobWorkerPanel"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);

    Men_Worker_Foto = new ImageView(this);
    Men_Worker_Foto->setObjectName(QStringLiteral("Men_Worker_Foto"));
    // A fixed 96 by 112 frame keeps the layout the same whether a photo or a stock picture is
    // shown.
    Men_Worker_Foto->setFixedSize(96, 112);
    Men_Worker_Foto->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Men_Worker_Foto->setAlignment(Qt::AlignCenter);
    Men_Worker_Foto->setAccessibleName(QStringLiteral("Фото сотрудника"));
    // Top: the worker's figures and marks beside his photo, so that the panel
    // fits the tab's fixed top band.
    auto *top = new QHBoxLayout;
    top->setSpacing(4);
    auto *facts = new QVBoxLayout;
    facts->setSpacing(0);
    top->addLayout(facts, 1);
    top->addWidget(Men_Worker_Foto, 0, Qt::AlignTop);
    v->addLayout(top);
    v->setSpacing(1);

    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(0);
    int row = 0;
    // Captures grid and row by reference: each call adds to whichever grid `grid` points at, on
    // the current row, then advances the row.
    auto addLine = [&](const QString &caption, const QString &name) {
        auto *cap = new QLabel(caption, this);
        QLabel *value = boldValue(name, cap, this);
        grid->addWidget(cap, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
        return value;
    };
    UchNum_lbl = addLine(QStringLiteral("Уч.ном."), QStringLiteral("UchNum_lbl"));
    Age_lbl = addLine(QStringLiteral("Возраст:"), QStringLiteral("Age_lbl"));
    Gend_lbl = addLine(QStringLiteral("Пол:"), QStringLiteral("Gend_lbl"));
    Status_lbl = addLine(QStringLiteral("Стаутс:"), QStringLiteral("Status_lbl"));
    grid->setColumnStretch(1, 1);
    facts->addLayout(grid);

    HaveLKM_CB = ShownCheckBox(QStringLiteral("HaveLKM_CB"), QStringLiteral("ЛКМ"), this);
    FreeCand_CB = ShownCheckBox(QStringLiteral("FreeCand_CB"), QStringLiteral("Кандидат на увол."), this);
    // Dark red text sets the dismissal-candidate mark apart.
    FreeCand_CB->setStyleSheet(QStringLiteral("color: #800000;"));
    facts->addWidget(HaveLKM_CB);
    facts->addWidget(FreeCand_CB);
    facts->addStretch(1);

    Men_Worker_FIO_lbl = new QLabel(this);
    Men_Worker_FIO_lbl->setObjectName(QStringLiteral("Men_Worker_FIO_lbl"));
    Men_Worker_FIO_lbl->setAlignment(Qt::AlignCenter);
    Men_Worker_FIO_lbl->setWordWrap(true);
    Men_Worker_FIO_lbl->setCursor(Qt::WhatsThisCursor);
    Men_Worker_FIO_lbl->setAccessibleName(QStringLiteral("ФИО сотрудника"));
    QFont bold = Men_Worker_FIO_lbl->font();
    bold.setBold(true);
    Men_Worker_FIO_lbl->setFont(bold);
    // QLabel has no double-click signal, so the panel watches the label's events in eventFilter.
    Men_Worker_FIO_lbl->installEventFilter(this);
    v->addWidget(Men_Worker_FIO_lbl);

    auto *lower = new QGridLayout;
    lower->setVerticalSpacing(0);
    row = 0;
    // The addLine lambda is reused for the lower block by pointing grid at the new layout and
    // restarting at row 0.
    grid = lower;
    Dep_lbl = addLine(QStringLiteral("Подразделение:"), QStringLiteral("Dep_lbl"));
    Phone_lbl = addLine(QStringLiteral("Телефон:"), QStringLiteral("Phone_lbl"));
    lower->setColumnStretch(1, 1);
    v->addLayout(lower);
    v->addStretch(1);

    // The photo's double click takes the same path as the name's.
    connect(Men_Worker_Foto, &ImageView::doubleClicked, this, [this] { runGuarded([this] { Men_Worker_FIO_lblDblClick(); }); });
    showWorker(0);
}

void JobWorkerPanel::showWorker(qint64 workerId)
{
    // Negative ids are treated as 0, which clears the panel.
    if (workerId < 0) { workerId = 0; }
    DM->Men_OpenJobWorker(workerId);
    Dataset *w = DM->MenWorker_Q;
    // Shown only for a positive id with an open dataset and a current row; an id with no matching
    // row leaves every value blank and m_workerId at 0, so double clicks then do nothing.
    const bool has = workerId > 0 && w->isOpen() && w->currentRow() >= 0;
    m_workerId = has ? workerId : 0;
    auto t = [&](const char *field) { return has ? w->text(QLatin1String(field)).trimmed() : QString(); };
    UchNum_lbl->setText(t("UCHNUM"));
    Age_lbl->setText(t("AGE_S"));
    Gend_lbl->setText(t("GEND_S"));
    Status_lbl->setText(t("WSTATUS_S"));
    const bool lkm = has && w->intValue(QStringLiteral("HAVELKM")) == 1;
    HaveLKM_CB->setChecked(lkm);
    const QVariant lkmDate = has ? w->value(QStringLiteral("LKMDATE")) : QVariant();
    // When HAVELKM is 1 the date is appended, e.g. "ЛКМ (20.05.2014)"; a null date gives "ЛКМ ()".
    HaveLKM_CB->setText(lkm ? QStringLiteral("ЛКМ (")
                                  + (lkmDate.isNull() ? QString() : lkmDate.toDate().toString(QStringLiteral("dd.MM.yyyy")))
                                  + QLatin1Char(')')
                            : QStringLiteral("ЛКМ"));
    FreeCand_CB->setChecked(has && w->intValue(QStringLiteral("ISFREECAND")) == 1);
    Men_Worker_FIO_lbl->setText(t("FIO"));
    Dep_lbl->setText(t("DEPARTMENT_S"));
    Phone_lbl->setText(t("PHONE1"));

    Men_Worker_Foto->clearImage();
    Men_Worker_Foto->tag = m_workerId;
    // The tag carries the shown worker's id (0 when none); a loaded photo ends the method,
    // otherwise a stock picture replaces it.
    if (!has || LoadImageFromBlob(w, Men_Worker_Foto, QStringLiteral("FOTO"))) { return; }
    // No photo: the default picture of the gender, white shown as transparent.
    QPixmap pic = StockPicture(w->intValue(QStringLiteral("GEND_ID")) == 1001 ? 0 : 1);
    pic.setMask(pic.createMaskFromColor(Qt::white));
    Men_Worker_Foto->setImage(pic);
}

void JobWorkerPanel::Men_Worker_FIO_lblDblClick()
{
    // Nothing is emitted while the panel is empty.
    if (m_workerId > 0) { emit openWorkerCard(m_workerId); }
}

bool JobWorkerPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Men_Worker_FIO_lbl && event->type() == QEvent::MouseButtonDblClick) {
        runGuarded([this] { Men_Worker_FIO_lblDblClick(); });
        // Returning true consumes the double click, so the label gets no further handling of it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

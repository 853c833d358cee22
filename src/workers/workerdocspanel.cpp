/*
 * Shows up to SlotCount scans of the current worker from DM->WorkerDocs_Q as thumbnails, each
 * ImageView holding its row ID in tag (0 for an empty slot), and draws the selected one large in
 * WorkerCurDoc_Img. The selection is kept as text in the hidden WorkerDocName_lbl (the thumbnail's
 * object name), and selectedSlot() maps it back to an index. A reload fills the slots from the
 * dataset; a click locates the slot's row, and drawSelected() copies its blob and ID into the
 * large view. Add/replace, delete and double-click all act on that view's tag; add and delete save
 * at once, then reload and reselect the same slot index.
 */
#include "workerdocspanel.h"

#include "messages.h"
#include "tdm.h"
#include "widgethelpers.h"
#include "workerfiles.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Frame colour of the selected thumbnail; every other frame takes the palette's Button colour.
const QColor SelectedFrame(0, 128, 192);

// The frames have autoFillBackground set, so the Window role of their palette is what paints them.
void setFrameColor(QFrame *frame, const QColor &color)
{
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, color);
    frame->setPalette(p);
}

// Writes a scan row; a refused write leaves no row half-edited behind.
template <typename F>
void writeScan(Dataset *ds, F fill)
{
    // fill() puts the row into edit or append; if fill() or post() throws, a row still being
    // edited is cancelled and the exception is rethrown to the caller.
    try {
        fill();
        ds->post();
    } catch (...) {
        if (ds->isEditing()) { ds->cancel(); }
        throw;
    }
}

}   // namespace

WorkerDocsPanel::WorkerDocsPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WorkerDocsPanel"));
    auto *row = new QHBoxLayout(this);

    WorkerDocs_scb = new QScrollArea(this);
    WorkerDocs_scb->setObjectName(QStringLiteral("WorkerDocs_scb"));
    WorkerDocs_scb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WorkerDocs_scb->setWidgetResizable(true);
    WorkerDocs_scb->setFixedWidth(200);
    auto *column = new QWidget;
    auto *thumbs = new QVBoxLayout(column);
    thumbs->setSpacing(6);
    // Slot i gets object names ending in i+1 (WorkerDoc_img1 to WorkerDoc_img5); selectedSlot()
    // compares these names, so they must stay unique.
    for (int i = 0; i < SlotCount; ++i) {
        auto *pnl = new QFrame(column);
        pnl->setObjectName(QStringLiteral("WorkerDoc_pnl%1").arg(i + 1));
        pnl->setFrameShape(QFrame::Panel);
        pnl->setFrameShadow(QFrame::Raised);
        pnl->setAutoFillBackground(true);
        pnl->setFixedSize(170, 220);
        auto *l = new QVBoxLayout(pnl);
        l->setContentsMargins(5, 5, 5, 5);
        auto *img = new ImageView(pnl);
        img->setObjectName(QStringLiteral("WorkerDoc_img%1").arg(i + 1));
        img->setCursor(Qt::PointingHandCursor);
        img->setAccessibleName(QStringLiteral("Документ %1").arg(i + 1));
        img->setAutoFillBackground(true);
        l->addWidget(img);
        thumbs->addWidget(pnl);
        WorkerDoc_pnl[i] = pnl;
        WorkerDoc_img[i] = img;
        // Captures the 0-based index, so each thumbnail selects itself through
        // WorkerDoc_img1Click.
        connect(img, &ImageView::clicked, this, [this, i] { WorkerDoc_img1Click(i); });
    }
    thumbs->addStretch();
    WorkerDocs_scb->setWidget(column);
    row->addWidget(WorkerDocs_scb);

    auto *right = new QVBoxLayout;
    auto *buttons = new QHBoxLayout;
    WorkerAddDoc_btn = new QPushButton(QStringLiteral("Добавить документ..."), this);
    WorkerAddDoc_btn->setObjectName(QStringLiteral("WorkerAddDoc_btn"));
    WorkerAddDoc_btn->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    RzBitBtn13 = new QPushButton(QStringLiteral("Удалить документ"), this);
    RzBitBtn13->setObjectName(QStringLiteral("RzBitBtn13"));
    RzBitBtn13->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    WorkerDocsUpdate_btn = new QPushButton(QStringLiteral("Обновить"), this);
    WorkerDocsUpdate_btn->setObjectName(QStringLiteral("WorkerDocsUpdate_btn"));
    // The button stays hidden; add and delete call WorkerDocsUpdate_btnClick directly to reload.
    WorkerDocsUpdate_btn->hide();
    WorkerDocName_lbl = new QLabel(this);
    WorkerDocName_lbl->setObjectName(QStringLiteral("WorkerDocName_lbl"));
    // Never shown; its text is the selection state that selectedSlot() reads.
    WorkerDocName_lbl->hide();
    buttons->addWidget(WorkerAddDoc_btn);
    buttons->addWidget(RzBitBtn13);
    buttons->addStretch();
    right->addLayout(buttons);
    WorkerCurDoc_Img = new ImageView(this);
    WorkerCurDoc_Img->setObjectName(QStringLiteral("WorkerCurDoc_Img"));
    WorkerCurDoc_Img->setFrameShape(QFrame::StyledPanel);
    WorkerCurDoc_Img->setMinimumSize(300, 300);
    WorkerCurDoc_Img->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    WorkerCurDoc_Img->setAccessibleName(QStringLiteral("Выбранный документ"));
    right->addWidget(WorkerCurDoc_Img, 1);
    row->addLayout(right, 1);

    connect(WorkerAddDoc_btn, &QPushButton::clicked, this, &WorkerDocsPanel::WorkerAddDoc_btnClick);
    connect(RzBitBtn13, &QPushButton::clicked, this, &WorkerDocsPanel::RzBitBtn13Click);
    connect(WorkerDocsUpdate_btn, &QPushButton::clicked, this, &WorkerDocsPanel::WorkerDocsUpdate_btnClick);
    connect(WorkerCurDoc_Img, &ImageView::doubleClicked, this, &WorkerDocsPanel::WorkerCurDoc_ImgDblClick);

    for (int i = 0; i < SlotCount; ++i) {
        WorkerDoc_img[i]->setImage(StockPicture(2));
        setFrameColor(WorkerDoc_pnl[i], palette().color(QPalette::Button));
    }
    WorkerCurDoc_Img->setImage(StockPicture(2));
}

Dataset *WorkerDocsPanel::docs() const { return DM->WorkerDocs_Q; }

// Returns 0 when there is no list, no current row, the row is being inserted (not saved yet) or
// its ID is null; callers treat <= 0 as no worker and do nothing.
qint64 WorkerDocsPanel::currentWorkerId()
{
    Dataset *w = DM->WorkersList_Q;
    if (!w || w->currentRow() < 0 || w->state() == Dataset::Insert || w->isNull(QStringLiteral("ID"))) { return 0; }
    return w->intValue(QStringLiteral("ID"));
}

int WorkerDocsPanel::selectedSlot() const
{
    // Matches the label text against the thumbnail names; before any click the label is empty, so
    // the result falls back to slot 0.
    for (int i = 0; i < SlotCount; ++i) {
        if (WorkerDoc_img[i]->objectName() == WorkerDocName_lbl->text()) { return i; }
    }
    return 0;
}

qint64 WorkerDocsPanel::slotId(int slot) const { return WorkerDoc_img[slot]->tag; }

void WorkerDocsPanel::WorkerDocsUpdate_btnClick()
{
    const qint64 worker = currentWorkerId();
    if (worker <= 0) { return; }
    Dataset *ds = docs();
    // Closing first makes open() run the query with the new Worker_ID; fetchAll comes before
    // rowCount() is read in the loop.
    ds->close();
    ds->setParam(QStringLiteral("Worker_ID"), worker);
    ds->open();
    ds->fetchAll();
    ds->first();
    for (int i = 0; i < SlotCount; ++i) {
        ImageView *img = WorkerDoc_img[i];
        img->clearImage();
        // Slots past the row count are emptied: tag 0 and the stock picture. With 3 rows, slots
        // 0-2 get rows 0-2 and slots 3-4 are empty; a sixth row and any after it are not shown.
        if (i >= ds->rowCount()) {
            img->tag = 0;
            img->setImage(StockPicture(2));
        } else {
            // Moves the current row, so after the loop the dataset stands on the last row loaded,
            // not the first.
            ds->setCurrentRow(i);
            img->tag = ds->intValue(QStringLiteral("ID"));
            LoadImageFromBlob(ds, img, QStringLiteral("DOCUMENT"));
        }
    }
}

void WorkerDocsPanel::WorkerDoc_img1Click(int slot)
{
    if (slot < 0 || slot >= SlotCount) { return; }
    WorkerDocName_lbl->setText(WorkerDoc_img[slot]->objectName());
    for (int i = 0; i < SlotCount; ++i) {
        setFrameColor(WorkerDoc_pnl[i], i == slot ? SelectedFrame : palette().color(QPalette::Button));
    }
    const qint64 id = WorkerDoc_img[slot]->tag;
    // Locates the slot's row so drawSelected() can read its blob; an empty slot (tag 0) or a
    // closed dataset skips the locate.
    if (docs()->isOpen() && id > 0) { docs()->locate(QStringLiteral("ID"), id); }
    drawSelected();
}

void WorkerDocsPanel::drawSelected()
{
    const qint64 id = WorkerDoc_img[selectedSlot()]->tag;
    // The blob is drawn only if the dataset's current row really is the selected slot's row;
    // otherwise (empty slot, closed dataset or failed locate) the stock picture is shown.
    if (id != 0 && docs()->isOpen() && docs()->intValue(QStringLiteral("ID")) == id) {
        LoadImageFromBlob(docs(), WorkerCurDoc_Img, QStringLiteral("DOCUMENT"));
    } else {
        WorkerCurDoc_Img->clearImage();
        WorkerCurDoc_Img->setImage(StockPicture(2));
    }
    // The large view's tag becomes the selected ID (0 for an empty slot); add/replace, delete and
    // double-click all act on this value.
    WorkerCurDoc_Img->tag = id;
    if (id <= 0) {
        WorkerAddDoc_btn->setText(QStringLiteral("Добавить документ"));
        WorkerAddDoc_btn->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    } else {
        WorkerAddDoc_btn->setText(QStringLiteral("Заменить документ"));
        WorkerAddDoc_btn->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    }
}

void WorkerDocsPanel::WorkerAddDoc_btnClick()
{
    const qint64 worker = currentWorkerId();
    if (worker <= 0) { return; }
    Dataset *ds = docs();
    const int slot = selectedSlot();
    QByteArray bytes;
    // Replace path: the row is located again by ID because the dataset's current row may have
    // moved since the click; if it is not found, nothing is written.
    if (WorkerCurDoc_Img->tag > 0) {
        if (!WorkerFiles::choosePicture(this, bytes)) { return; }
        if (!ds->isOpen() || !ds->locate(QStringLiteral("ID"), WorkerCurDoc_Img->tag)) { return; }
        writeScan(ds, [&] {
            ds->edit();
            ds->setValue(QStringLiteral("DOCUMENT"), bytes);
            ds->setValue(QStringLiteral("UPDATEUSER_ID"), DM->CurrentUser.ID);
        });
        // Redraws the slot and the large view from the written row; the row keeps its ID, so it
        // stays in the same slot.
        LoadImageFromBlob(ds, WorkerDoc_img[slot], QStringLiteral("DOCUMENT"));
        LoadImageFromBlob(ds, WorkerCurDoc_Img, QStringLiteral("DOCUMENT"));
        return;
    }
    if (!WorkerFiles::choosePicture(this, bytes)) { return; }
    // Add path: a closed dataset is opened for the current worker first, so append() has an open
    // dataset to work in.
    if (!ds->isOpen()) { WorkerDocsUpdate_btnClick(); }
    writeScan(ds, [&] {
        ds->append();
        ds->setValue(QStringLiteral("DOCUMENT"), bytes);
        ds->setValue(QStringLiteral("WORKER_ID"), worker);
        ds->setValue(QStringLiteral("UPDATEUSER_ID"), DM->CurrentUser.ID);
    });
    LoadImageFromBlob(ds, WorkerDoc_img[slot], QStringLiteral("DOCUMENT"));
    // The ID is read after post(); the reload that follows reassigns every slot's tag.
    WorkerDoc_img[slot]->tag = ds->intValue(QStringLiteral("ID"));
    // Reloads the slots and reselects the same index, which redraws the large view and the button
    // text.
    WorkerDocsUpdate_btnClick();
    WorkerDoc_img1Click(slot);
}

void WorkerDocsPanel::RzBitBtn13Click()
{
    if (WorkerCurDoc_Img->tag <= 0) { return; }
    // Nothing is deleted unless the user confirms.
    if (!Msg::ask(QStringLiteral("Подтвердите удаление"), QStringLiteral("Вы хотите удалить этот  документ?"))) { return; }
    Dataset *ds = docs();
    const int slot = selectedSlot();
    if (!ds->isOpen() || !ds->locate(QStringLiteral("ID"), WorkerCurDoc_Img->tag)) { return; }
    // After the reload, later scans move up one slot, so reselecting the same index shows the scan
    // that moved in, or an empty slot.
    ds->deleteRow();
    WorkerDocsUpdate_btnClick();
    WorkerDoc_img1Click(slot);
}

void WorkerDocsPanel::WorkerCurDoc_ImgDblClick()
{
    const qint64 id = WorkerCurDoc_Img->tag;
    // An empty view has nothing to open.
    if (id == 0) { return; }
    Dataset *ds = docs();
    if (!ds->isOpen() || !ds->locate(QStringLiteral("ID"), id)) { return; }
    // Passes the located row's blob to OpenTempImage with the temp file path for worker documents.
    OpenTempImage(DM->tempFilePath(TDM::WorkerDocFile), ds->blob(QStringLiteral("DOCUMENT")));
}

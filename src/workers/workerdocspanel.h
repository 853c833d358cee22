#pragma once

#include <QWidget>

class Dataset;
class ImageView;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

// The page "Документы" of the worker's card: five thumbnails of the current
// worker's scans (by ID, the first five), the selected one large, and the
// buttons that add, replace and delete a scan. Scans are saved at once.
class WorkerDocsPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int SlotCount = 5;

    explicit WorkerDocsPanel(QWidget *parent = nullptr);

    QScrollArea *WorkerDocs_scb;
    QFrame *WorkerDoc_pnl[SlotCount];
    ImageView *WorkerDoc_img[SlotCount];
    ImageView *WorkerCurDoc_Img;
    QPushButton *WorkerAddDoc_btn, *RzBitBtn13, *WorkerDocsUpdate_btn;
    QLabel *WorkerDocName_lbl;   // hidden: the name of the selected thumbnail

    // Reloads the five thumbnails of the current worker.
    void WorkerDocsUpdate_btnClick();
    // Selects a thumbnail (0-based slot).
    void WorkerDoc_img1Click(int slot);
    void WorkerAddDoc_btnClick();
    void RzBitBtn13Click();
    void WorkerCurDoc_ImgDblClick();

    // 0-based slot of the selected thumbnail.
    int selectedSlot() const;
    qint64 slotId(int slot) const;

private:
    void drawSelected();
    static qint64 currentWorkerId();
    Dataset *docs() const;
};

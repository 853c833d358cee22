#pragma once

#include <QWidget>

class DataGrid;
class ImageView;
class QCheckBox;
class QLabel;

// The card summary of the worker highlighted in the selection dialog: his
// account number, photo, main data, specialties, comments and worked hours,
// none of it editable. It reads the data module's WorkerSelected_Q,
// WorkerSpecs_Q and WorkerComms_Q.
class WorkerSummaryCard : public QWidget
{
    Q_OBJECT
public:
    explicit WorkerSummaryCard(QWidget *parent = nullptr);

    // Shows this worker (0: nobody): his data, and with `whole` also his
    // photo, specialties and comments (the last one current).
    void showWorker(qint64 workerId, bool whole);

    ImageView *Foto_Img;
    QLabel *UchNum_Lbl, *Fio_lbl, *BirthDate_lbl, *Age_lbl, *Gend_lbl, *FactAdres_lbl, *EmplDate_lbl, *Status_lbl, *Dep_lbl,
        *LkmDate_lbl, *CompUse_lbl, *Phones_lbl, *Metro_lbl, *LastMonthHours_lbl, *CurHours_lbl;
    QCheckBox *HaveLKM_CB, *FreeCand_CB;
    DataGrid *SpecsGrid, *CommsGrid;

private:
    void showData();
    void showPhoto();
};

#pragma once

#include <QWidget>

class ImageView;
class QCheckBox;
class QLabel;

// The worker of the current job, shown beside the jobs grid
// (DM->MenWorker_Q): photo or the default picture of the gender, number,
// age, gender, status, medical book, dismissal candidate, full name,
// department and phone. Display only; a double click on the name or the
// photo asks for the worker's card.
class JobWorkerPanel : public QWidget
{
    Q_OBJECT
public:
    explicit JobWorkerPanel(QWidget *parent = nullptr);

    // Opens the worker (0: clears the panel).
    void showWorker(qint64 workerId);
    qint64 workerId() const { return m_workerId; }

    ImageView *Men_Worker_Foto = nullptr;
    QLabel *UchNum_lbl = nullptr, *Age_lbl = nullptr, *Gend_lbl = nullptr, *Status_lbl = nullptr, *Men_Worker_FIO_lbl = nullptr,
           *Dep_lbl = nullptr, *Phone_lbl = nullptr;
    QCheckBox *HaveLKM_CB = nullptr, *FreeCand_CB = nullptr;

signals:
    void openWorkerCard(qint64 workerId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Men_Worker_FIO_lblDblClick();
    qint64 m_workerId = 0;
};

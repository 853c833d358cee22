#pragma once

#include <QModelIndex>
#include <QWidget>
#include <functional>

class Changer;
class ClearableDateEdit;
class ClearableTimeEdit;
class DataGrid;
class ImageView;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class WorkerCommsGrid;
class WorkerSpecsGrid;
struct PlanFilter;

// The tab "    Планирование   ". The worker side loads one worker, the
// planning worker (by number or surname, from the full list or from the
// selection dialog, whose whole list can be stepped through), with his
// panel, his specialties and comments and his jobs. The order-point side
// searches the points of all orders with its filters, shows the jobs booked
// on the current point and books the planning worker on a point with a
// double click. Counters under the lists sum what the listed points need
// and have.
class PlanningPage : public QWidget
{
    Q_OBJECT
public:
    explicit PlanningPage(QWidget *parent = nullptr);
    ~PlanningPage() override;

    // Showing the tab: the panel reloaded, both lists refreshed.
    void PlanTabShow();
    // Both lists refreshed on their current rows, then the counters.
    void UpdatePlanTables();
    // "Требуется:", "Запланировано:" and the planning worker's "Не оплачено:".
    void UpdatePlanCounts();
    // The filter clause of the controls as they stand (empty: no filter).
    QString GetPlanFiltrSQL() const;
    PlanFilter planFilter() const;

    // ---- the worker side
    void Plan_WorkerSelect_CBChange(const QString &text);   // typing in the combo
    void Plan_WorkerSelect_CBDropDown();                    // the drop-down opened empty
    void Plan_WorkerSelect_CBSelect();                      // an item chosen (or Enter)
    void Plan_WorkerLeft_BtnClick();
    void Plan_WorkerRight_btnClick();
    void PlanWorkerFiltr_btnClick();   // the selection dialog
    void PlanWorkerChangerChange();    // the panel reload
    // Reads the planning worker again (his hours, a dismissal) and reloads
    // the panel, his jobs staying on the current one.
    void reloadPlanningWorker();
    void PlanWorkerFio_lblDblClick();   // the worker's card
    // "Расч." double click on a job of a closed order (director).
    void Plan_WorkerJobs_ViewDblClick(const QString &field);
    qint64 planningWorkerId() const;

    // ---- the order-point side
    void Plan_Search_BtnClick();
    void Plan_OrdPoint_ChangerChange();
    // The planning action: books the planning worker on the current point.
    void Plan_OrdPoints_ViewDblClick();
    void Plan_PointJobs_ViewKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // A double click on a booked job's name loads that worker.
    void Plan_PointJobs_ViewDblClick(const QString &field);
    // The two entries of the menu "Печатные формы" (they act on the current point's order).
    void printPassports();
    void printPlanBlank();

    // The print forms; without them the entries say that they are still to come.
    std::function<void(qint64 orderId)> onPrintPassports;
    std::function<void(qint64 orderId, const QString &clientName, const QDate &orderDate)> onPrintPlanBlank;

signals:
    // A double click on the planning worker's name or number: his card.
    void openWorkerCard(qint64 workerId);

public:
    // The worker side
    QComboBox *Plan_WorkerSelect_CB = nullptr;
    QToolButton *Plan_WorkerLeft_Btn = nullptr, *Plan_WorkerRight_btn = nullptr;
    QLabel *Plan_WorkerListNum_lbl = nullptr;
    QPushButton *PlanWorkerFiltr_btn = nullptr;
    Changer *PlanWorkerChanger = nullptr;
    ImageView *PlanWorkerFoto = nullptr;
    QLabel *PlanWorkerFio_lbl = nullptr, *PlanWorkerUchNum_lbl = nullptr, *PlanWorkerDep_lbl = nullptr,
           *PlanLastMonth_lbl = nullptr, *PlanCurMonth_lbl = nullptr, *PlanPhones_lbl = nullptr, *PlanAdres_lbl = nullptr,
           *PlanMetro_lbl = nullptr, *Plan_NotPayed_lbl = nullptr;
    QCheckBox *Plan_WorkerLKM_CB = nullptr, *Plan_WorkerFreeCand_CB = nullptr;
    WorkerSpecsGrid *Plan_WorkerSpecs_View = nullptr;
    WorkerCommsGrid *Plan_WorkerComm_View = nullptr;
    DataGrid *Plan_WorkerJobs_View = nullptr;

    // The order-point side
    QComboBox *Plan_SpecFiltr_CB = nullptr, *Plan_ClientFiltr_Cb = nullptr;
    ClearableDateEdit *PlanStartDateFiltr_DP = nullptr, *PlanEndDateFiltr_DP = nullptr;
    ClearableTimeEdit *Plan_Filtr_TimeOt_Tp = nullptr, *Plan_Filtr_TimeDo_Tp = nullptr;
    QCheckBox *PlanFilledFiltr_CB = nullptr, *PlanNotFilledFiltr_CB = nullptr;
    QPushButton *Plan_Search_Btn = nullptr;
    DataGrid *Plan_OrdPoints_View = nullptr, *Plan_PointJobs_View = nullptr;
    Changer *Plan_OrdPoint_Changer = nullptr;
    QLabel *Plan_Needed_Lbl = nullptr, *Plan_Planed_Lbl = nullptr;
    QMenu *Plan_Points_PUM = nullptr;   // the points' right-click menu
    QMenu *PrintForms_Menu = nullptr;   // its one submenu

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildWorkerSide();
    QWidget *buildWorkerPanel();
    QWidget *buildWorkerJobs();
    QWidget *buildPointSide();
    QWidget *buildFilters();
    void buildPointJobs(QWidget *parent);
    void fillWorkerCombo(const QList<std::pair<QString, qint64>> &items);
    void setFilterButtonColour(const char *colour);
    void showListPosition();
    void stepWorker(int delta);
    void updateWorkerJobsEditable();
    void installPostErrorOnWorkerJobs();
    void reloadSpecChoices();
    void reloadClientChoices();
    QString fieldAt(DataGrid *grid, const QModelIndex &viewIndex) const;

    QModelIndex m_pointJobsDbl, m_workerJobsDbl;
    bool m_loadingCombo = false;
};

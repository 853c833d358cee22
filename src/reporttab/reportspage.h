#pragma once

#include "reportinput.h"

#include <QWidget>
#include <functional>

class QDateEdit;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;
struct SheetPlan;
enum class PayrollKind;

// The tab "    Отчеты   ": the period and the checked clients on the left,
// the four reports on the right (client detail, payment summary, payroll,
// unpaid payroll). Each report writes a spreadsheet into the program
// folder's Temps and opens it.
class ReportsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ReportsPage(QWidget *parent = nullptr);

    QDateEdit *Rep_StartDate_dp, *Rep_EndDate_Dp;
    QListWidget *Rep_ClientsList_cl;
    QPushButton *Rep_CheckAll_btn, *Rep_UnCheckAll_btn;
    QToolButton *Per_Refr_Btn;
    QPushButton *Rep_Details_Btn, *RzBitBtn2, *Rep_ZP_btn, *Rep_NetZP_btn;
    // The main window's status bar: its text and its progress pane.
    QLabel *StatusPan = nullptr;
    QProgressBar *Rep_Progress = nullptr;

    void ReportsTabShow();
    void Per_Refr_BtnClick();
    void Rep_CheckAll_btnClick();
    void Rep_UnCheckAll_btnClick();
    void Rep_ZP_btnClick();
    void Rep_NetZP_btnClick();
    void Rep_Details_BtnClick();
    void RzBitBtn2Click();

    // The period of the two editors (whole days) and the items of the list.
    ReportPeriod period() const;
    ReportClients clients() const;
    // The file the last report was written to.
    QString lastFile() const { return m_lastFile; }

    static constexpr const char *NoData = "Данный запрос не вернул данных (пуст)! Проверьте заданные параметры.";
    static constexpr const char *MarkQuestion = "Внести отметки о выплатах по данному отчету?";

private:
    void payroll(PayrollKind kind);
    void finish(const SheetPlan &plan);
    // The detail report and the payment summary: the checked clients one by one.
    void
    clientByClient(const std::function<SheetPlan(const ReportPeriod &, const ReportClients &, const ReportProgress &)> &build);
    ReportProgress progress();
    void setChecked(bool checked);

    QString m_lastFile;
};

#pragma once

#include <QWidget>

class DataGrid;
class Dataset;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// The tab "    Справочники   ": the editable categories of the catalog, the
// metro stations, the specialties with their default rate and the users with
// their roles, in one grid with three views; the restore panel for dismissed
// workers and removed clients; index maintenance for the director.
class SpravPage : public QWidget
{
    Q_OBJECT
public:
    explicit SpravPage(QWidget *parent = nullptr);

    QListWidget *Sprav_Cat_LB;
    QPushButton *RzBitBtn11, *RzBitBtn12, *Sprav_Users_btn;
    QLabel *Sprav_grid_lbl;
    // The one grid: its page shows the view in place.
    QStackedWidget *Sprav_grid;
    // Sprav_CatView over a category's entries and over the stations.
    DataGrid *Sprav_CatView, *Sprav_MetroView, *Sprav_SpecsView, *Sprav_Users_View;
    QLabel *Sprav_Instr_lbl;
    QGroupBox *Sprav_Del_Panel;
    QComboBox *Sprav_DelWorkers_CB, *Sprav_DelClients_CB;
    QPushButton *RzBitBtn1, *Sprav_RestoreClient_Btn;
    QPushButton *Sprav_Index_Refr_Btn;
    QLabel *Db_ver_lbl;
    // The status bar's progress indicator, which index maintenance advances.
    QProgressBar *Rep_Progress = nullptr;

    void SpravTabShow();
    void SpravTabHide();
    void Sprav_Cat_LBClick();
    void RzBitBtn11Click();
    void RzBitBtn12Click();
    void Sprav_Users_btnClick();
    void Sprav_gridExit();
    void RzBitBtn1Click();
    void Sprav_RestoreClient_BtnClick();
    void Sprav_Index_Refr_BtnClick();

    // The role of a users' row as the view shows it ("Директор", ...).
    static QString Sprav_Users_ViewISADMINGetDisplayText(const QVariant &value);
    // The view in place.
    DataGrid *currentView() const;

    static constexpr const char *MaintenanceDone = "Обновление и сбор статистики индексов прошел успешно.";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showView(DataGrid *view);
    void loadRestoreChoices(QComboBox *combo);
    void restore(QComboBox *combo, const QString &table);
    void setProgress(int done, int total);
};

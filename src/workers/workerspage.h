#pragma once

#include <QWidget>

class Changer;
class DataGrid;
class Dataset;
class EditButtons;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTimer;
class WorkerCard;
class WorkerDocsPanel;

// The tab "  Анкеты сотрудников": the worker register (list on the left), the
// card of the current worker with its photo, and the page of document scans.
class WorkersPage : public QWidget
{
    Q_OBJECT
public:
    explicit WorkersPage(QWidget *parent = nullptr);
    ~WorkersPage() override;

    // The worker shown when the tab opens (0 at start). Other screens set it
    // and activate the tab to show a worker.
    qint64 rememberedWorker = 0;

    DataGrid *Workers_LeftList;
    QPushButton *WorkerAdd_btn, *WorkerEdit_btn, *WorkerFree_btn, *WorkerBage_btn, *WorkerDogPrint_btn;
    QLabel *WorkerEditMode_lbl;
    QTabWidget *WorkerPages;
    QWidget *WorkerBase_tab, *WorkerDocs_tab;
    QScrollArea *Worker_ScrB;
    WorkerCard *Card;
    WorkerDocsPanel *Docs;
    Changer *WorkerChanger;

    void WorkersTabShow();
    void WorkersTabHide();
    void WorkerChangerChange();
    void WorkerAdd_btnClick();
    void WorkerEdit_btnClick();
    void WorkerFree_btnClick();
    void WorkerShortName_EdtEnter();
    void WorkerBase_tabShow();
    void WorkerFotoAdd_btnClick();
    void WorkerFoto_imgDblClick();
    void WorkerBage_btnClick();
    void WorkerDogPrint_btnClick();
    // The mouse wheel over the application while this tab is shown: the
    // visible box of the card moves 40 pixels (delta: the wheel's value).
    void ApplicationEvents1Message(int wheelDelta);
    // The account number as the list shows it: at least five digits.
    static QString Workers_LeftListViewUCHNUMGetDisplayText(const QVariant &id);

    // The buttons' state (0 browsing, 1 editing), as their tags hold it.
    int editTag() const;
    int freeTag() const;
    // The three editing buttons with their captions and the edit mode label.
    EditButtons *EditingButtons;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Rows read per idle step after the list opens.
    static constexpr int PrefetchBlock = 1000;

private:
    void prefetchStep();
    // Dismisses the current worker after the question (not for managers).
    void dismissWorker();
    void showPhoto();
    bool isActiveTab() const;
    QScrollArea *visibleBox() const;
    Dataset *workers() const;
    QTimer *m_prefetch;
    // The remembered worker when the tab was left (to tell another screen's request).
    qint64 m_rememberedAtHide = 0;
};

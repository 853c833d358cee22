/*
 * Builds the reports tab and drives its four reports. The period comes from the two date editors
 * as whole days. The clients come from the checkable list, whose items keep each client's ID in
 * their user data; both are read fresh for each report. The detail and summary reports share
 * clientByClient, and the two payroll kinds share payroll. Each report writes its sheet through
 * finish, which records the file and shows its path in the status text, and each sets the progress
 * pane back to 0 when it ends.
 */
#include "reportspage.h"

#include "application.h"
#include "detailreport.h"
#include "messages.h"
#include "payrollreport.h"
#include "sheetoutput.h"
#include "svodnreport.h"
#include "tdm.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The hourglass while a report works.
class BusyCursor
{
public:
    // The wait cursor is set on construction. release restores it at most once, so an early
    // release before a message box and the later destructor never restore it twice.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { release(); }
    void release()
    {
        if (m_on) { QApplication::restoreOverrideCursor(); }
        m_on = false;
    }

private:
    bool m_on = true;
};

QDateEdit *dateEditor(const QString &name, QWidget *parent)
{
    auto *e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return e;
}

QPushButton *reportButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumSize(320, 56);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

// At most this many lines of the review are listed; the rest are counted.
constexpr int ReviewLines = 25;

}   // namespace

ReportsPage::ReportsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportsTab"));

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Rep_Panel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *heading = new QLabel(QStringLiteral("Период и клиенты:"), panel);
    QFont hf = heading->font();
    hf.setBold(true);
    heading->setFont(hf);
    auto *fromLbl = new QLabel(QStringLiteral("с"), panel);
    Rep_StartDate_dp = dateEditor(QStringLiteral("Rep_StartDate_dp"), panel);
    fromLbl->setBuddy(Rep_StartDate_dp);
    auto *toLbl = new QLabel(QStringLiteral("по"), panel);
    Rep_EndDate_Dp = dateEditor(QStringLiteral("Rep_EndDate_Dp"), panel);
    toLbl->setBuddy(Rep_EndDate_Dp);
    Rep_ClientsList_cl = new QListWidget(panel);
    Rep_ClientsList_cl->setObjectName(QStringLiteral("Rep_ClientsList_cl"));
    Rep_ClientsList_cl->setAccessibleName(QStringLiteral("Клиенты"));
    QFont lf = Rep_ClientsList_cl->font();
    lf.setBold(true);
    Rep_ClientsList_cl->setFont(lf);
    heading->setBuddy(Rep_ClientsList_cl);
    Rep_CheckAll_btn = new QPushButton(QStringLiteral("Отметить все"), panel);
    Rep_CheckAll_btn->setObjectName(QStringLiteral("Rep_CheckAll_btn"));
    Rep_UnCheckAll_btn = new QPushButton(QStringLiteral("Снять отметки"), panel);
    Rep_UnCheckAll_btn->setObjectName(QStringLiteral("Rep_UnCheckAll_btn"));
    Per_Refr_Btn = new QToolButton(panel);
    Per_Refr_Btn->setObjectName(QStringLiteral("Per_Refr_Btn"));
    Per_Refr_Btn->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    Per_Refr_Btn->setToolTip(QStringLiteral("Обновить список клиентов"));
    Per_Refr_Btn->setAccessibleName(QStringLiteral("Обновить список клиентов"));

    auto *pl = new QGridLayout(panel);
    pl->addWidget(heading, 0, 0, 1, 4);
    pl->addWidget(fromLbl, 1, 0);
    pl->addWidget(Rep_StartDate_dp, 1, 1);
    pl->addWidget(toLbl, 1, 2);
    pl->addWidget(Rep_EndDate_Dp, 1, 3);
    pl->addWidget(Rep_ClientsList_cl, 2, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Rep_CheckAll_btn);
    buttons->addWidget(Rep_UnCheckAll_btn);
    buttons->addStretch(1);
    buttons->addWidget(Per_Refr_Btn);
    pl->addLayout(buttons, 3, 0, 1, 4);
    pl->setColumnStretch(1, 1);
    pl->setColumnStretch(3, 1);
    panel->setMinimumWidth(340);

    Rep_Details_Btn = reportButton(QStringLiteral("Rep_Details_Btn"), QStringLiteral("Отчет: \"Детализация по клиентам\""), this);
    RzBitBtn2 = reportButton(QStringLiteral("RzBitBtn2"), QStringLiteral("Отчет \"Сводная оплаты\""), this);
    Rep_ZP_btn = reportButton(QStringLiteral("Rep_ZP_btn"), QStringLiteral("Отчет: \"Зарплата сотрудников\""), this);
    Rep_NetZP_btn = reportButton(QStringLiteral("Rep_NetZP_btn"), QStringLiteral("Отчет: \"Невыплаченная зарплата\""), this);
    auto *right = new QVBoxLayout;
    for (QPushButton *b : {Rep_Details_Btn, RzBitBtn2, Rep_ZP_btn, Rep_NetZP_btn}) { right->addWidget(b); }
    right->addStretch(1);

    auto *lay = new QHBoxLayout(this);
    lay->addWidget(panel);
    lay->addLayout(right);
    lay->addStretch(1);

    // Each button's handler is called through runGuarded inside the slot, not connected directly.
    const auto guarded = [this](void (ReportsPage::*handler)()) {
        return [this, handler] { runGuarded([=, this] { (this->*handler)(); }); };
    };
    connect(Per_Refr_Btn, &QToolButton::clicked, this, guarded(&ReportsPage::Per_Refr_BtnClick));
    connect(Rep_CheckAll_btn, &QPushButton::clicked, this, guarded(&ReportsPage::Rep_CheckAll_btnClick));
    connect(Rep_UnCheckAll_btn, &QPushButton::clicked, this, guarded(&ReportsPage::Rep_UnCheckAll_btnClick));
    connect(Rep_Details_Btn, &QPushButton::clicked, this, guarded(&ReportsPage::Rep_Details_BtnClick));
    connect(RzBitBtn2, &QPushButton::clicked, this, guarded(&ReportsPage::RzBitBtn2Click));
    connect(Rep_ZP_btn, &QPushButton::clicked, this, guarded(&ReportsPage::Rep_ZP_btnClick));
    connect(Rep_NetZP_btn, &QPushButton::clicked, this, guarded(&ReportsPage::Rep_NetZP_btnClick));
}

void ReportsPage::ReportsTabShow()
{
    // Only the first showing, while the list is empty, loads the clients and sets the period.
    // Later showings keep the user's checks and dates. The period runs from the first to the last
    // day of the current month, e.g. the 1st to the 30th in a 30-day month.
    if (Rep_ClientsList_cl->count() > 0) { return; }
    Per_Refr_BtnClick();
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    Rep_StartDate_dp->setDate(first);
    Rep_EndDate_Dp->setDate(first.addMonths(1).addDays(-1));
}

void ReportsPage::Per_Refr_BtnClick()
{
    Dataset *q = DM->CustRQuery;
    q->close();
    // Only clients not marked old are loaded, sorted by short name. Each item shows the short
    // name, keeps the ID under Qt::UserRole for clients(), and starts checked.
    q->setSelectSql(QStringLiteral("Select ID, ShortName from Clietns where ISOLD = 0 order by clietns.ShortName"));
    q->openFresh();
    q->fetchAll();
    Rep_ClientsList_cl->clear();
    for (int r = 0; r < q->rowCount(); ++r) {
        auto *item = new QListWidgetItem(q->value(r, 1).toString(), Rep_ClientsList_cl);
        item->setData(Qt::UserRole, q->value(r, 0).toLongLong());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    q->close();
}

void ReportsPage::setChecked(bool checked)
{
    for (int i = 0; i < Rep_ClientsList_cl->count(); ++i) {
        Rep_ClientsList_cl->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

void ReportsPage::Rep_CheckAll_btnClick() { setChecked(true); }

void ReportsPage::Rep_UnCheckAll_btnClick() { setChecked(false); }

ReportPeriod ReportsPage::period() const { return ReportPeriod::days(Rep_StartDate_dp->date(), Rep_EndDate_Dp->date()); }

ReportClients ReportsPage::clients() const
{
    ReportClients list;
    for (int i = 0; i < Rep_ClientsList_cl->count(); ++i) {
        const QListWidgetItem *item = Rep_ClientsList_cl->item(i);
        // Every item is returned, checked or not; each report decides what to do with the checked
        // flag.
        list.append({item->data(Qt::UserRole).toLongLong(), item->text(), item->checkState() == Qt::Checked});
    }
    return list;
}

ReportProgress ReportsPage::progress()
{
    ReportProgress p;
    QProgressBar *bar = Rep_Progress;
    // Without a progress bar, the default callbacks do nothing, so the reports can call them
    // freely.
    if (!bar) { return p; }
    p.setTotal = [bar](int total) { bar->setMaximum(qMax(total, 0)); };
    // About two hundred steps at most: a change the pane can show.
    p.setDone = [bar](int done) {
        // The bar is updated about every 1/200 of its maximum, plus at 0 and at the end. Example:
        // a maximum of 1000 gives a step of 5, so done values 5, 10 and 1000 are shown, while 1 to
        // 4 are not.
        const int step = qMax(1, bar->maximum() / 200);
        if (done == 0 || done >= bar->maximum() || done % step == 0) { bar->setValue(qMin(done, bar->maximum())); }
    };
    return p;
}

void ReportsPage::finish(const SheetPlan &plan)
{
    // The path is kept for lastFile even when no status label is set.
    m_lastFile = writeReportSheet(DM->PRGDIR, plan);
    if (StatusPan) { StatusPan->setText(QStringLiteral("Отчет сохранен: ") + QDir::toNativeSeparators(m_lastFile)); }
}

void ReportsPage::payroll(PayrollKind kind)
{
    const ReportProgress prog = progress();
    prog.setDone(0);
    const ReportClients list = clients();
    // An empty list, or a list with no checked client, ends the report silently before any query.
    if (list.isEmpty()) { return; }
    QList<qint64> ids;
    for (const ReportClient &c : list) {
        if (c.checked) { ids << c.id; }
    }
    if (ids.isEmpty()) { return; }

    const PayrollTexts texts = payrollTexts(kind);
    const QList<PayrollWorker> workers = readPayroll(*DM, kind, period(), ids, prog);
    // The busy cursor and the progress reset begin only after this check.
    if (workers.isEmpty()) {
        Msg::plain(texts.emptyMessage);
        return;
    }
    BusyCursor busy;
    // Reset sets the progress back to 0 on every way out from here. That includes the early return
    // for the unpaid kind and an exception thrown while writing the sheet.
    struct Reset
    {
        ReportProgress p;
        ~Reset() { p.setDone(0); }
    } reset{prog};
    // The sheet is written and opened before any question, so the user can look at it before
    // deciding. The unpaid list ends here.
    finish(payrollSheet(kind, period(), workers));
    if (kind != PayrollKind::Payroll) { return; }

    // The wait cursor is released before the warning and the question.
    busy.release();
    // What looks wrong among the jobs is shown before the question.
    const QStringList review = payrollReview(workers);
    if (!review.isEmpty()) {
        // Example: 40 review lines show the first 25, followed by a line counting the other 15.
        QStringList shown = review.mid(0, ReviewLines);
        if (review.size() > ReviewLines) { shown << QStringLiteral("… и ещё %1").arg(review.size() - ReviewLines); }
        Msg::warning(QStringLiteral("Проверьте перед отметкой о выплатах"),
                     QStringLiteral("Среди работ отчета есть сомнительные:\n") + shown.join(QLatin1Char('\n')));
    }
    if (Msg::show(this, Msg::Icon::Question, QStringLiteral("Подтвердите изменения"), QString::fromUtf8(MarkQuestion),
                  Msg::Buttons::YesNo)
        != Msg::Yes) {
        return;
    }
    // The marking is built only after a Yes, from the same worker list the sheet showed.
    const PayrollMarking marking = payrollMarking(workers);
    const quint64 marked = DM->UpdateDBbySQL(marking.statements);
    // A result below the number of listed jobs means some statements passed over jobs; the
    // difference is reported.
    if (marked < static_cast<quint64>(marking.jobs)) {
        Msg::info(QStringLiteral("Отметки о выплатах"),
                  QStringLiteral("Не отмечено работ: %1 из %2. Их оплата или отметка изменились после построения "
                                 "отчета; они остаются невыплаченными.")
                      .arg(static_cast<quint64>(marking.jobs) - marked)
                      .arg(marking.jobs));
    }
}

void ReportsPage::Rep_ZP_btnClick() { payroll(PayrollKind::Payroll); }

void ReportsPage::Rep_NetZP_btnClick() { payroll(PayrollKind::Unpaid); }

void ReportsPage::Rep_Details_BtnClick()
{
    clientByClient([](const ReportPeriod &p, const ReportClients &list, const ReportProgress &prog) {
        return detailSheet(*DM, p, list, prog);
    });
}

void ReportsPage::RzBitBtn2Click()
{
    clientByClient([](const ReportPeriod &p, const ReportClients &list, const ReportProgress &prog) {
        return svodnSheet(*DM, p, list, prog);
    });
}

void ReportsPage::clientByClient(
    const std::function<SheetPlan(const ReportPeriod &, const ReportClients &, const ReportProgress &)> &build)
{
    const ReportProgress prog = progress();
    prog.setDone(0);
    const ReportClients list = clients();
    if (list.isEmpty()) { return; }
    BusyCursor busy;
    // The builder gets every item and the progress pane. An empty plan means no client had data.
    const SheetPlan plan = build(period(), list, prog);
    if (plan.isEmpty()) {
        // The cursor is released before the no-data message. The progress is reset after either
        // branch.
        busy.release();
        Msg::plain(QString::fromUtf8(NoData));
    } else {
        finish(plan);
    }
    prog.setDone(0);
}

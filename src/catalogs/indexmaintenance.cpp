// Index maintenance of the catalogs tab: the ordinary indexes rebuilt, then
// the statistics of every index recomputed.
#include "spravpage.h"

#include "messages.h"
#include "tdm.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace {

// The first column of every row of a statement, as read (blank-padded).
QStringList readNames(const QString &sql)
{
    DM->CustRTr->commitIfActive();
    QStringList names;
    Statement st(DM->DB, DM->CustRTr, sql);
    st.openCursor();
    while (st.fetch()) { names << st.value(0).toString(); }
    st.closeCursor();
    DM->CustRTr->commitIfActive();
    return names;
}

}   // namespace

void SpravPage::setProgress(int done, int total)
{
    if (!Rep_Progress) { return; }
    Rep_Progress->setMaximum(qMax(total, 1));
    Rep_Progress->setValue(done);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A statement the server refuses ends the run with its error in the standard
// box (the runner of the button): what ran stays committed, the progress
// stays where it was and no success is announced. Ordinary indexes are those
// neither of the system nor of a key, nor unique (the server stores 0 or
// null for an ordinary index's unique flag).
void SpravPage::Sprav_Index_Refr_BtnClick()
{
    const QStringList ordinary = readNames(
        QStringLiteral("select RDB$INDEX_NAME from RDB$INDICES  where RDB$INDEX_NAME not containing 'RDB$' and RDB$INDEX_NAME "
                       "not containing 'FK_' and RDB$INDEX_NAME not containing 'PK_' and coalesce(RDB$UNIQUE_FLAG, 0) = 0"));
    int done = 0;
    setProgress(0, static_cast<int>(ordinary.size()));
    for (const QString &name : ordinary) {
        DM->UpdateDBbySQL(QStringLiteral("alter index ") + name + QStringLiteral(" inactive"));
        DM->UpdateDBbySQL(QStringLiteral("alter index ") + name + QStringLiteral(" active"));
        setProgress(++done, static_cast<int>(ordinary.size()));
    }

    const QStringList all = readNames(QStringLiteral("select RDB$INDEX_NAME from RDB$INDICES"));
    done = 0;
    setProgress(0, static_cast<int>(all.size()));
    for (const QString &name : all) {
        DM->UpdateDBbySQL(QStringLiteral("SET STATISTICS INDEX  ") + name);
        setProgress(++done, static_cast<int>(all.size()));
    }
    Msg::plain(QString::fromUtf8(MaintenanceDone));
    setProgress(0, static_cast<int>(all.size()));
}

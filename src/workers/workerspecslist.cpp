#include "workerspecslist.h"

#include "dataset.h"
#include "gridstyles.h"

#include <QHeaderView>
#include <QLabel>

namespace {

QString fieldText(Dataset *ds, int row, const char *field)
{
    return ds->value(row, QString::fromLatin1(field)).toString().trimmed();
}

}   // namespace

WorkerSpecsList::WorkerSpecsList(Dataset *specs, QWidget *parent) : QTreeWidget(parent), m_ds(specs)
{
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Специализация"), QStringLiteral("Клиент")});
    header()->setSectionResizeMode(QHeaderView::Stretch);
    header()->setSectionsMovable(false);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);

    m_empty = new QLabel(QStringLiteral("<Специализации не присвоены>"), viewport());
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette p = m_empty->palette();
    p.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    m_empty->setPalette(p);

    for (auto signal : {&Dataset::reset, &Dataset::rowsAppended, &Dataset::closed, &Dataset::opened}) {
        connect(m_ds, signal, this, &WorkerSpecsList::rebuild);
    }
    connect(m_ds, &Dataset::rowChanged, this, &WorkerSpecsList::rebuild);
    connect(m_ds, &Dataset::rowRemoved, this, &WorkerSpecsList::rebuild);
    rebuild();
}

QString WorkerSpecsList::emptyText() const { return m_empty->text(); }

bool WorkerSpecsList::isShowingEmptyText() const { return !m_empty->isHidden(); }

QString WorkerSpecsList::previewText(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item && item->childCount() > 0 ? item->child(0)->text(0) : QString();
}

void WorkerSpecsList::setNoWorker(bool on)
{
    if (m_noWorker == on) { return; }
    m_noWorker = on;
    rebuild();
}

void WorkerSpecsList::rebuild()
{
    clear();
    const GridStyle yellow = GridStyles::get(QStringLiteral("LigthYel"));
    const int rows = m_ds->isOpen() && !m_noWorker ? m_ds->rowCount() : 0;
    for (int r = 0; r < rows; ++r) {
        auto *item = new QTreeWidgetItem(this, {fieldText(m_ds, r, "SPEC_S"), fieldText(m_ds, r, "CLIENT_NAME")});
        auto *preview = new QTreeWidgetItem(item, {fieldText(m_ds, r, "COMMS")});
        for (QTreeWidgetItem *i : {item, preview}) {
            for (int c = 0; c < columnCount(); ++c) { i->setBackground(c, yellow.background); }
        }
        preview->setForeground(0, QColor(0x00, 0x40, 0x80));
        preview->setFirstColumnSpanned(true);
        item->setExpanded(true);
    }
    m_empty->setVisible(rows == 0);
    placeEmptyLabel();
}

void WorkerSpecsList::placeEmptyLabel() { m_empty->setGeometry(viewport()->rect()); }

void WorkerSpecsList::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    placeEmptyLabel();
}

#pragma once

#include <QTreeWidget>

class Dataset;
class QLabel;

// The card's read-only list of the worker's specialties: one light yellow
// row per specialty ("Специализация", "Клиент") with its note shown as a
// preview line under it. Follows the shared specialty dataset, whichever
// screen opened it last.
class WorkerSpecsList : public QTreeWidget
{
    Q_OBJECT
public:
    explicit WorkerSpecsList(Dataset *specs, QWidget *parent = nullptr);

    QString emptyText() const;
    bool isShowingEmptyText() const;
    // The note under a row (empty when there is none).
    QString previewText(int row) const;
    // Shows no rows while the card has no worker (a new one, or none at all).
    void setNoWorker(bool on);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void placeEmptyLabel();

    Dataset *m_ds;
    QLabel *m_empty;
    bool m_noWorker = false;
};

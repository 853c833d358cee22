#pragma once

#include <QWidget>

// The tab "  Анкеты сотрудников": the worker register and card.
class WorkersPage : public QWidget
{
    Q_OBJECT
public:
    explicit WorkersPage(QWidget *parent = nullptr);
    // The worker shown when the tab opens (0 at start).
    qint64 rememberedWorker = 0;
    void WorkersTabShow();
    void WorkersTabHide();
};

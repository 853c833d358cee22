#pragma once

#include <QWidget>

// The tab "  Менеджмент": orders of the chosen client.
class OrdersPage : public QWidget
{
    Q_OBJECT
public:
    explicit OrdersPage(QWidget *parent = nullptr);
    void OrdersTabShow();
};

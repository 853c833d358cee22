#include "orderspage.h"

OrdersPage::OrdersPage(QWidget *parent) : QWidget(parent) {}

void OrdersPage::OrdersTabShow() {}

#include "workerspage.h"

WorkersPage::WorkersPage(QWidget *parent) : QWidget(parent) {}

void WorkersPage::WorkersTabShow() {}

void WorkersPage::WorkersTabHide() {}

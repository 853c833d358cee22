#include "mainform.h"

TMF *MF = nullptr;

TMF::TMF(QWidget *parent) : QMainWindow(parent) { MF = this; }

TMF::~TMF()
{
    if (MF == this) { MF = nullptr; }
}

void TMF::FormCreate() {}

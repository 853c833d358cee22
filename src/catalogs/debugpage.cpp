/*
 * Builds the diagnostic page: a note, a read-only non-wrapping log that starts with a header line,
 * and one button that toggles monitoring. Lines reach the log from DM's monitorLine signal,
 * connected in the constructor. Button4Click writes its own on or off line through the same
 * appendLine.
 */
#include "debugpage.h"

#include "application.h"
#include "tdm.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

DebugPage::DebugPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet1"));
    auto *lay = new QVBoxLayout(this);
    auto *note = new QLabel(QStringLiteral("Страница служит для вывода информации, помогающей разобраться в нештатных ситуациях. "
                                           "По окончании тестирования она больше не будет показываться."),
                            this);
    note->setWordWrap(true);
    lay->addWidget(note);
    auto *memoLbl = new QLabel(QStringLiteral("Журнал запросов:"), this);
    Debug_Memo = new QPlainTextEdit(this);
    Debug_Memo->setObjectName(QStringLiteral("Debug_Memo"));
    Debug_Memo->setReadOnly(true);
    Debug_Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Debug_Memo->setPlainText(QString::fromUtf8(MemoHeader));
    memoLbl->setBuddy(Debug_Memo);
    lay->addWidget(memoLbl);
    lay->addWidget(Debug_Memo, 1);
    Button4 = new QPushButton(QStringLiteral("Включить режим отладки"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    lay->addWidget(Button4, 0, Qt::AlignLeft);

    connect(Button4, &QPushButton::clicked, this, [this] { runGuarded([this] { Button4Click(); }); });
    // DM must already be set when this page is constructed. The connection lasts as long as the
    // page.
    connect(DM, &TDM::monitorLine, this, &DebugPage::appendLine);
}

void DebugPage::appendLine(const QString &line) { Debug_Memo->appendPlainText(line); }

void DebugPage::Button4Click()
{
    // The new monitor state is the opposite of the current one. DebugMode is negated on its own,
    // not set from this value.
    const bool on = !DM->isMonitorOn();
    DM->setMonitorOn(on);
    appendLine(on ? QStringLiteral("Режим отлаки включен.") : QStringLiteral("Режим отлаки выключен."));
    DM->DebugMode = !DM->DebugMode;
}

/*
 * Builds the filter controls of the worker selection dialog and turns their state into a SQL
 * condition text. The constructor lays the controls on a two-row grid and forwards the buttons,
 * and Enter in the number and name fields, as applyRequested / clearRequested; loadChoices() fills
 * the five choice lists from catalogs. filterText() reads the controls in a fixed priority
 * (number, then name, then all the others combined), and clientCondition() gives its leading
 * client part, which the dialog detects as a prefix. The event filter limits typing in the number
 * field and lets Delete clear a choice list.
 */
#include "workerfilterpanel.h"

#include "tdm.h"
#include "widgethelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyle>

namespace {

// Apply-button colours, chosen by showApplied() and returned by buttonColor().
const QColor NoFilterColor(0xC0, 0xDC, 0xC0);
const QColor FilterOnColor(0xFB, 0xB9, 0xB7);

// One choice list: the hint serves as placeholder, tooltip and accessible name; its width follows
// minimumContentsLength (12 characters unless the caller resets it).
QComboBox *choiceCombo(const QString &name, const QString &hint, QWidget *parent)
{
    auto *cb = new QComboBox(parent);
    cb->setObjectName(name);
    cb->setPlaceholderText(hint);
    cb->setToolTip(hint);
    cb->setAccessibleName(hint);
    cb->setMinimumContentsLength(12);
    cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return cb;
}

}   // namespace

WorkerFilterPanel::WorkerFilterPanel(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);

    UchNum_edt = new QLineEdit(this);
    UchNum_edt->setObjectName(QStringLiteral("UchNum_edt"));
    UchNum_edt->setPlaceholderText(QStringLiteral("Уч. номер..."));
    UchNum_edt->setAccessibleName(QStringLiteral("Уч. номер..."));
    // At most nine digits; only digits ever reach the ID = clause in filterText().
    UchNum_edt->setMaxLength(9);
    // Typed keys are filtered below; the validator also keeps pasted text to digits.
    UchNum_edt->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), UchNum_edt));
    // The panel's eventFilter drops typed keys that are not digits.
    UchNum_edt->installEventFilter(this);
    UchNum_edt->setMaximumWidth(110);

    FIO_edt = new QLineEdit(this);
    FIO_edt->setObjectName(QStringLiteral("FIO_edt"));
    FIO_edt->setPlaceholderText(QStringLiteral("Ф.И.О. (краткое)..."));
    FIO_edt->setAccessibleName(QStringLiteral("Ф.И.О. (краткое)..."));
    FIO_edt->setMaxLength(150);   // the length of the short name

    Gend_CB = choiceCombo(QStringLiteral("Gend_CB"), QStringLiteral("Пол"), this);
    Gend_CB->setMinimumContentsLength(8);
    Spec_CB = choiceCombo(QStringLiteral("Spec_CB"), QStringLiteral("Специализация"), this);
    Dep_CB = choiceCombo(QStringLiteral("Dep_CB"), QStringLiteral("Позразделение"), this);
    WorkedFor_CB = choiceCombo(QStringLiteral("WorkedFor_CB"), QStringLiteral("Раньше работал у клиента..."), this);
    WorkedFor_CB->setMinimumContentsLength(22);
    MetroFiltr_CB = choiceCombo(QStringLiteral("MetroFiltr_CB"), QStringLiteral("Станция метро"), this);
    // With the filter installed, Delete returns any of these five lists to no choice.
    for (QComboBox *cb : {Gend_CB, Spec_CB, Dep_CB, WorkedFor_CB, MetroFiltr_CB}) { cb->installEventFilter(this); }

    UseAge_CB = new QCheckBox(QStringLiteral("Возраст от:"), this);
    UseAge_CB->setObjectName(QStringLiteral("UseAge_CB"));
    AgeFrom_spn = new QSpinBox(this);
    AgeFrom_spn->setObjectName(QStringLiteral("AgeFrom_spn"));
    AgeFrom_spn->setAccessibleName(QStringLiteral("Возраст от:"));
    auto *toLbl = new QLabel(QStringLiteral("до"), this);
    AgeEnd_spn = new QSpinBox(this);
    AgeEnd_spn->setObjectName(QStringLiteral("AgeEnd_spn"));
    toLbl->setBuddy(AgeEnd_spn);
    AgeEnd_spn->setAccessibleName(QStringLiteral("до"));
    // Ages run 0 to 100; the preset band of 20 to 55 counts only while UseAge_CB is checked.
    for (QSpinBox *s : {AgeFrom_spn, AgeEnd_spn}) { s->setRange(0, 100); }
    AgeFrom_spn->setValue(20);
    AgeEnd_spn->setValue(55);

    LKM_CB = new QCheckBox(QStringLiteral("Есть ЛКМ"), this);
    LKM_CB->setObjectName(QStringLiteral("LKM_CB"));

    SetFiltr_Btn = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), this);
    SetFiltr_Btn->setObjectName(QStringLiteral("SetFiltr_Btn"));
    SetFiltr_Btn->setToolTip(QStringLiteral("Применить фильтр"));
    SetFiltr_Btn->setAccessibleName(QStringLiteral("Применить фильтр"));
    UnsetFiltr_Btn = new QPushButton(style()->standardIcon(QStyle::SP_DialogResetButton), QString(), this);
    UnsetFiltr_Btn->setObjectName(QStringLiteral("UnsetFiltr_Btn"));
    UnsetFiltr_Btn->setToolTip(QStringLiteral("Убрать все фильтры"));
    UnsetFiltr_Btn->setAccessibleName(QStringLiteral("Убрать все фильтры"));
    for (QPushButton *b : {SetFiltr_Btn, UnsetFiltr_Btn}) {
        b->setMinimumSize(40, 28);
        // No button takes Enter: Enter in the number or name field applies the filter.
        b->setAutoDefault(false);
    }

    grid->addWidget(UchNum_edt, 0, 0);
    grid->addWidget(FIO_edt, 0, 1, 1, 2);
    grid->addWidget(Gend_CB, 0, 3);
    grid->addWidget(Spec_CB, 0, 4);
    grid->addWidget(Dep_CB, 0, 5);
    grid->addWidget(MetroFiltr_CB, 0, 6);
    grid->addWidget(SetFiltr_Btn, 0, 7);

    auto *age = new QHBoxLayout;
    age->addWidget(UseAge_CB);
    age->addWidget(AgeFrom_spn);
    age->addWidget(toLbl);
    age->addWidget(AgeEnd_spn);
    age->addStretch(1);
    grid->addLayout(age, 1, 0, 1, 2);
    grid->addWidget(LKM_CB, 1, 2);
    grid->addWidget(WorkedFor_CB, 1, 3, 1, 4);
    grid->addWidget(UnsetFiltr_Btn, 1, 7);
    grid->setColumnStretch(1, 2);
    for (int c = 3; c <= 6; ++c) { grid->setColumnStretch(c, 1); }

    connect(SetFiltr_Btn, &QPushButton::clicked, this, &WorkerFilterPanel::applyRequested);
    connect(UnsetFiltr_Btn, &QPushButton::clicked, this, &WorkerFilterPanel::clearRequested);
    connect(UchNum_edt, &QLineEdit::returnPressed, this, &WorkerFilterPanel::applyRequested);
    connect(FIO_edt, &QLineEdit::returnPressed, this, &WorkerFilterPanel::applyRequested);
    // The panel starts in the no-filter colour.
    showApplied(false);
}

void WorkerFilterPanel::loadChoices()
{
    // Without an open database the lists are left as they are.
    if (!DM->DB->isOpen()) { return; }
    ChoiceList list;
    // One list object is refilled for each combo; gender and department come from numbered
    // catalogs, specialty and station from ID/Name queries, clients from LoadClientChoices.
    DM->StrListFromCatNum(100, list, false);
    FillCombo(Gend_CB, list);
    DM->StrListFromCat(QStringLiteral("Select ID, Name from SPECS"), list, true);
    FillCombo(Spec_CB, list);
    DM->StrListFromCatNum(600, list, false);
    FillCombo(Dep_CB, list);
    LoadClientChoices(list);
    FillCombo(WorkedFor_CB, list);
    DM->StrListFromCat(QStringLiteral("Select ID, Name from METRO_STATIONS"), list, true);
    FillCombo(MetroFiltr_CB, list);
    // No entry is chosen after a fill, so a freshly loaded panel adds no conditions.
    for (QComboBox *cb : {Gend_CB, Spec_CB, Dep_CB, WorkedFor_CB, MetroFiltr_CB}) { cb->setCurrentIndex(-1); }
}

QString WorkerFilterPanel::filterText() const
{
    const QString And = QStringLiteral(" and ");
    // The number is digits only, so it can stand in the statement.
    if (!UchNum_edt->text().isEmpty()) { return And + QStringLiteral(" ID = ") + UchNum_edt->text(); }
    // The name goes to the server as a parameter, never as statement text.
    if (!FIO_edt->text().isEmpty()) { return And + QStringLiteral(" upper(fio_short) starting :") + FioParam; }

    // Neither number nor name is set here, so the client condition (if any) comes first, then one
    // clause per chosen control. E.g. department key 3 with ЛКМ checked gives " and DEPARTMENT_ID
    // = 3 and HAVELKM = 1".
    QString f = clientCondition();
    // The third gender entry stands for "any".
    if (Gend_CB->currentIndex() >= 0 && Gend_CB->currentIndex() != 2) {
        f += And + QStringLiteral("GEND_ID = %1").arg(GetIntFromCombo(Gend_CB));
    }
    if (Spec_CB->currentIndex() >= 0) {
        // A per-row check by a server procedure that takes the row's ID and the chosen specialty
        // key.
        f += And + QStringLiteral(" ((SELECT Res FROM CHECK_WORKER_BYSPEC(ID,%1)) =1)").arg(GetIntFromCombo(Spec_CB));
    }
    if (Dep_CB->currentIndex() >= 0) { f += And + QStringLiteral("DEPARTMENT_ID = %1").arg(GetIntFromCombo(Dep_CB)); }
    if (MetroFiltr_CB->currentIndex() >= 0) { f += And + QStringLiteral("METRO_ID = %1").arg(GetIntFromCombo(MetroFiltr_CB)); }
    if (LKM_CB->isChecked()) { f += And + QStringLiteral("HAVELKM = 1"); }
    // Age is the difference of years only, with month and day ignored, and between includes both
    // ends; with 20 to 55, ages 20 and 55 themselves pass.
    if (UseAge_CB->isChecked()) {
        f += And
             + QStringLiteral("((extract(year from current_date) - extract(year from w.birthdate)) between %1 and %2)")
                   .arg(AgeFrom_spn->text(), AgeEnd_spn->text());
    }
    return f;
}

QString WorkerFilterPanel::clientCondition() const
{
    // Empty when the number or name is set, since filterText() returns before using it, or when no
    // client is chosen; so a non-empty result is always the start of filterText().
    if (!UchNum_edt->text().isEmpty() || !FIO_edt->text().isEmpty() || WorkedFor_CB->currentIndex() < 0) { return {}; }
    return QStringLiteral(" and ((select Res from check_worker_byclient(%1, ID)) = 1)").arg(chosenClient());
}

// Index -1 (nothing chosen) gives 0.
qint64 WorkerFilterPanel::chosenClient() const { return WorkedFor_CB->currentIndex() >= 0 ? GetIntFromCombo(WorkedFor_CB) : 0; }

// Upper-cased to match upper(fio_short) starting with the parameter.
QString WorkerFilterPanel::fioFilterValue() const { return FIO_edt->text().toUpper(); }

// The age spin values keep their numbers; only the check box that enables them is cleared.
void WorkerFilterPanel::clear(bool presetsToo)
{
    MetroFiltr_CB->setCurrentIndex(-1);
    WorkedFor_CB->setCurrentIndex(-1);
    FIO_edt->clear();
    UchNum_edt->clear();
    Dep_CB->setCurrentIndex(-1);
    UseAge_CB->setChecked(false);
    LKM_CB->setChecked(false);
    if (presetsToo) {
        Spec_CB->setCurrentIndex(-1);
        Gend_CB->setCurrentIndex(-1);
    }
}

void WorkerFilterPanel::showApplied(bool applied)
{
    // Stored so buttonColor() can report it; the stylesheet repaints the apply button.
    m_color = applied ? FilterOnColor : NoFilterColor;
    SetFiltr_Btn->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid #8A8A8A; border-radius: 3px; }")
            .arg(m_color.name()));
}

bool WorkerFilterPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (watched == UchNum_edt) {
            // Only digits, Backspace and Enter; other typed characters are dropped.
            const QString text = k->text();
            // Printable text counts as typing; keys without text or with control text (Backspace,
            // Enter, arrows) pass. Any printable key other than a single 0-9 is consumed.
            const bool typed = !text.isEmpty() && text.at(0).isPrint();
            if (typed && !(text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))) { return true; }
        } else if (auto *cb = qobject_cast<QComboBox *>(watched)) {
            // Delete empties a choice list.
            if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
                cb->setCurrentIndex(-1);
                return true;
            }
        }
    }
    // Every other event gets the default handling.
    return QWidget::eventFilter(watched, event);
}

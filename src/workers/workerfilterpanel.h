#pragma once

#include <QColor>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The filter controls of the worker selection dialog, across its top: the
// number, the name, the choice lists, the age band, "Есть ЛКМ", and the
// buttons that apply and remove the filter. It builds the filter text; the
// dialog applies it to its list.
class WorkerFilterPanel : public QWidget
{
    Q_OBJECT
public:
    // The parameter a name filter refers to, so that typed text never
    // becomes part of the statement.
    static inline const QString FioParam = QStringLiteral("FIO_FILTR");

    explicit WorkerFilterPanel(QWidget *parent = nullptr);

    // Fills the choice lists from the catalogs; none is chosen.
    void loadChoices();

    // The filter text appended to the list's designed text. Every condition
    // starts with " and ". A number filters alone, then a name alone; else
    // the chosen client, gender (not the third entry, which stands for any),
    // specialty, department, station, "Есть ЛКМ" and the age band.
    QString filterText() const;
    // The client condition that filterText() starts with when a client is
    // chosen and neither the number nor the name wins; empty otherwise.
    QString clientCondition() const;
    // The chosen client's key (0: none).
    qint64 chosenClient() const;
    // The value of FioParam: the typed name, upper-cased.
    QString fioFilterValue() const;
    static bool usesFioParam(const QString &filter) { return filter.contains(QLatin1Char(':') + FioParam); }

    // Clears the controls; the specialty and gender too when `presetsToo`
    // (from the Orders tab they keep the order point's presets).
    void clear(bool presetsToo);

    // The apply button's colour: #FBB9B7 while a filter is in force, #C0DCC0 without.
    void showApplied(bool applied);
    QColor buttonColor() const { return m_color; }

    QLineEdit *UchNum_edt, *FIO_edt;
    QComboBox *Gend_CB, *Spec_CB, *Dep_CB, *WorkedFor_CB, *MetroFiltr_CB;
    QCheckBox *UseAge_CB, *LKM_CB;
    QSpinBox *AgeFrom_spn, *AgeEnd_spn;
    QPushButton *SetFiltr_Btn, *UnsetFiltr_Btn;

signals:
    // The apply button, or Enter in the number or name field.
    void applyRequested();
    void clearRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor m_color;
};

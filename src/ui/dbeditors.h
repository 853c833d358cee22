#pragma once

#include "dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

// Data-bound editors of the cards. They show the current row's field and
// write to it only while the dataset is being edited or inserted; they never
// start editing by themselves (typing while the row is only viewed does
// nothing). Enter moves the focus to the next control, Shift+Enter to the
// previous one. A value the dataset refuses (a character outside WIN1251) is
// reported and the editor shows the stored value again.

class DbLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    DbLineEdit(Dataset *ds, const QString &field, QWidget *parent = nullptr);
    QString field() const { return m_field; }
    Dataset *dataset() const { return m_ds; }
    void refresh();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void store();
    Dataset *m_ds;
    QString m_field;
    bool m_loading = false;
};

// Multi-line text; Enter moves on (takes no line breaks from Enter).
class DbMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    DbMemo(Dataset *ds, const QString &field, QWidget *parent = nullptr);
    Dataset *dataset() const { return m_ds; }
    QString field() const { return m_field; }
    void refresh();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void store();
    Dataset *m_ds;
    QString m_field;
    bool m_loading = false;
};

// Date without time; Delete clears it (null); Enter / Shift+Enter move the focus.
// "01.02.85" is completed to 01.02.1985 when the entry is finished. A date
// that does not exist or is incomplete (31.02.2020, 12.05) is refused when
// the entry is finished, and the row is not saved while it stands: the field
// says so and keeps the focus, with what was typed.
class DbDateEdit : public QLineEdit
{
    Q_OBJECT
public:
    DbDateEdit(Dataset *ds, const QString &field, QWidget *parent = nullptr);
    QDate date() const;   // invalid when empty
    Dataset *dataset() const { return m_ds; }
    QString field() const { return m_field; }
    void refresh();
    // A finished entry that is not a date (while the row is being edited).
    bool entryRefused() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    // `finished`: the entry is complete (Enter, leaving), so a two-digit year counts.
    void store(bool finished);
    void showValue(bool force);
    void complain();
    Dataset *m_ds;
    QString m_field;
    bool m_loading = false;
    int m_complaint = 0;   // counts complaints, so that a deferred one is not repeated
};

// A lookup over a list dataset: shows `display`, stores `key`.
class DbLookupCombo : public QComboBox
{
    Q_OBJECT
public:
    DbLookupCombo(Dataset *ds, const QString &field, Dataset *list, const QString &key = QStringLiteral("ID"),
                  const QString &display = QStringLiteral("NAME"), QWidget *parent = nullptr);
    Dataset *dataset() const { return m_ds; }
    QString field() const { return m_field; }
    void refresh();   // reloads the items from the list dataset and shows the value
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    void reloadItems();
    void showValue();
    void choose(int index);
    Dataset *m_ds, *m_list;
    QString m_field, m_key, m_display;
    bool m_loading = false;
};

// Check box storing 1/0.
class DbCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    DbCheckBox(Dataset *ds, const QString &field, const QString &text, QWidget *parent = nullptr);
    Dataset *dataset() const { return m_ds; }
    QString field() const { return m_field; }
    void refresh();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void nextCheckState() override;

private:
    Dataset *m_ds;
    QString m_field;
    bool m_loading = false;
};

class DbSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    DbSpinBox(Dataset *ds, const QString &field, int minimum, int maximum, QWidget *parent = nullptr);
    Dataset *dataset() const { return m_ds; }
    QString field() const { return m_field; }
    void refresh();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void store(int value);
    Dataset *m_ds;
    QString m_field;
    bool m_loading = false;
};

// Read-only text of a field; `format` may turn the value into text.
class DbLabel : public QLabel
{
    Q_OBJECT
public:
    DbLabel(Dataset *ds, const QString &field, QWidget *parent = nullptr);
    std::function<QString(const QVariant &)> format;
    void refresh();

private:
    Dataset *m_ds;
    QString m_field;
};

// The dataset and field a data-bound editor shows (null and empty for other widgets).
std::pair<Dataset *, QString> BoundField(const QWidget *editor);
// Gives the field of a data-bound editor the caption of its label, by which
// messages name it.
void NameFieldAfterCaption(const QWidget *editor, const QString &caption);

// The hidden "Changer": reports every change of the current row's key value
// (moving, re-opening, adding, saving a new row). text() is empty without a
// current row or key.
class Changer : public QObject
{
    Q_OBJECT
public:
    Changer(Dataset *ds, const QString &field = QStringLiteral("ID"), QObject *parent = nullptr);
    QString text() const { return m_text; }
    qint64 id() const { return m_text.toLongLong(); }
    bool isEmpty() const { return m_text.isEmpty(); }
    void check();   // re-reads the value, emits changed() when it differs
signals:
    void changed();

private:
    Dataset *m_ds;
    QString m_field;
    QString m_text;
};

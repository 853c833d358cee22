#pragma once

#include <QDateEdit>
#include <QTimeEdit>

// Date and time editors of a filter that may also stand empty (no
// condition): Delete empties them, typing or stepping fills them again.
// An empty editor shows no text and reports isEmpty(); its date() or
// time() keep the last value.

class ClearableDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit ClearableDateEdit(QWidget *parent = nullptr);
    bool isEmpty() const { return m_empty; }
    void clearValue();
    void setValue(const QDate &date);
    // The displayed text ("dd.MM.yyyy"), empty when empty.
    QString shownText() const;

protected:
    QString textFromDateTime(const QDateTime &dt) const override;
    void keyPressEvent(QKeyEvent *e) override;
    void stepBy(int steps) override;

private:
    bool m_empty = false;
};

// Hours and minutes; stepping wraps round midnight.
class ClearableTimeEdit : public QTimeEdit
{
    Q_OBJECT
public:
    explicit ClearableTimeEdit(QWidget *parent = nullptr);
    bool isEmpty() const { return m_empty; }
    void clearValue();
    void setValue(const QTime &time);
    // The displayed text ("HH:mm"), empty when empty.
    QString shownText() const;

protected:
    QString textFromDateTime(const QDateTime &dt) const override;
    void keyPressEvent(QKeyEvent *e) override;
    void stepBy(int steps) override;

private:
    bool m_empty = false;
};

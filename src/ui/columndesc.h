#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class Dataset;

// How a grid column shows and edits its field.
struct ColumnDesc
{
    enum Editor { Text, Memo, TimeOfDay, Date, Spin, MoneyEdit, Lookup, Check, ButtonText };

    QString caption;
    QString field;
    Editor editor = Text;
    bool hidden = false;
    bool readOnly = false;
    bool focusable = true;
    // Text typed here is never shown (a password): the editor echoes dots.
    bool secret = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int width = 0;   // 0: automatic
    // Spin: minimum, maximum, step (hours move in 0.5).
    double spinMin = 0, spinMax = 1000000, spinStep = 1;
    // TimeOfDay: minutes of Page Up / Page Down (0: the editor's own step).
    int timeLargeStep = 0;
    bool spinDecimal = false;   // fractional values as Money
    // Lookup: the list dataset, its key and shown columns.
    Dataset *lookup = nullptr;
    QString lookupKey = QStringLiteral("ID");
    QString lookupDisplay = QStringLiteral("NAME");
    // Lookup without a list dataset: a fixed drop-down whose entry i stores i + 1.
    QStringList choices;
    // Display text of a value (e.g. five-digit numbers); empty: the default.
    std::function<QString(const QVariant &)> displayText;
    // Style name of a cell (see GridStyles), by row of the dataset.
    std::function<QString(int row)> cellStyle;

    static ColumnDesc text(const QString &caption, const QString &field)
    {
        ColumnDesc c;
        c.caption = caption;
        c.field = field;
        return c;
    }
};

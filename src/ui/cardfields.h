#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class Dataset;
class QGridLayout;
class QWidget;

// One field of a card, as a row of the card's table: which frame holds it,
// its number and caption, the column it edits and with what, and its cell in
// the frame's grid. The order of the table is the order in which Enter and
// Tab walk the fields.
struct CardField
{
    enum Kind {
        Text,     // DbLineEdit; `limit`: the most characters (0: the column's)
        Date,     // DbDateEdit, at most 110 pixels wide
        Lookup,   // DbLookupCombo over `list` (ID shown as NAME)
        Check,    // DbCheckBox with the caption as its own text
        Memo,     // DbMemo, `limit` pixels high
        Spin,     // DbSpinBox from 0 to `limit`, at the left of its cell
        Value,    // DbLabel: read-only, not on the tab walk
    };
    enum CaptionPlace {
        Beside,        // in the column before the editor
        BesideRight,   // the same, flush right
        Above,         // in the row above, across the editor's columns
        None,          // no label: the caption is the editor's name for assistive tools
    };

    // Receives the editor made for the row (the card's member), whatever its type.
    struct Slot
    {
        template <typename T>
        Slot(T *&member) : assign([&member](QWidget *w) { member = qobject_cast<T *>(w); })
        {}
        std::function<void(QWidget *)> assign;
    };

    int frame;    // the frame, as the card numbers them
    int number;   // shown before the caption ("1. Ф.И.О.:"); 0: none
    const char *caption;
    const char *field;
    Kind kind;
    Slot slot;
    const char *name;   // the editor's object name
    int row, column, span = 1;
    CaptionPlace captionAt = Beside;
    Dataset *list = nullptr;
    int limit = 0;
};

// Builds a card from its table, frame by frame: makes the editors bound to
// the dataset, their caption labels (buddies, by whose text messages name the
// field) and puts both in the frame's grid. Editors of a table that share one
// cell stand side by side in it. The card calls place() for each frame once
// it has made the frame's grid, and chainTabOrder() at the end.
class CardFields
{
public:
    CardFields(Dataset *ds, QWidget *card, QList<CardField> table);

    // Makes and lays out the fields of one frame in its grid.
    void place(int frame, QGridLayout *grid);
    // Tab and Enter walk the editors in the order of the table.
    void chainTabOrder();
    // The editors made so far, in the order of the table (labels of Value rows left out).
    QList<QWidget *> editors() const { return m_editors; }

private:
    QWidget *makeEditor(const CardField &f);
    Dataset *m_ds;
    QWidget *m_card;
    QList<CardField> m_table;
    QList<QWidget *> m_editors;
};

/*
 * Turns a table of CardField rows into data-bound editors placed in a card's grids. place makes,
 * for one frame, each row's editor through makeEditor, its caption label and its grid cell; rows
 * that name the same cell are gathered and laid side by side. makeEditor hands each editor to the
 * row's slot and records all but Value editors in m_editors, which chainTabOrder later links in
 * table order.
 */
#include "cardfields.h"

#include "dbeditors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

namespace {

constexpr int DateWidth = 110;

QString captionText(const CardField &f)
{
    const QString caption = QString::fromUtf8(f.caption);
    // Number 1 with caption "Ф.И.О.:" gives "1. Ф.И.О.:"; number 0 leaves the caption alone.
    return f.number > 0 ? QStringLiteral("%1. %2").arg(f.number).arg(caption) : caption;
}

}   // namespace

CardFields::CardFields(Dataset *ds, QWidget *card, QList<CardField> table) : m_ds(ds), m_card(card), m_table(std::move(table)) {}

QWidget *CardFields::makeEditor(const CardField &f)
{
    const QString field = QString::fromLatin1(f.field);
    QWidget *w = nullptr;
    switch (f.kind) {
    case CardField::Text: {
        auto *e = new DbLineEdit(m_ds, field, m_card);
        if (f.limit > 0) { e->setMaxLength(f.limit); }
        w = e;
        break;
    }
    case CardField::Date: {
        auto *e = new DbDateEdit(m_ds, field, m_card);
        e->setMaximumWidth(DateWidth);
        w = e;
        break;
    }
    case CardField::Lookup:
        w = new DbLookupCombo(m_ds, field, f.list, QStringLiteral("ID"), QStringLiteral("NAME"), m_card);
        break;
    case CardField::Check:
        w = new DbCheckBox(m_ds, field, captionText(f), m_card);
        break;
    case CardField::Memo: {
        auto *e = new DbMemo(m_ds, field, m_card);
        e->setFixedHeight(f.limit);
        w = e;
        break;
    }
    case CardField::Spin:
        w = new DbSpinBox(m_ds, field, 0, f.limit, m_card);
        break;
    case CardField::Value:
        w = new DbLabel(m_ds, field, m_card);
        break;
    }
    w->setObjectName(QString::fromLatin1(f.name));
    // The slot stores the editor in the card's member, cast to that member's type.
    f.slot.assign(w);
    if (f.kind != CardField::Value) { m_editors << w; }
    return w;
}

void CardFields::place(int frame, QGridLayout *grid)
{
    // Editors that share a cell, by the cell.
    QList<QPair<const CardField *, QList<QWidget *>>> cells;
    for (const CardField &f : m_table) {
        if (f.frame != frame) { continue; }
        QWidget *editor = makeEditor(f);
        if (f.kind == CardField::Check) {
            // A check box carries its caption itself.
        } else if (f.captionAt == CardField::None) {
            editor->setAccessibleName(QString::fromUtf8(f.caption));
        } else {
            const QString text = captionText(f);
            auto *label = new QLabel(text, m_card);
            label->setBuddy(editor);
            // The label is the editor's buddy, and the same text goes to NameFieldAfterCaption for
            // the editor.
            NameFieldAfterCaption(editor, text);
            switch (f.captionAt) {
            case CardField::Beside:
                // Beside puts the label one column left, so such rows need column 1 or more; Above
                // needs row 1 or more.
                grid->addWidget(label, f.row, f.column - 1);
                break;
            case CardField::BesideRight:
                grid->addWidget(label, f.row, f.column - 1, Qt::AlignRight);
                break;
            case CardField::Above:
                grid->addWidget(label, f.row - 1, f.column, 1, f.span);
                break;
            case CardField::None:
                break;
            }
        }
        // Cells are matched by row and column only; the first row in a cell decides its span and
        // kind below, and the pointer into m_table stays valid because the table does not change
        // here.
        auto same = [&f](const auto &cell) { return cell.first->row == f.row && cell.first->column == f.column; };
        if (auto it = std::find_if(cells.begin(), cells.end(), same); it != cells.end()) {
            it->second << editor;
        } else {
            cells.append({&f, {editor}});
        }
    }
    for (const auto &[f, editors] : cells) {
        // Two editors in cell (3, 2) with span 2 go into one horizontal layout over columns 2 and
        // 3, with a stretch after them so they keep to the left.
        if (editors.size() > 1) {
            auto *side = new QHBoxLayout;
            for (QWidget *e : editors) { side->addWidget(e); }
            side->addStretch();
            grid->addLayout(side, f->row, f->column, 1, f->span);
        } else if (f->kind == CardField::Spin) {
            grid->addWidget(editors.first(), f->row, f->column, Qt::AlignLeft);
        } else {
            grid->addWidget(editors.first(), f->row, f->column, 1, f->span);
        }
    }
}

void CardFields::chainTabOrder()
{
    // Pairs each editor with the next; with fewer than two editors nothing is set.
    for (int i = 1; i < m_editors.size(); ++i) { QWidget::setTabOrder(m_editors.at(i - 1), m_editors.at(i)); }
}

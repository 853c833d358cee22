#pragma once

// Driving screens as a user does: typing, clicking buttons and grid rows,
// keys, with the window active so that the focus really moves.

#include "datagrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace UiFlow {

// Shows a window and waits until it is the active one.
inline bool activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// Types text key by key into a widget (any alphabet); once a key opens an
// editor inside it (a grid cell), the rest goes to that editor.
inline void type(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        QWidget *focus = QApplication::focusWidget();
        QWidget *target = focus && w->isAncestorOf(focus) ? focus : w;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

// A key pressed where the keyboard focus is (or on `w` when no widget has it).
inline void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier, QWidget *w = nullptr)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    if (target) { QTest::keyClick(target, k, mods); }
}

// A mouse click on a button (which takes the focus first, as a real click does).
inline void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center()); }

// The view position of a dataset row and grid column (invalid when filtered out).
inline QModelIndex viewIndex(DataGrid *grid, int datasetRow, int column = -1)
{
    if (column < 0) {
        column = 0;
        while (column < grid->model()->columnCount() && grid->view()->isColumnHidden(column)) { ++column; }
    }
    return grid->proxy()->mapFromSource(grid->model()->index(datasetRow, column));
}

// Clicks a cell of the grid as the mouse does (focus, current row, selection).
inline void clickCell(DataGrid *grid, const QModelIndex &viewIdx)
{
    QTableView *v = grid->view();
    v->scrollTo(viewIdx);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(viewIdx).center());
}

inline void clickRow(DataGrid *grid, int datasetRow, int column = -1) { clickCell(grid, viewIndex(grid, datasetRow, column)); }

inline void doubleClickCell(DataGrid *grid, const QModelIndex &viewIdx)
{
    QTableView *v = grid->view();
    const QPoint at = v->visualRect(viewIdx).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A double click on the empty part of the grid (below its rows).
inline void doubleClickEmpty(DataGrid *grid)
{
    QTableView *v = grid->view();
    const QPoint at(v->viewport()->width() / 2, v->viewport()->height() - 4);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Opens the cell editor of a field in the grid's current row, as a click does;
// the editor, or nullptr when none of this kind opened.
template <typename Editor>
Editor *openEditor(DataGrid *grid, const QString &field)
{
    const QModelIndex source = grid->model()->index(grid->dataset()->currentRow(), grid->model()->columnOfField(field));
    const QModelIndex idx = grid->proxy()->mapFromSource(source);
    grid->view()->setCurrentIndex(idx);
    grid->view()->edit(idx);
    return qobject_cast<Editor *>(grid->view()->indexWidget(idx));
}

enum class Expect { Shown, MaybeShown };

// Runs `act` on the window of this kind that the next step opens (a modal
// dialog, whose exec() would otherwise wait for a user), once the event loop
// runs. A window expected but not shown fails the test.
template <typename Window>
void whenShown(std::function<void(Window &)> act, Expect expect = Expect::Shown)
{
    QTimer::singleShot(0, [act, expect] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<Window *>(w); window && window->isVisible()) {
                act(*window);
                return;
            }
        }
        if (expect == Expect::Shown) { ADD_FAILURE() << "the window was not shown: " << Window::staticMetaObject.className(); }
    });
}

}   // namespace UiFlow

/*
 * Test base that puts message boxes into test mode and empties their log around each test. It also
 * has helpers to insert clients and specialties by SQL, to look up shown boxes in the log, to type
 * text key by key and to open a grid cell editor.
 */
#pragma once

#include "datagrid.h"
#include "messages.h"
#include "testdb.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QWidget>
#include <gtest/gtest.h>

// A fresh database with message boxes answered from the queue.
class ClientsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Test mode is set before any box can appear, so boxes are logged and answered instead of
        // waiting for a user.
        Msg::setTestMode(true);
        Msg::clearLog();
    }
    // Clearing on exit stops one test's boxes from leaking into the next test's log.
    void TearDown() override { Msg::clearLog(); }

    qint64 addClient(const QString &fullName, const QString &shortName, const QString &comm = QString())
    {
        // An empty comm is written as SQL null, not as an empty string.
        db.exec(QStringLiteral("insert into CLIETNS (CLIENTNAME, SHORTNAME, COMM) values (%1, %2, %3)")
                    .arg(TDM::quoted(fullName), TDM::quoted(shortName), comm.isEmpty() ? QStringLiteral("null") : TDM::quoted(comm)));
        // The new id is taken as the largest ID, which holds only while each insert gets a larger
        // ID than all before it.
        return db.scalar(QStringLiteral("select max(ID) from CLIETNS")).toLongLong();
    }

    // defaultRate goes into the SQL unquoted, as raw text. The default "null" leaves the specialty
    // without a default rate.
    qint64 addSpec(const QString &name, const QString &defaultRate = QStringLiteral("null"))
    {
        db.exec(QStringLiteral("insert into SPECS (NAME, WORKER_TAX_DEF) values (%1, %2)").arg(TDM::quoted(name), defaultRate));
        return db.scalar(QStringLiteral("select max(ID) from SPECS")).toLongLong();
    }

    // True when a box with this text was shown (any caption).
    static bool shown(const QString &text)
    {
        for (const QString &e : Msg::log()) {
            // Log entries have the form caption|text, so matching the part after the bar ignores
            // the caption.
            if (e.endsWith(QLatin1Char('|') + text)) { return true; }
        }
        return false;
    }
    static int shownCount(const QString &fragment)
    {
        int n = 0;
        // Counts log entries, not occurrences. The fragment may match the caption as well as the
        // text.
        for (const QString &e : Msg::log()) { n += e.contains(fragment) ? 1 : 0; }
        return n;
    }

    // Types text into an editor key by key (any alphabet).
    static void typeInto(QWidget *editor, const QString &text)
    {
        for (const QChar ch : text) {
            // Key code 0 with only the text set carries any character, Cyrillic included, that has
            // no Qt key code.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(editor, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(editor, &release);
        }
    }

    // Opens the cell editor of a field in the current row, as a click does.
    template <typename Editor> static Editor *openEditor(DataGrid *grid, const QString &field)
    {
        // The model row is the dataset's current row. The view shows the proxy, so the source
        // index must be mapped before it is used on the view.
        const QModelIndex source = grid->model()->index(grid->dataset()->currentRow(), grid->model()->columnOfField(field));
        const QModelIndex idx = grid->proxy()->mapFromSource(source);
        grid->view()->setCurrentIndex(idx);
        grid->view()->edit(idx);
        // Returns null when no editor opened or the editor is of another type.
        return qobject_cast<Editor *>(grid->view()->indexWidget(idx));
    }

    TestDb db;
};

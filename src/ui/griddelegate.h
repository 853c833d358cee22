#pragma once

#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

class DatasetTableModel;

// The cell editors of a DataGrid, by the column's editor kind. Tab and Enter
// in an editor store the value and move on through `moveNext`; an editor
// whose value was not changed stores nothing (it never starts editing by itself).
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    GridDelegate(DatasetTableModel *model, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The editor open now, if any.
    QWidget *currentEditor() const { return m_editor.data(); }
    // Stores and closes the open editor; false, with the editor left open on
    // what was typed, when the row refused the value.
    bool commitAndClose();

    std::function<void(bool forward, bool tab)> moveNext;
    std::function<void()> enterPressed;
    std::function<void(int column)> buttonClicked;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QVariant editorValue(QWidget *editor, int column, bool *valid) const;
    DatasetTableModel *m_model;
    mutable QPointer<QWidget> m_editor;
    mutable bool m_refused = false;   // the last value handed to the row was refused
    mutable bool m_storing = false;   // an editor is handing its value to the row
};

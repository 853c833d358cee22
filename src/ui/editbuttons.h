#pragma once

#include <QObject>
#include <QString>
#include <QStyle>
#include <functional>

class Dataset;
class QLabel;
class QPushButton;
class QWidget;

// The editing buttons of a card over the current row of a dataset:
//
//   "new"              starts a new row (refused with `busy` during an edit);
//   "edit" / "save"    starts an edit of the current row, or saves it;
//   "remove" / "cancel" runs the card's own browsing action (dismiss, remove),
//                      or drops the edit.
//
// Captions, icons and the buttons' "tag" property (0 browsing, 1 editing)
// follow the dataset's state signal, whoever starts or ends the edit, and a
// label (e.g. "Режим редактирования") is shown while the row is edited. The
// second button may read otherwise until the first edit ("Уволить
// сотрудкина" before "Уволить").
//
// The buttons belong to the card's window, which lays them out; their clicks
// call add(), editOrSave() and removeOrCancel(), which the card's own
// handlers may call too.
class EditButtons : public QObject
{
    Q_OBJECT
public:
    struct Texts
    {
        QString add;                     // "Новый сотрудник"
        QString busy;                    // said when "new" is pressed during an edit
        QString remove;                  // the browsing caption of the second button
        QString removeBeforeFirstEdit;   // ... until the first edit (empty: `remove`)
        QString edit = QStringLiteral("Редактировать");
        QString save = QStringLiteral("Сохранить");
        QString cancel = QStringLiteral("Отменить");
        QStyle::StandardPixmap removeIcon = QStyle::SP_TrashIcon;
    };
    // What the card does around the standard steps; every part may be left empty.
    struct Actions
    {
        std::function<void()> added;        // a new row was started: focus and defaults
        std::function<bool()> canEdit;      // false: "edit" does nothing
        std::function<void()> editing;      // an edit was started: focus
        std::function<void()> beforeSave;   // hand over what is typed (default: the save button takes the focus)
        std::function<void()> saved;        // after a save the server took
        std::function<void()> remove;       // the browsing action of the second button
    };

    // Makes the three buttons as children of `owner` (they still need a place
    // in its layout) and clicks them through to the actions. `modeLabel` may be null.
    EditButtons(Dataset *ds, const Texts &texts, QWidget *owner, QLabel *modeLabel = nullptr);

    void setActions(const Actions &actions) { m_actions = actions; }

    QPushButton *addButton() const { return m_add; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *removeButton() const { return m_remove; }

    // The buttons' state: 0 browsing, 1 editing.
    int editTag() const;
    int removeTag() const;

    // "new": refused during an edit; otherwise opens the dataset if needed and
    // appends a row.
    void add();
    // By the edit button's tag: start editing (0) or save and then `saved` (1).
    // A save the server refuses has told the user, keeps the edit and ends
    // the action with AbortAction, which the guarded runner takes quietly.
    void editOrSave();
    // By the second button's tag: the card's `remove` (0) or cancel the edit (1).
    void removeOrCancel();

    // Shows the dataset's present state on the buttons and the label.
    void showState();

private:
    Dataset *m_ds;
    Texts m_texts;
    Actions m_actions;
    QWidget *m_owner;
    QPushButton *m_add, *m_edit, *m_remove;
    QLabel *m_modeLabel;
    bool m_editSeen = false;
};

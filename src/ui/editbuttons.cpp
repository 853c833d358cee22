/*
 * Wires three buttons to a Dataset. Clicks go through add, editOrSave and removeOrCancel. The
 * dataset's stateChanged signal runs showState, which rewrites the captions, icons and tag
 * property of the second and third buttons and shows or hides the mode label. The two click
 * handlers pick their branch from that tag, so they act on the state last shown. The card's
 * optional Actions callbacks run around each standard step.
 */
#include "editbuttons.h"

#include "dataset.h"
#include "messages.h"

#include <QLabel>
#include <QPushButton>

namespace {

const char *const TagProperty = "tag";

}   // namespace

EditButtons::EditButtons(Dataset *ds, const Texts &texts, QWidget *owner, QLabel *modeLabel)
    : QObject(owner), m_ds(ds), m_texts(texts), m_owner(owner), m_modeLabel(modeLabel)
{
    QStyle *style = owner->style();
    m_add = new QPushButton(style->standardIcon(QStyle::SP_FileIcon), texts.add, owner);
    m_edit = new QPushButton(style->standardIcon(QStyle::SP_FileDialogDetailedView), texts.edit, owner);
    m_remove = new QPushButton(style->standardIcon(texts.removeIcon),
                               texts.removeBeforeFirstEdit.isEmpty() ? texts.remove : texts.removeBeforeFirstEdit, owner);
    // Tags start at 0, and the showState call below corrects them if the dataset is already
    // editing.
    for (QPushButton *b : {m_add, m_edit, m_remove}) { b->setProperty(TagProperty, 0); }

    connect(m_add, &QPushButton::clicked, this, &EditButtons::add);
    connect(m_edit, &QPushButton::clicked, this, &EditButtons::editOrSave);
    connect(m_remove, &QPushButton::clicked, this, &EditButtons::removeOrCancel);
    // The buttons follow the dataset, whoever starts or ends an edit.
    connect(ds, &Dataset::stateChanged, this, &EditButtons::showState);
    showState();
}

int EditButtons::editTag() const { return m_edit->property(TagProperty).toInt(); }
int EditButtons::removeTag() const { return m_remove->property(TagProperty).toInt(); }

void EditButtons::showState()
{
    const bool editing = m_ds->isEditing();
    // Before the first edit the second button may carry a caption of its own.
    if (editing) { m_editSeen = true; }
    QStyle *style = m_owner->style();
    m_edit->setText(editing ? m_texts.save : m_texts.edit);
    m_edit->setIcon(style->standardIcon(editing ? QStyle::SP_DialogSaveButton : QStyle::SP_FileDialogDetailedView));
    m_edit->setProperty(TagProperty, editing ? 1 : 0);
    const QString browsing =
        m_editSeen || m_texts.removeBeforeFirstEdit.isEmpty() ? m_texts.remove : m_texts.removeBeforeFirstEdit;
    m_remove->setText(editing ? m_texts.cancel : browsing);
    m_remove->setIcon(style->standardIcon(editing ? QStyle::SP_DialogCancelButton : m_texts.removeIcon));
    m_remove->setProperty(TagProperty, editing ? 1 : 0);
    if (m_modeLabel) { m_modeLabel->setVisible(editing); }
}

void EditButtons::add()
{
    if (m_ds->isEditing()) {
        Msg::plain(m_texts.busy);
        return;
    }
    // open runs before append, so a new row can be added to a dataset that is not yet open.
    m_ds->open();
    m_ds->append();
    // added runs only if the append actually put the dataset into Insert.
    if (m_ds->state() == Dataset::Insert && m_actions.added) { m_actions.added(); }
}

void EditButtons::editOrSave()
{
    switch (editTag()) {
    case 0:
        // A canEdit returning false stops before the dataset is touched.
        if (m_actions.canEdit && !m_actions.canEdit()) { return; }
        m_ds->edit();
        if (m_actions.editing) { m_actions.editing(); }
        break;
    case 1:
        // The editor being typed in hands its text to the row when it loses the focus.
        if (m_actions.beforeSave) {
            m_actions.beforeSave();
        } else {
            m_edit->setFocus();
        }
        // A refusal has told the user and ends the action here (AbortAction).
        m_ds->post();
        // saved runs only when post returns normally.
        if (m_actions.saved) { m_actions.saved(); }
        break;
    default:
        break;
    }
}

void EditButtons::removeOrCancel()
{
    switch (removeTag()) {
    case 0:
        // In browsing the second button does only what the card gave as remove; with none set, a
        // click does nothing.
        if (m_actions.remove) { m_actions.remove(); }
        break;
    case 1:
        m_ds->cancel();
        break;
    default:
        break;
    }
}

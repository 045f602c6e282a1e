// Single-line fields of the action parameter dialogs that check their text when the user leaves them.

#include "c_EditValidate.h"

#include "CoreActions_Kinds.h"
#include "u_GuardedSlot.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>

namespace {

// Focus that goes to the field's own context menu or to another application is no leaving of the
// field: validating there would pop an error box over the menu or over the other program.
bool LeavesTheField(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

bool IsUndoOrRedo(QKeyEvent* event)
{
    return event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
}

} // namespace

TEditValidate::TEditValidate(QWidget* parent) : QLineEdit(parent)
{
}

void TEditValidate::Validate()
{
    selectAll();
    if (OnValidate && text() != m_OldValue)
        OnValidate(this);
    m_OldValue = text();
}

std::unique_ptr<QMenu> TEditValidate::CreateContextMenu()
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    const QString undo = QLineEdit::tr("&Undo");
    const QString redo = QLineEdit::tr("&Redo");
    const QList<QAction*> items = menu->actions();
    for (int i = 0; i < items.size(); ++i) {
        const QString caption = items[i]->text().section(u'\t', 0, 0);
        if (caption != undo && caption != redo)
            continue;
        menu->removeAction(items[i]);
        // The separator that closed the undo group goes with it.
        if (caption == redo && i + 1 < items.size() && items[i + 1]->isSeparator())
            menu->removeAction(items[i + 1]);
    }
    return menu;
}

void TEditValidate::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Coming back from the context menu or another application is no new entry: the text typed
    // before stays the one to check against the value the field had when it was entered.
    if (!LeavesTheField(event->reason()))
        return;
    m_OldValue = text();
    selectAll();
}

void TEditValidate::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (LeavesTheField(event->reason()))
        RunGuarded(this, [this] { Validate(); });
}

void TEditValidate::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        RunGuarded(this, [this] { Validate(); });
        return;
    }
    if (IsUndoOrRedo(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEditValidate::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    menu->exec(event->globalPos());
}

bool TEditValidate::event(QEvent* event)
{
    // Claim the undo keys before a window shortcut does, then swallow them in keyPressEvent.
    if (event->type() == QEvent::ShortcutOverride && IsUndoOrRedo(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void TEditValidate::RestoreOldValue()
{
    setText(m_OldValue);
}

// ---------------------------------------------------------------------------------------------

TEditValidateInteger::TEditValidateInteger(QWidget* parent) : TEditValidate(parent)
{
}

void TEditValidateInteger::Validate()
{
    // What the field accepts it holds in one form, the integer's decimal text (or empty), so that
    // OK stores what every reader of the value takes it for.
    if (text().trimmed().isEmpty()) {
        setText(QString());
        TEditValidate::Validate();
        return;
    }
    // An optional sign and decimal digits, blanks around ignored.
    const QString normal = NormalizeIntegerText(text());
    if (normal.isEmpty()) {
        RestoreOldValue();
        QMessageBox::critical(this, QStringLiteral("Error"),
                              QStringLiteral("Invalid integer value. The property's value has not been changed."),
                              QMessageBox::Ok);
        return;
    }
    const qint64 value = normal.toLongLong();
    if (value < m_RangeLower || value > m_RangeUpper) {
        RestoreOldValue();
        QMessageBox::critical(this, QStringLiteral("Error"),
                              QStringLiteral("This value must be in the [%1..%2] range. The property's value has "
                                             "not been changed.")
                                  .arg(m_RangeLower)
                                  .arg(m_RangeUpper),
                              QMessageBox::Ok);
    } else {
        setText(normal);
    }
    TEditValidate::Validate();
}

// The undo steps of the editor control's own operations: add or delete, property change, selection.

#include "VEUndoRedoActions.h"

#include "VEAssert.h"
#include "VEScopeGuard.h"
#include "VisualEditor.h"
#include "clRTTI.h"

#include <utility>

// ---------------------------------------------------------------------------------------------
// TUndoCompAddDel

TUndoCompAddDel::TUndoCompAddDel(TVisualEditorDev& editor, const QString& compID, bool deleteOnExecute)
    : TUndoCompAddDel(editor, editor.GetComponentByID(compID), deleteOnExecute)
{
}

TUndoCompAddDel::TUndoCompAddDel(TVisualEditorDev& editor, const TVEComponent& component, bool deleteOnExecute)
    : m_CompID(component.ID()), m_DeleteOnExecute(deleteOnExecute), m_Editor(editor)
{
    m_CompClass = &component.ClassType();
    // A step that deletes next records the component when it does.
    if (deleteOnExecute)
        RecordPlace(component);
    else
        Record(component);
}

TUndoCompAddDel::~TUndoCompAddDel() = default;

void TUndoCompAddDel::Record(const TVEComponent& component)
{
    if (!m_Snapshot)
        m_Snapshot = m_CompClass->Create(&m_Editor.Document());
    m_Snapshot->Assign(component);
    RecordPlace(component);
}

void TUndoCompAddDel::RecordPlace(const TVEComponent& component)
{
    m_ParentID = component.Parent() ? component.Parent()->ID() : QString();
    m_ZOrder = component.GetZOrder();
}

QString TUndoCompAddDel::GetCaption() const
{
    return m_DeleteOnExecute ? QStringLiteral("Delete Component") : QStringLiteral("Add Component");
}

void TUndoCompAddDel::Execute()
{
    TUndoRedoAction::Execute();
    if (m_DeleteOnExecute) {
        // The copy follows whatever happened to the component since it was recorded.
        // Its z-order is read: components restored by the same step take their places first.
        m_Editor.PlaceRestoredComponents();
        TVEComponent& c = m_Editor.GetComponentByID(m_CompID);
        // A leaf is kept whole instead of copied and destroyed.
        if (c.Children().IsEmpty()) {
            RecordPlace(c);
            m_Snapshot = m_Editor.TakeLeaf(c);
        } else {
            Record(c);
            m_Editor.DeleteComponent(c.ID(), false);
        }
    } else if (m_Snapshot->Children().IsEmpty()) {
        // A childless snapshot goes back itself; the next deletion records it again.
        m_Editor.RestoreComponent(m_ParentID, std::move(m_Snapshot), m_ZOrder);
    } else {
        m_Editor.RestoreComponent(m_ParentID, m_CompClass, *m_Snapshot, m_ZOrder);
    }
}

void TUndoCompAddDel::Reverse()
{
    TUndoRedoAction::Reverse();
    m_DeleteOnExecute = !m_DeleteOnExecute;
}

// ---------------------------------------------------------------------------------------------
// TUndoCompChangeProperty

TUndoCompChangeProperty::TUndoCompChangeProperty(TVisualEditorDev& editor, const QString& compID,
                                                 const QString& propName, const QVariant& oldValue,
                                                 const QVariant& newValue)
    : m_CompID(compID), m_NewValue(newValue), m_OldValue(oldValue), m_PropName(propName), m_Editor(editor)
{
}

QString TUndoCompChangeProperty::GetCaption() const
{
    return QStringLiteral("Change property");
}

void TUndoCompChangeProperty::Execute()
{
    TUndoRedoAction::Execute();
    TVEComponent& c = m_Editor.GetComponentByID(m_CompID);
    // A z-order waits with the others of the replay (the editor places the restored components
    // before it). Other properties leave the order alone: no pass over the siblings per step.
    if (m_PropName.compare(QLatin1String("ZOrder"), Qt::CaseInsensitive) == 0) {
        bool whole = false;
        const int value = m_OldValue.toInt(&whole);
        if (whole) {
            m_Editor.WriteZOrder(c, value);
            VEAssignShared(m_CompID, c.ID());
            return;
        }
    }
    const QString oldName = c.Name();
    {
        // The value comes back exactly, even where the constraints would now clamp it.
        const bool hadNoConstraints = c.State().Contains(vcsNoConstraints);
        c.SetState(c.State() + vcsNoConstraints);
        auto restore = MakeScopeGuard([&c, hadNoConstraints] {
            if (!hadNoConstraints)
                c.SetState(c.State() - vcsNoConstraints);
        });
        if (&c.ClassInfo() != m_PropClass) {
            m_PropClass = &c.ClassInfo();
            m_Prop = m_PropClass->FindProperty(m_PropName);
        }
        if (!m_Prop)
            return;
        // A whole number for an integer property (a place, a z-order) needs no conversion.
        if (m_Prop->Kind() == pkInteger && m_OldValue.typeId() == QMetaType::Int)
            m_Prop->SetOrdinal(c, m_OldValue.toInt());
        else
            m_Prop->SetValue(c, m_OldValue);
    }
    // A step that changed the ID finds the component by the ID it has now.
    VEAssignShared(m_CompID, c.ID());
    // Listeners that follow a component by name (actions aimed at it) follow undo and redo too.
    if (m_PropName.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
        m_Editor.CompNameChanged(c, oldName);
}

void TUndoCompChangeProperty::Reverse()
{
    TUndoRedoAction::Reverse();
    std::swap(m_OldValue, m_NewValue);
}

// ---------------------------------------------------------------------------------------------
// TUndoCompSelect

TUndoCompSelect::TUndoCompSelect(TVisualEditorDev& editor, const QString& compID, bool unselectOnExecute)
    : m_CompID(compID), m_UnselectOnExecute(unselectOnExecute), m_Editor(editor)
{
}

QString TUndoCompSelect::GetCaption() const
{
    return QStringLiteral("Change selection");
}

void TUndoCompSelect::Execute()
{
    TUndoRedoAction::Execute();
    if (m_UnselectOnExecute)
        m_Editor.UnselectComponent(m_CompID, false);
    else
        m_Editor.SelectComponent(m_CompID, false);
}

void TUndoCompSelect::Reverse()
{
    TUndoRedoAction::Reverse();
    m_UnselectOnExecute = !m_UnselectOnExecute;
}

#pragma once

// The undo steps of the editor control's own operations: adding or deleting a component, changing a
// published property, and changing the selection. Each refers to its component by ID and finds it
// through the editor when executed, so it stays valid while other steps delete and re-create the
// component with the same ID.

#include "VEComponentBase.h"
#include "VEUndoRedo.h"

#include <QString>
#include <QVariant>

#include <memory>

class TVisualEditorDev;

// Deletes a component or adds it back from a snapshot (a free-standing copy made through the class's
// virtual constructor and Assign), in its former parent and at its former z-order index. Owns the
// snapshot: a copy, or the component itself when it left the tree as a leaf.
class TUndoCompAddDel : public TUndoRedoAction
{
public:
    // Looks the component up by ID (an unknown ID raises the editor's lookup error).
    TUndoCompAddDel(TVisualEditorDev& editor, const QString& compID, bool deleteOnExecute);
    // The same for a component at hand.
    TUndoCompAddDel(TVisualEditorDev& editor, const TVEComponent& component, bool deleteOnExecute);
    ~TUndoCompAddDel() override;

    // "Delete Component" while the next Execute deletes, else "Add Component".
    QString GetCaption() const override;
    void Execute() override;
    void Reverse() override;

    TVEComponentClass CompClass() const { return m_CompClass; }
    const QString& CompID() const { return m_CompID; }
    const QString& ParentID() const { return m_ParentID; }
    int ZOrder() const { return m_ZOrder; }
    // Held while the next Execute adds the component back.
    const TVEComponent& Snapshot() const { return *m_Snapshot; }
    bool DeleteOnExecute() const { return m_DeleteOnExecute; }

private:
    // Class, parent, z-order index and a fresh snapshot of the component as it is now.
    void Record(const TVEComponent& component);
    // Parent and z-order index only.
    void RecordPlace(const TVEComponent& component);

    TVEComponentClass m_CompClass = nullptr;
    QString m_CompID;
    QString m_ParentID;
    std::unique_ptr<TVEComponent> m_Snapshot;
    bool m_DeleteOnExecute;
    TVisualEditorDev& m_Editor;
    int m_ZOrder = 0;
};

// Writes a published property back to OldValue, exactly (constraints off) and without touching
// Modified; a change of Name is announced like a user rename.
class TUndoCompChangeProperty : public TUndoRedoAction
{
public:
    TUndoCompChangeProperty(TVisualEditorDev& editor, const QString& compID, const QString& propName,
                            const QVariant& oldValue, const QVariant& newValue);

    // "Change property".
    QString GetCaption() const override;
    void Execute() override;
    // Swaps OldValue and NewValue.
    void Reverse() override;

    const QString& CompID() const { return m_CompID; }
    const QVariant& NewValue() const { return m_NewValue; }
    const QVariant& OldValue() const { return m_OldValue; }
    const QString& PropName() const { return m_PropName; }

private:
    QString m_CompID;
    QVariant m_NewValue;
    QVariant m_OldValue;
    QString m_PropName;
    TVisualEditorDev& m_Editor;
    // The property last found by name, and the class it was found in: an undo group replays many
    // steps, each step as often as the user undoes and redoes it.
    const TrtClassInfo* m_PropClass = nullptr;
    const TrtPropInfo* m_Prop = nullptr;
};

// Selects or unselects a component (without recording), through the editor's deferred
// OnSelectionChanged.
class TUndoCompSelect : public TUndoRedoAction
{
public:
    TUndoCompSelect(TVisualEditorDev& editor, const QString& compID, bool unselectOnExecute);

    // "Change selection".
    QString GetCaption() const override;
    void Execute() override;
    void Reverse() override;

    const QString& CompID() const { return m_CompID; }
    bool UnselectOnExecute() const { return m_UnselectOnExecute; }

private:
    QString m_CompID;
    bool m_UnselectOnExecute;
    TVisualEditorDev& m_Editor;
};

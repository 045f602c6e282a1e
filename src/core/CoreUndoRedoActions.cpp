// The page model's own undo steps: a component's whole state, a Text's rich text and a value list.

#include "CoreUndoRedoActions.h"

#include "CoreComponentBase.h"
#include "CoreComponents.h"
#include "VEAssert.h"
#include "VisualEditor.h"

#include <QIODevice>

#include <utility>

namespace {

// The whole stream from its start, leaving it at position 0.
QByteArray CopyStream(QIODevice& stream)
{
    // Precondition: the caller passes an open, readable stream; the step stores bytes, not the
    // device.
    VE_ASSERT(stream.isOpen() && stream.isReadable(), "A rich-text stream must be open for reading");
    // Reading starts at 0 wherever the caller left the stream, so the whole rich text is kept; the
    // second seek lets the caller read it again from the start.
    stream.seek(0);
    QByteArray data = stream.readAll();
    stream.seek(0);
    return data;
}

std::unique_ptr<TVLValueContainer> CopyContainer(const TVLValueContainer& source)
{
    // The copy starts as an empty, unnamed container and takes everything from Assign, so it
    // shares nothing with the source.
    auto copy = std::make_unique<TVLValueContainer>(QString());
    copy->Assign(source);
    return copy;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TUndoCompSnapShot

TUndoCompSnapShot::TUndoCompSnapShot(TVisualEditorDev& editor, const QString& componentID,
                                     std::unique_ptr<TCoreComponentBase> firstState,
                                     std::unique_ptr<TCoreComponentBase> secondState)
    : m_ComponentID(componentID), m_FirstState(std::move(firstState)), m_SecondState(std::move(secondState)),
      m_Editor(editor)
{
    // Both states are required: Execute applies one and Reverse swaps them, so a missing state
    // would fail on the next undo or redo.
    VE_ASSERT(m_FirstState && m_SecondState, "A snapshot step needs both states");
}

TUndoCompSnapShot::~TUndoCompSnapShot() = default;

QString TUndoCompSnapShot::GetCaption() const
{
    return QStringLiteral("Component SnapShot");
}

void TUndoCompSnapShot::Execute()
{
    TUndoRedoAction::Execute();
    // The live component carries the identity of the state applied last, the second one, so it is
    // looked up by that ID; assigning the first state may change its ID and name, which is why
    // both are read before Assign.
    TVEComponent& live = m_Editor.GetComponentByID(m_SecondState->ID());
    // The states of a paste after a cut carry different IDs: the one read and the one the
    // component was added with, by which the addition's own step finds it.
    const QString oldID = live.ID();
    const QString oldName = live.Name();
    live.Assign(*m_FirstState);
    // The editor learns the old ID and name so it can update whatever refers to the component by
    // them.
    m_Editor.CompIdentityChanged(live, oldID, oldName);
}

void TUndoCompSnapShot::Reverse()
{
    TUndoRedoAction::Reverse();
    // After the swap the next Execute applies the other state: undo applies the state from before
    // the change, Reverse swaps, redo applies the one after it.
    std::swap(m_FirstState, m_SecondState);
}

// ---------------------------------------------------------------------------------------------
// TUndoCompTextChangeStream

TUndoCompTextChangeStream::TUndoCompTextChangeStream(TVisualEditorDev& editor, const QString& componentID,
                                                     QIODevice& firstState, QIODevice& secondState)
    : m_ComponentID(componentID), m_FirstState(CopyStream(firstState)), m_SecondState(CopyStream(secondState)),
      m_Editor(editor)
{
}

QString TUndoCompTextChangeStream::GetCaption() const
{
    return QStringLiteral("Change text");
}

void TUndoCompTextChangeStream::Execute()
{
    TUndoRedoAction::Execute();
    // A component that is not a TCoreComponentBase, or that is missing, makes the step do nothing.
    if (auto* component = dynamic_cast<TCoreComponentBase*>(&m_Editor.GetComponentByID(m_ComponentID)))
        component->ReplaceRichText(m_FirstState);
}

void TUndoCompTextChangeStream::Reverse()
{
    TUndoRedoAction::Reverse();
    // The same alternation as the snapshot: each Execute applies what the previous Reverse put
    // first.
    std::swap(m_FirstState, m_SecondState);
}

// ---------------------------------------------------------------------------------------------
// TUndoCompValuesChange

TUndoCompValuesChange::TUndoCompValuesChange(TVisualEditorDev& editor, const QString& componentID,
                                             const TVLValueContainer& firstState, const TVLValueContainer& secondState)
    : m_ComponentID(componentID), m_FirstState(CopyContainer(firstState)), m_SecondState(CopyContainer(secondState)),
      m_Editor(editor)
{
}

TUndoCompValuesChange::~TUndoCompValuesChange() = default;

QString TUndoCompValuesChange::GetCaption() const
{
    return QStringLiteral("Change Values");
}

void TUndoCompValuesChange::Execute()
{
    TUndoRedoAction::Execute();
    auto* component = dynamic_cast<TCoreComponentBase*>(&m_Editor.GetComponentByID(m_ComponentID));
    // Two guards: the component must be a TCoreComponentBase and must have a value list; otherwise
    // nothing changes.
    if (!component)
        return;
    if (TVLValueContainer* values = component->GetValueContainer())
        values->Assign(*m_FirstState);
}

void TUndoCompValuesChange::Reverse()
{
    TUndoRedoAction::Reverse();
    std::swap(m_FirstState, m_SecondState);
}

#pragma once

// The page model's own undo steps, for changes the property step cannot hold: a whole component
// state (a paste), the rich text of a Text component (the rich-text editor) and the value list of
// a combo box, list box or timer (the values editor). Each keeps two states of one component, puts
// the first back when executed, and swaps them when reversed, so undo and redo alternate.

#include "VEUndoRedo.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;
class TCoreComponentBase;
class TVLValueContainer;
class TVisualEditorDev;

// A whole component state: two detached copies (with subtree, events and values) of the component.
class TUndoCompSnapShot : public TUndoRedoAction
{
public:
    // Takes ownership of both copies; each carries the component's ID.
    TUndoCompSnapShot(TVisualEditorDev& editor, const QString& componentID, std::unique_ptr<TCoreComponentBase> firstState,
                      std::unique_ptr<TCoreComponentBase> secondState);
    ~TUndoCompSnapShot() override;

    // "Component SnapShot".
    QString GetCaption() const override;
    // The live component with the second state's ID assigns the first state (its children rebuilt
    // through the editor).
    void Execute() override;
    void Reverse() override;

private:
    QString m_ComponentID;
    std::unique_ptr<TCoreComponentBase> m_FirstState;
    std::unique_ptr<TCoreComponentBase> m_SecondState;
    TVisualEditorDev& m_Editor;
};

// The rich text of a Text component: two opaque copies of its stream.
class TUndoCompTextChangeStream : public TUndoRedoAction
{
public:
    // Copies both streams whole and sets them back to position 0.
    TUndoCompTextChangeStream(TVisualEditorDev& editor, const QString& componentID, QIODevice& firstState,
                              QIODevice& secondState);

    // "Change text".
    QString GetCaption() const override;
    // A component with rich text (TCoreComponentBase::ReplaceRichText) takes a copy of the first
    // stream; other kinds are left alone.
    void Execute() override;
    void Reverse() override;

private:
    QString m_ComponentID;
    QByteArray m_FirstState;
    QByteArray m_SecondState;
    TVisualEditorDev& m_Editor;
};

// The value list of a combo box, a list box or a timer: two copies of its container.
class TUndoCompValuesChange : public TUndoRedoAction
{
public:
    // Copies both containers (Assign), so later changes to them do not reach the step.
    TUndoCompValuesChange(TVisualEditorDev& editor, const QString& componentID, const TVLValueContainer& firstState,
                          const TVLValueContainer& secondState);
    ~TUndoCompValuesChange() override;

    // "Change Values".
    QString GetCaption() const override;
    // A component with a value list (TCoreComponentBase::GetValueContainer) assigns the first
    // container to it; other kinds are left alone.
    void Execute() override;
    void Reverse() override;

private:
    QString m_ComponentID;
    std::unique_ptr<TVLValueContainer> m_FirstState;
    std::unique_ptr<TVLValueContainer> m_SecondState;
    TVisualEditorDev& m_Editor;
};

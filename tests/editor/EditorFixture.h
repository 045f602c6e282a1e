#pragma once

// The Editor fixture of the editor's command tests: a page of three components and a panel's child.

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// An offscreen editor with a page of two rectangles A (10, 10, 40 x 20) and B (100, 50) and a
// panel P (200, 20, 150 x 100, client 146 x 96) holding P1 (5, 5, 30 x 30); undo history empty.
class Editor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Editor = MakeOffscreenEditor(400, 300);
        m_A = AddRect(*m_Editor, "0", 10, 10, 40, 20);
        m_B = AddRect(*m_Editor, "0", 100, 50, 40, 20);
        m_P = AddPanel(*m_Editor, "0", 200, 20, 150, 100);
        m_P1 = AddRect(*m_Editor, m_P, 5, 5, 30, 30);
        m_Editor->SetCompProperty(m_A, "Name", "A", false);
        m_Editor->SetCompProperty(m_B, "Name", "B", false);
        m_Editor->SetCompProperty(m_P, "Name", "P", false);
        m_Editor->SetCompProperty(m_P1, "Name", "P1", false);
        m_Editor->SetModified(false);
        m_Log.Attach(*m_Editor);
    }

    TVEComponent& C(const QString& id) { return m_Editor->GetComponentByID(id); }
    TVEComponent& Root() { return *m_Editor->Container(); }
    const TUndoRedoAction* TopUndo() const { return m_Editor->UndoRedo().UndoStack().Top(); }
    const TUndoRedoAction* TopRedo() const { return m_Editor->UndoRedo().RedoStack().Top(); }
    int UndoCount() const { return m_Editor->UndoRedo().UndoStack().Count(); }

    std::unique_ptr<TVisualEditorDev> m_Editor;
    TEditorEventLog m_Log;
    QString m_A, m_B, m_P, m_P1;
};

#pragma once

// The two trees of the action editor, with their drag and drop inside the dialog (private MIME
// type; drops are decided by the dialog). Only the dialog's own units include this.

#include "f_ActionEditor.h"

#include "c_ColoredVirtualDrawTree.h"

#include <QTreeWidget>

#include <optional>

// The available actions: components (and "General Actions") with their allowed kinds, filled
// when a node opens.
class TForm_ActionEditor::TAvailableTree : public QTreeWidget
{
public:
    static constexpr int kComponentRole = Qt::UserRole;
    static constexpr int kKindRole = Qt::UserRole + 1;

    explicit TAvailableTree(TForm_ActionEditor& owner);

protected:
    void startDrag(Qt::DropActions supportedActions) override;

private:
    TForm_ActionEditor& m_Owner;
};

// The working list: one 35-pixel row per reference, drawn by its action over its band.
class TForm_ActionEditor::TActionsList : public TColoredVirtualDrawTree
{
public:
    explicit TActionsList(TForm_ActionEditor& owner);

    // The private format both trees drag with.
    static QString DragFormat();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The drag's source when it comes from one of the dialog's two trees.
    std::optional<TForm_ActionEditor::TDropSource> SourceOf(const QDropEvent* event) const;

    TForm_ActionEditor& m_Owner;
    std::optional<TForm_ActionEditor::TDropPlace> m_Indicator;
};

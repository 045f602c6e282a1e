#pragma once

// The editor control: the design surface that owns the component tree and its root container, the
// selection and the document's state, and offers every document operation (add, delete, select,
// move, edit by property name, undo, file and clipboard requests) keeping the tree, the selection,
// the undo history and the host in step. Components are addressed by their ID strings; "0" and
// "-1" stand for the root container.
//
// Sources: VisualEditor.cpp (container, lookups, adding, deleting, properties, undo, file and
// clipboard commands), VisualEditorSelection.cpp (TVESelection, selecting, moving, deferred events).

#include "VEComponentBase.h"
#include "VEUndoRedo.h"
#include "VisualEditorBase.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class TVEIDIndex;
class TVisualEditorDev;

// Mouse modes of the editor; only a host puts it into esBlocked, which refuses Paste.
enum TVEEditState : quint8 { esIdle, esInsert, esMove, esResize, esRubberBand, esBlocked };

// The selected components in the order of selection (not owned); Add and Remove keep each
// component's vcsSelected flag in step with its membership.
class TVESelection
{
public:
    // The keys of Sort.
    static constexpr int SortByLeft = 0;
    static constexpr int SortByTop = 1;
    static constexpr int SortByZOrder = 2;

    explicit TVESelection(TVisualEditorDev& editor);
    TVESelection(const TVESelection&) = delete;
    TVESelection& operator=(const TVESelection&) = delete;

    // Appends the component and adds vcsSelected; one already selected is an assertion failure.
    bool Add(TVEComponent& component);
    // Takes the component out and removes vcsSelected; one not selected is an assertion failure.
    bool Remove(TVEComponent& component);
    int GetCount() const { return m_Items.Count(); }
    TVEComponent& GetComponent(int index) const;
    bool Contains(const TVEComponent& component) const { return m_Members.contains(&component); }
    // The most recently selected component, or nullptr.
    TVEComponent* Last() const { return m_Items.IsEmpty() ? nullptr : m_Items[m_Items.Count() - 1]; }
    const TVEComponentList& Items() const { return m_Items; }
    TVisualEditorDev& Editor() const { return m_Editor; }
    // SortByLeft, SortByTop or SortByZOrder (ascending, not stable); other keys do nothing.
    void Sort(int kind);

private:
    TVisualEditorDev& m_Editor;
    TVEComponentList m_Items{false};
    QSet<const TVEComponent*> m_Members;
};

// The editor control. The host wires its events, then calls EnsureContainer (or NewFile) to get the
// root container, which it may supply through OnCreateContainer; component kinds are created through
// their class descriptions (TVEComponentClass), whose virtual constructor takes this editor.
// Mouse modes, overlays, alignment and keyboard commands are added on this class by further sources.
class TVisualEditorDev : public TVisualEditorBase
{
    Q_OBJECT

public:
    using TOnBeforeDeleteComp = std::function<void(TVisualEditorDev& sender, TVEComponent& aComponent)>;
    using TOnCompAdded = std::function<void(TVisualEditorDev& sender, TVEComponent& aComponent)>;
    // Position is the client point, UpdatedPosition the document point.
    using TOnCompDblClick = std::function<void(TVisualEditorDev& sender, TVEComponent& aComponent,
                                               const TPoint& position, const TPoint& updatedPosition)>;
    using TOnCompNameChanged =
        std::function<void(TVisualEditorDev& sender, TVEComponent& aComponent, const QString& oldName)>;
    using TOnCopyProcess = std::function<void(TVisualEditorDev& sender)>;
    using TOnCreateContainer = std::function<void(TVisualEditorDev& sender, std::unique_ptr<TVEComponent>& container)>;
    using TOnCutProcess = std::function<void(TVisualEditorDev& sender)>;
    using TOnLoadFileProcess = std::function<void(TVisualEditorDev& sender, const QString& aFileName, bool& doCancel)>;
    using TOnNeedCompBaseClass = std::function<void(TVisualEditorDev& sender, TVEComponentClass& newType)>;
    using TOnNeedPopup = TOnCompDblClick;
    using TOnPasteProcess = std::function<void(TVisualEditorDev& sender)>;
    using TOnSaveFileProcess = std::function<void(TVisualEditorDev& sender, const QString& aFileName, bool& doCancel)>;
    using TOnSaveFileNeedName = std::function<void(TVisualEditorDev& sender, QString& aFileName, bool& doCancel)>;
    using TOnSelectionChanged = std::function<void(TVisualEditorDev& sender)>;
    using TOnSelectionPositionChanged = std::function<void(TVisualEditorDev& sender)>;

    explicit TVisualEditorDev(QWidget* parent = nullptr);
    ~TVisualEditorDev() override;

    // ---- the root container and lookups

    // Asks the host for CompBaseClass (default TVEComponent) and, when there is no root yet, for the
    // root (OnCreateContainer; default a plain TVEComponent), which must be of CompBaseClass:
    // otherwise EVEError "Component container is not the same type as Component's Base Class" and
    // the offered root is discarded. The root is made 2147483647 wide and high.
    void EnsureContainer();
    // "0" and "-1" give the root; any other ID the component of the tree with exactly that ID.
    // Unknown: EVEError "Component ID %s is unknown. Unable to retreive the specified component."
    TVEComponent& GetComponentByID(const QString& id);

    // ---- adding and deleting

    // Creates a component of the class as the topmost child of ParentID's component (the root when
    // that is no container), names it, sets Left, Top, Width and Height through their constraints,
    // announces it (OnCompAdded) and returns its ID. With RecordUndo one undo step.
    QString AddComponent(const QString& parentID, TVEComponentClass componentClass, const TPoint& position,
                         const TPoint& size, bool recordUndo);
    // AddComponent with the class's default size.
    QString AddComponentAt(const QString& parentID, TVEComponentClass componentClass, const TPoint& position,
                           bool recordUndo);
    // Re-creates a deleted component from its snapshot (ID, name, bounds and what the class's Assign
    // copies) under ParentID at the given z-order index, then announces it. Records nothing.
    TVEComponent& RestoreComponent(const QString& parentID, TVEComponentClass componentClass,
                                   const TVEComponent& snapshot, int zOrder);
    // Deletes the component with its subtree, descendants first (OnBeforeDeleteComp for each); the
    // selected ones leave the selection before they are destroyed. The root: EVEError
    // "Internal Error: top-most container can't be deleted." and nothing changes.
    void DeleteComponent(const QString& id, bool recordUndo);
    // Unselects and deletes every selected component as one step (selected descendants of selected
    // components are only unselected; they go with their ancestor).
    void DeleteSelection(bool recordUndo);

    // ---- properties by name

    // Writes a published property from text, converted to the property's kind, through its setter;
    // returns the value it has afterwards (Value itself when the component lacks the property).
    QString SetCompProperty(const QString& compID, const QString& propName, const QString& value, bool recordUndo);
    // The published property as text; empty when the component lacks it.
    QString GetCompProperty(const QString& compID, const QString& propName);

    // ---- selection

    void SelectComponent(const QString& id, bool recordUndo);
    void UnselectComponent(const QString& id, bool recordUndo);
    void ToggleSelection(const QString& id, bool recordUndo);
    void SelectNone(bool recordUndo);
    // Selects exactly the root's direct children.
    void SelectAll(bool recordUndo);
    // Unselects every selected component whose parent is not Parent.
    void UnselectNotIn(const TVEComponent* parent, bool recordUndo);
    // Keeps only the siblings of the most recently selected component.
    void RestrictSelectionToOneLevel(bool recordUndo);
    // Moves every selected component by (DX, DY) through the constraints, as one step.
    void MoveSelection(int dx, int dy, bool recordUndo);
    // Fire OnSelectionChanged / OnSelectionPositionChanged now, or at the outermost EndUpdate when
    // an update is open (then at most once each, the selection event first).
    void SelectionChanged();
    void SelectionPositionChanged();
    // Tells the host that a component was renamed (OnCompNameChanged); also used by undo and redo.
    void CompNameChanged(TVEComponent& component, const QString& oldName);

    // ---- undo

    void BeginUndoGroup() { UndoRedo().BeginGroup(); }
    void EndUndoGroup() { UndoRedo().EndGroup(); }
    [[nodiscard]] auto UndoGroupGuard()
    {
        BeginUndoGroup();
        return MakeScopeGuard([this] { EndUndoGroup(); });
    }
    void AddUndoAction(std::unique_ptr<TUndoRedoAction> step) { UndoRedo().AddAction(std::move(step)); }
    bool CanUndo() const { return UndoRedo().CanUndo(); }
    bool CanRedo() const { return UndoRedo().CanRedo(); }
    void Undo();
    void Redo();

    // ---- document and clipboard commands, carried out by the host through the events

    // A new empty document: no file name, not modified, nothing selected, empty undo history, a new
    // root (the old one is destroyed with its subtree).
    void NewFile();
    // The host loads inside OnLoadFileProcess; a load that sets doCancel or throws leaves the
    // document untitled, so that a partial page cannot overwrite the file.
    void LoadFile(const QString& aFileName);
    // Writes a modified document (asking a name first when it has none).
    void SaveFile();
    // Asks a name and writes the document under it, modified or not; the name is kept once written.
    void SaveFileAs();
    void CopySelection();
    void CutSelection();
    void Paste();

    // ---- state

    TVEComponent* Container() const { return m_Container.get(); }
    TVESelection& Selection() { return *m_Selection; }
    const TVESelection& Selection() const { return *m_Selection; }
    bool Modified() const { return m_Modified; }
    void SetModified(bool value) { m_Modified = value; }
    const QString& FileName() const { return m_FileName; }
    TVEComponentClass CompBaseClass() const { return m_CompBaseClass; }
    TVEEditState EditState() const { return m_EditState; }

    // ---- overrides of the surface

    // Extent of the root's direct children (right-most and bottom-most edges), never below 0.
    TPoint GetDocumentSize() const override;
    // The component tree over the visible part of the document.
    void PaintContent() override;
    // The inherited EndUpdate, then at the outermost end the pending selection events.
    void EndUpdate() override;

    // ---- events to the host

    TOnBeforeDeleteComp OnBeforeDeleteComp;
    TOnCompAdded OnCompAdded;
    TOnCompDblClick OnCompDblClick;
    TOnCompNameChanged OnCompNameChanged;
    TOnCopyProcess OnCopyProcess;
    TOnCreateContainer OnCreateContainer;
    TOnCutProcess OnCutProcess;
    TOnLoadFileProcess OnLoadFileProcess;
    TOnNeedCompBaseClass OnNeedCompBaseClass;
    TOnNeedPopup OnNeedPopup;
    TOnPasteProcess OnPasteProcess;
    TOnSaveFileProcess OnSaveFileProcess;
    TOnSaveFileNeedName OnSaveFileNeedName;
    TOnSelectionChanged OnSelectionChanged;
    TOnSelectionPositionChanged OnSelectionPositionChanged;

protected:
    // The same operations on a component of this editor's tree, without the lookup by ID.
    TVEComponent& AddComponent(TVEComponent& parent, TVEComponentClass componentClass, const TPoint& position,
                               const TPoint& size, bool recordUndo);
    void DeleteComponent(TVEComponent& component, bool recordUndo);
    QString SetCompProperty(TVEComponent& component, const QString& propName, const QString& value, bool recordUndo);
    void SelectComponent(TVEComponent& component, bool recordUndo);
    void UnselectComponent(TVEComponent& component, bool recordUndo);
    void ToggleSelection(TVEComponent& component, bool recordUndo);

    TVEEditState m_EditState = esIdle;

private:
    // Creates, places and announces a component; MakeName false leaves naming to Prepare, which runs
    // after the bounds are set and before the announcement.
    TVEComponent& DoAddComponent(TVEComponent& parent, TVEComponentClass componentClass, const TPoint& position,
                                 const TPoint& size, bool recordUndo, bool makeName,
                                 const std::function<void(TVEComponent&)>& prepare);
    // Destroys one childless component of the tree, keeping the ID index valid.
    void DestroyLeaf(TVEComponent& component);
    bool HasSelectedAncestor(const TVEComponent& component) const;

    TVEComponentClass m_CompBaseClass = nullptr;
    std::unique_ptr<TVEComponent> m_Container;
    QString m_FileName;
    bool m_Modified = false;
    std::unique_ptr<TVESelection> m_Selection;
    bool m_SelectionChangedPending = false;
    bool m_SelectionPositionChangedPending = false;
    // IDs to components, so that lookups during long undo groups do not walk the tree each time.
    std::unique_ptr<TVEIDIndex> m_IDIndex;
};

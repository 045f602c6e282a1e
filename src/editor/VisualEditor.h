#pragma once

// The editor control: the design surface that shows and edits a document (TVEDocument: the
// component tree, its ID index, z-order and extent), holds the selection, and offers every document operation (add, delete, select,
// move, edit by property name, undo, file and clipboard requests) keeping the tree, the selection,
// the undo history and the host in step. Components are addressed by their ID strings; "0" and
// "-1" stand for the root container.
//
// Sources: VisualEditor.cpp (container, lookups, adding, deleting, properties, undo, file and
// clipboard commands), VisualEditorSelection.cpp (TVESelection, selecting, moving, deferred events),
// VisualEditorMouse.cpp (edit states, press, move and release, snapping, focus loss),
// VisualEditorHelpers.cpp (TVEVisualHelpers: overlays and handles), VisualEditorArrange.cpp
// (alignment, gravity, z-order and the keyboard).

#include "VEComponentBase.h"
#include "VEDocument.h"
#include "VEUndoRedo.h"
#include "VisualEditorBase.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TVisualEditorDev;

// Mouse modes of the editor; only a host puts it into esBlocked, which refuses Paste.
enum TVEEditState : quint8 { esIdle, esInsert, esMove, esResize, esRubberBand, esBlocked };

// The corner handles of a selected component.
enum TVEHandleKind : quint8 { hkBottomLeft = 1, hkBottomRight = 2, hkTopLeft = 3, hkTopRight = 4 };

// The drag record of an editor: what the last press hit and where, and the rubber band or insert
// rectangle, in document coordinates. The host's palette writes InsertClass before it puts the
// editor into esInsert; the editor clears it after the insertion.
struct TVEMouseInfo
{
    // Bits of Flags.
    static constexpr quint8 ButtonDown = 1;  // a left press is under way
    static constexpr quint8 Dragged = 8;     // the mouse moved since the press

    TVEComponentClass InsertClass = nullptr;
    // The component hit by the press, or whose handle was hit.
    TVEComponent* Component = nullptr;
    // Press point minus the component's (Left, Top) when a move starts.
    TPoint DragOffset;
    // The innermost container under the press point (the root when none).
    TVEComponent* Container = nullptr;
    // The last left press; for a resize the anchor corner.
    TPoint DownPoint;
    TPoint CurrentPoint;
    TVEHandleKind HandleKind = hkBottomRight;
    TVERect RubberRect;
    quint8 Flags = 0;
};

// Draws the overlays of an editor into its back buffer after the component tree (guide lines,
// dashed frames around the selected components, the rubber band or insert rectangle and the corner
// handles) and finds the handle under a point.
class TVEVisualHelpers
{
public:
    static constexpr TArgb GuideColor = MakeArgb(255, 70, 119, 191);
    static constexpr TArgb Black = MakeArgb(255, 0, 0, 0);
    static constexpr TArgb White = MakeArgb(255, 255, 255, 255);

    explicit TVEVisualHelpers(TVisualEditorDev& editor);
    TVEVisualHelpers(const TVEVisualHelpers&) = delete;
    TVEVisualHelpers& operator=(const TVEVisualHelpers&) = delete;
    virtual ~TVEVisualHelpers();

    // Dashed lines through the guide point, across the whole buffer; at (-1, -1) none is visible.
    virtual void DrawGuides(TVEBitmap& buffer);
    virtual void DrawSelectionFrames(TVEBitmap& buffer);
    // The four handles of every selected component; none while a move is under way.
    virtual void DrawHandles(TVEBitmap& buffer);
    // The insert rectangle (dash 2) or the rubber band (dash 1) while one is being dragged.
    virtual void DrawRubberBand(TVEBitmap& buffer);
    // Guides, selection frames, rubber band, handles, in this order.
    virtual void DrawAll(TVEBitmap& buffer);

    // The 6 x 6 square centred on a corner of R, grown by Inflate on every side when above 0.
    static TVERect GetHandleRect(TVEHandleKind kind, const TVERect& r, int inflate);
    // The first handle, over the selection in its order, whose square inflated by Tolerance holds
    // the document point; Kind and Component are left untouched when there is none.
    bool HandleAt(const TPoint& p, int tolerance, TVEHandleKind& kind, TVEComponent*& component) const;

    int GuideX() const { return m_GuideX; }
    int GuideY() const { return m_GuideY; }
    void SetGuide(int x, int y)
    {
        m_GuideX = x;
        m_GuideY = y;
    }

private:
    int m_GuideX = -1;
    int m_GuideY = -1;
    TVisualEditorDev& m_Editor;
};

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
    int GetCount() const { return int(m_Slots.size() - m_Holes); }
    TVEComponent& GetComponent(int index) const;
    bool Contains(const TVEComponent& component) const;
    // The most recently selected component, or nullptr.
    TVEComponent* Last() const { return m_Slots.empty() ? nullptr : m_Slots.back(); }
    const TVEComponentList& Items() const;
    TVisualEditorDev& Editor() const { return m_Editor; }
    // SortByLeft, SortByTop or SortByZOrder, ascending; equal keys keep their order, so that the
    // commands built on it give the same result every time. Other keys do nothing.
    void Sort(int kind);

private:
    // Packs the slots and numbers them again.
    void Compact();

    TVisualEditorDev& m_Editor;
    // The selected components in order, with a hole (nullptr) where one was taken out, so that
    // unselecting in any order costs no search or shift; never ends in a hole. Each selected
    // component holds its slot, so that a large selection needs no table beside it.
    std::vector<TVEComponent*> m_Slots;
    size_t m_Holes = 0;
    // The list Items() hands out, made again after a change.
    mutable TVEComponentList m_Items{false};
    mutable bool m_ItemsStale = false;
};

// The editor control. The host wires its events, then calls EnsureContainer (or NewFile) to get the
// root container, which it may supply through OnCreateContainer; component kinds are created through
// their class descriptions (TVEComponentClass), whose virtual constructor takes this editor's
// document. The editor carries out the edits the document's components make themselves.
// Pressing, dragging and releasing the mouse inserts (the palette's class), selects, moves and
// resizes components; every drag ends as one undo step, on release or when the focus is lost.
class TVisualEditorDev : public TVisualEditorBase, public TVEDocumentEditing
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
    using TOnCompIDChanged =
        std::function<void(TVisualEditorDev& sender, TVEComponent& aComponent, const QString& oldID)>;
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
    using TOnUpdateEnded = std::function<void(TVisualEditorDev& sender)>;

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
    // The same on a component of this editor's tree, without the lookup by ID; gives the new component.
    TVEComponent& AddComponent(TVEComponent& parent, TVEComponentClass componentClass, const TPoint& position,
                               const TPoint& size, bool recordUndo);
    // While set, the components the editor names take their fresh names from it (a page being read
    // adds thousands in a row); the caller keeps it alive and clears it again.
    TVEFreshNames* FreshNames() const { return m_Document.FreshNames(); }
    void SetFreshNames(TVEFreshNames* names) { m_Document.SetFreshNames(names); }
    // AddComponent with the class's default size.
    QString AddComponentAt(const QString& parentID, TVEComponentClass componentClass, const TPoint& position,
                           bool recordUndo);
    TVEComponent& AddComponentAt(TVEComponent& parent, TVEComponentClass componentClass, const TPoint& position,
                                 bool recordUndo) override;
    TVEComponent& AddPreparedComponent(TVEComponent& parent, TVEComponentClass componentClass,
                                       const std::function<void(TVEComponent&)>& prepare) override;
    // Re-creates a deleted component from its snapshot (ID, name, bounds and what the class's Assign
    // copies) under ParentID at the given z-order index, then announces it. Records nothing.
    TVEComponent& RestoreComponent(const QString& parentID, TVEComponentClass componentClass,
                                   const TVEComponent& snapshot, int zOrder);
    // The same with the childless component itself (one an undo step kept), put back as it is.
    TVEComponent& RestoreComponent(const QString& parentID, std::unique_ptr<TVEComponent> component, int zOrder);
    // During an undo or a redo, restored components and z-order writes wait and take their places
    // all together when the replay ends (see TVEDocument::DeferZOrders). Puts the waiting ones in
    // place now, as a step does before it reads an order.
    void PlaceRestoredComponents();
    // As writing ZOrder, held back with the others during an undo or a redo.
    void WriteZOrder(TVEComponent& component, int value) { m_Document.WriteZOrder(component, value); }
    // Deletes the component with its subtree, descendants first (OnBeforeDeleteComp for each); the
    // selected ones leave the selection before they are destroyed. The root: EVEError
    // "Internal Error: top-most container can't be deleted." and nothing changes.
    void DeleteComponent(const QString& id, bool recordUndo);
    // Takes a childless component out of the tree as deleting it would (OnBeforeDeleteComp, out of
    // the selection), without undo, and hands it over whole: an undo step keeps it instead of a
    // copy.
    std::unique_ptr<TVEComponent> TakeLeaf(TVEComponent& component);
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
    // A step gave a component of the tree the ID and name of another state of it (a whole
    // component put back): the ID index and the host hear of what changed (OnCompIDChanged, then
    // OnCompNameChanged).
    void CompIdentityChanged(TVEComponent& component, const QString& oldID, const QString& oldName);

    // ---- mouse modes

    // Leaves the current state and enters the new one (nothing when they are equal). A host uses
    // esIdle, esBlocked and, after writing MouseInfo().InsertClass, esInsert; esMove and esResize
    // need the component of a press.
    void SetEditState(TVEEditState newState);
    TVEMouseInfo& MouseInfo() { return *m_MouseInfo; }
    const TVEMouseInfo& MouseInfo() const { return *m_MouseInfo; }
    TVEVisualHelpers& VisualHelpers() { return *m_VisualHelpers; }
    // The grid point nearest to P; a remainder of exactly half the grid goes to the smaller value.
    TPoint SnapPointToGrid(const TPoint& p) const;
    // R, the component's parent-relative bounds moved by the mouse, snapped per axis to the start
    // position (SavedBounds) or to the grid, whichever is nearer (the start position on a tie).
    void SnapMoveRect(const TVEComponent& component, TVERect& r) const;
    // The dragged corner P snapped per axis to the grid or to an edge of R (the bounds when the
    // resize began, document coordinates), whichever is nearest (in this order on a tie).
    TPoint SnapResizePoint(const TPoint& p, const TVERect& r) const;
    // Selects the root's direct children that meet R (replacing the selection, or toggling each).
    void SelectInRect(const TVERect& r, bool toggle, bool recordUndo);

    // ---- alignment and arrangement, each one undo step

    // The alignments and gravity commands keep only the siblings of the most recently selected
    // component selected, then write Left or Top of each through SetCompProperty.
    void AlignLefts(bool recordUndo);
    void AlignCenters(bool recordUndo);
    void AlignRights(bool recordUndo);
    void AlignTops(bool recordUndo);
    void AlignMiddles(bool recordUndo);
    void AlignBottoms(bool recordUndo);
    // Lays the selection edge to edge from the left-most (top-most) one, in the order of Left (Top).
    void GravityLeft(bool recordUndo);
    void GravityTop(bool recordUndo);
    // Z-order among siblings; the selected components keep their relative order, and a run of
    // selected siblings at the bottom (top) stays where it is.
    void SendToBack(bool recordUndo);
    void SendBackward(bool recordUndo);
    void BringForward(bool recordUndo);
    void BringToFront(bool recordUndo);
    void SendCompToBack(const QString& id, bool recordUndo);
    void SendCompBackward(const QString& id, bool recordUndo);
    void BringCompForward(const QString& id, bool recordUndo);
    void BringCompToFront(const QString& id, bool recordUndo);
    // The keys the editor keeps for itself instead of leaving them to shortcuts and dialog
    // navigation: Escape, the arrows and Delete.
    static bool WantsKey(int key);

    // ---- undo

    void BeginUndoGroup();
    void EndUndoGroup();
    [[nodiscard]] auto UndoGroupGuard()
    {
        BeginUndoGroup();
        return MakeScopeGuard([this] { EndUndoGroup(); });
    }
    // Takes back what the innermost open group recorded and drops it, leaving both stacks and the
    // modified state as they were before the group began.
    void CancelUndoGroup();
    void AddUndoAction(std::unique_ptr<TUndoRedoAction> step) { UndoRedo().AddAction(std::move(step)); }
    // True while recorded steps are replayed (Undo, Redo, CancelUndoGroup): the components announced
    // then are restored ones, not new ones.
    bool ReplayingHistory() const { return m_Replaying > 0; }
    // What a component's setter changes on other components (a checked radio button unchecks the
    // other button of its group) belongs to the undo step of the change that caused it. The kind
    // reports each such change once made. A property write that records undo records them
    // together with its own change as one step; inside RecordImpliedChanges (a read its caller
    // records, such as a paste) each is recorded as it comes, into the caller's undo group.
    // Anywhere else (a project read, a replay of the history, a write recording nothing) nothing
    // is recorded.
    void ImpliedChange(const TVEComponent& component, const QString& propName, const QVariant& oldValue,
                       const QVariant& newValue) override;
    [[nodiscard]] auto RecordImpliedChanges()
    {
        const TImpliedSink outer = m_ImpliedSink;
        m_ImpliedSink = {true, nullptr};
        return MakeScopeGuard([this, outer] { m_ImpliedSink = outer; });
    }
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

    TVEComponent* Container() const { return m_Document.Root(); }
    TVEDocument& Document() { return m_Document; }
    const TVEDocument& Document() const { return m_Document; }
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
    // The inherited EndUpdate, then at the outermost end the pending selection events and
    // OnUpdateEnded.
    void EndUpdate() override;

    // ---- events to the host

    TOnBeforeDeleteComp OnBeforeDeleteComp;
    TOnCompAdded OnCompAdded;
    TOnCompDblClick OnCompDblClick;
    TOnCompNameChanged OnCompNameChanged;
    // A component of the tree took another ID (a whole component state put back by undo or redo):
    // what the host keeps by ID follows it.
    TOnCompIDChanged OnCompIDChanged;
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
    // At the outermost EndUpdate, after the selection events: what was announced inside the update
    // (an undo restores thousands of components) is complete, and a host may take it in as a whole.
    TOnUpdateEnded OnUpdateEnded;

protected:
    // Qt's handlers: mouse, keyboard, focus loss (a popup opening is none), the context-menu
    // request (the press has asked the host already) and the shortcut check of the editor's keys.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

    // The press, move and release of the edit-state machine, at a client point.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const TPoint& clientPoint,
                   bool doubleClick);
    void MouseMove(Qt::KeyboardModifiers modifiers, const TPoint& clientPoint);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // The arrows move or re-layer the selection, Delete deletes it; true when the key was one of them.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);

    // The same operations on a component of this editor's tree, without the lookup by ID.
    void DeleteComponent(TVEComponent& component, bool recordUndo) override;
    QString SetCompProperty(TVEComponent& component, const QString& propName, const QString& value, bool recordUndo);
    // SetCompProperty's work for a property found, with the value in any form the property's type
    // converts from; gives the value the property holds afterwards.
    QVariant WriteCompProperty(TVEComponent& component, const TrtPropInfo& prop, const QString& propName,
                               const QVariant& value, bool recordUndo);
    void SelectComponent(TVEComponent& component, bool recordUndo);
    void UnselectComponent(TVEComponent& component, bool recordUndo);
    void ToggleSelection(TVEComponent& component, bool recordUndo);

    TVEEditState m_EditState = esIdle;

private:
    // Marks a replay of recorded steps (ReplayingHistory) until the scope ends.
    auto ReplayGuard();
    // Creates, places and announces a component; MakeName false leaves naming to Prepare, which runs
    // after the bounds are set and before the announcement.
    TVEComponent& DoAddComponent(TVEComponent& parent, TVEComponentClass componentClass, const TPoint& position,
                                 const TPoint& size, bool recordUndo, bool makeName,
                                 const std::function<void(TVEComponent&)>& prepare);
    // Before the host hears of a change: the z-order writes of a replay so far are applied.
    void BeforeHostReads();
    // What follows a component added with its place already written (restored or read).
    void AnnounceAddedWhole(TVEComponent& component);
    // What deleting a leaf tells before it goes: OnBeforeDeleteComp, and out of the selection.
    void LeafLeaving(TVEComponent& component);
    bool HasSelectedAncestor(const TVEComponent& component) const;
    // The component of the tree with exactly this ID (the root's own included), or nullptr.
    TVEComponent* FindComponent(const QString& id);

    // Shift inverts the grid's snap setting.
    bool SnapWanted(Qt::KeyboardModifiers modifiers) const;
    void LeaveEditState(TVEEditState state);
    void EnterEditState(TVEEditState state);
    void MoveDrag(const TPoint& p, bool snap);
    void ResizeDrag(TPoint p, bool snap);
    void InsertOnRelease();
    // Remembers what a press hit, so that a component destroyed during the drag is noticed.
    void SetMouseTargets(TVEComponent* component, TVEComponent* container);
    // Finds the press's component and container again when components were destroyed since;
    // false when one of them no longer exists.
    bool MouseTargetsAlive();
    // Walks the selection in z-order for SendBackward (Step -1) and BringForward (Step +1).
    void StepZOrder(int step, bool recordUndo);
    // Sends the selection to the back (ToFront false) or brings it to the front of each parent.
    void StackSelection(bool toFront, bool recordUndo);
    // The common frame of the alignment and gravity commands.
    template <typename F>
    void AlignSelection(bool recordUndo, F writes);

    TVEComponentClass m_CompBaseClass = nullptr;
    // Mutable: measuring the extent (GetDocumentSize) keeps what it measured.
    mutable TVEDocument m_Document;
    QString m_FileName;
    bool m_Modified = false;
    // The modified state when each open undo group began (innermost last), for CancelUndoGroup.
    std::vector<bool> m_ModifiedBeforeGroups;
    std::unique_ptr<TVESelection> m_Selection;
    bool m_SelectionChangedPending = false;
    bool m_SelectionPositionChangedPending = false;
    // Where ImpliedChange records: nowhere unless Record; into Group (made on the first change)
    // when there is one, otherwise straight into the undo history.
    struct TImpliedSink
    {
        bool Record = false;
        std::unique_ptr<TUndoRedoActionGroup>* Group = nullptr;
    };
    TImpliedSink m_ImpliedSink;
    // Replays of recorded steps under way.
    int m_Replaying = 0;
    std::unique_ptr<TVEMouseInfo> m_MouseInfo;
    std::unique_ptr<TVEVisualHelpers> m_VisualHelpers;
    // IDs of MouseInfo's component and container and the destruction count when they were taken.
    QString m_MouseComponentID;
    QString m_MouseContainerID;
    quint64 m_MouseStamp = 0;
};

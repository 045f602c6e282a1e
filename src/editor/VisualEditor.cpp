// The editor control: the design surface over a document, with its selection, undo and operations.

#include "VisualEditor.h"

#include "VEAssert.h"
#include "VEUndoRedoActions.h"
#include "clRTTI.h"

#include <QHash>

#include <algorithm>
#include <limits>

// ---------------------------------------------------------------------------------------------
// Construction and the root container

TVisualEditorDev::TVisualEditorDev(QWidget* parent)
    : TVisualEditorBase(parent), m_Selection(std::make_unique<TVESelection>(*this)),
      m_MouseInfo(std::make_unique<TVEMouseInfo>()),
      m_VisualHelpers(std::make_unique<TVEVisualHelpers>(*this))
{
    m_Document.SetEditing(this);
}

TVisualEditorDev::~TVisualEditorDev()
{
    // The selection and the drag record refer to components of the tree: they go first, then the
    // tree.
    m_VisualHelpers.reset();
    m_MouseInfo.reset();
    m_Selection.reset();
    m_Document.SetRoot(nullptr);
    m_Document.SetEditing(nullptr);
}

void TVisualEditorDev::EnsureContainer()
{
    if (!m_CompBaseClass) {
        if (OnNeedCompBaseClass)
            OnNeedCompBaseClass(*this, m_CompBaseClass);
        if (!m_CompBaseClass)
            m_CompBaseClass = &TVEComponent::StaticClassInfo();
    }
    if (m_Document.Root())
        return;
    std::unique_ptr<TVEComponent> container;
    if (OnCreateContainer)
        OnCreateContainer(*this, container);
    if (!container)
        container = TVEComponent::StaticClassInfo().Create(&m_Document);
    VE_ASSERT(container->IsRoot(), "The root container cannot have a parent");
    // A root of another class is not kept: every operation may rely on the root's class.
    if (!container->ClassType().InheritsFrom(*m_CompBaseClass))
        throw EVEError("Component container is not the same type as Component's Base Class");
    m_Document.SetRoot(std::move(container));
}

TVEComponent& TVisualEditorDev::GetComponentByID(const QString& id)
{
    if (Container() && (id == QLatin1String("0") || id == QLatin1String("-1")))
        return *Container();
    if (TVEComponent* c = m_Document.Find(id))
        return *c;
    throw EVEError(QStringLiteral("Component ID %1 is unknown. Unable to retreive the specified component.")
                       .arg(id)
                       .toStdString());
}

TVEComponent* TVisualEditorDev::FindComponent(const QString& id)
{
    return m_Document.Find(id);
}

// ---------------------------------------------------------------------------------------------
// Adding and deleting

QString TVisualEditorDev::AddComponent(const QString& parentID, TVEComponentClass componentClass,
                                       const TPoint& position, const TPoint& size, bool recordUndo)
{
    return AddComponent(GetComponentByID(parentID), componentClass, position, size, recordUndo).ID();
}

TVEComponent& TVisualEditorDev::AddComponent(TVEComponent& parent, TVEComponentClass componentClass,
                                             const TPoint& position, const TPoint& size, bool recordUndo)
{
    return DoAddComponent(parent, componentClass, position, size, recordUndo, true, {});
}

QString TVisualEditorDev::AddComponentAt(const QString& parentID, TVEComponentClass componentClass,
                                         const TPoint& position, bool recordUndo)
{
    auto update = UpdateGuard();
    return AddComponentAt(GetComponentByID(parentID), componentClass, position, recordUndo).ID();
}

TVEComponent& TVisualEditorDev::AddComponentAt(TVEComponent& parent, TVEComponentClass componentClass,
                                               const TPoint& position, bool recordUndo)
{
    VE_ASSERT(componentClass != nullptr, "A component class is needed to add a component");
    return AddComponent(parent, componentClass, position,
                        {componentClass->GetDefaultWidth(), componentClass->GetDefaultHeight()}, recordUndo);
}

TVEComponent& TVisualEditorDev::AddPreparedComponent(TVEComponent& parent, TVEComponentClass componentClass,
                                                     const std::function<void(TVEComponent&)>& prepare)
{
    VE_ASSERT(componentClass != nullptr, "A component class is needed to add a component");
    auto update = UpdateGuard();
    return DoAddComponent(parent, componentClass, {0, 0},
                          {componentClass->GetDefaultWidth(), componentClass->GetDefaultHeight()}, false, false, prepare);
}

TVEComponent& TVisualEditorDev::RestoreComponent(const QString& parentID, TVEComponentClass componentClass,
                                                 const TVEComponent& snapshot, int zOrder)
{
    auto update = UpdateGuard();
    // The host hears of the component only once it carries its own ID, name and place again.
    return DoAddComponent(GetComponentByID(parentID), componentClass, {0, 0}, {50, 50}, false, false,
                          [this, &snapshot, zOrder](TVEComponent& c) {
                              c.Assign(snapshot);
                              m_Document.PlaceRestored(c, zOrder);
                          });
}

TVEComponent& TVisualEditorDev::RestoreComponent(const QString& parentID, std::unique_ptr<TVEComponent> component,
                                                 int zOrder)
{
    VE_ASSERT(component != nullptr && component->Children().IsEmpty(), "Only a childless component is put back whole");
    auto update = UpdateGuard();
    TVEComponent& parent = GetComponentByID(parentID);
    TVEComponent& target = parent.IsContainer() ? parent : *Container();
    // It comes back as a new one would: no selection, drag or other state.
    if (!component->State().IsEmpty())
        component->SetState(TVEComponentStates());
    TVEComponent& c = target.AddChild(std::move(component));
    m_Document.Filed(c);
    m_Document.PlaceRestored(c, zOrder);
    AnnounceAddedWhole(c);
    return c;
}

void TVisualEditorDev::AnnounceAddedWhole(TVEComponent& component)
{
    // As a placement that writes the place ends: repainted, modified, a place changed, announced.
    Redraw();
    m_Modified = true;
    SelectionPositionChanged();
    BeforeHostReads();
    if (OnCompAdded)
        OnCompAdded(*this, component);
}

void TVisualEditorDev::PlaceRestoredComponents()
{
    if (m_Document.Settle())
        Redraw();
}

void TVisualEditorDev::BeforeHostReads()
{
    if (m_Document.ApplyZOrderWrites())
        Redraw();
}

TVEComponent& TVisualEditorDev::DoAddComponent(TVEComponent& parent, TVEComponentClass componentClass,
                                               const TPoint& position, const TPoint& size, bool recordUndo,
                                               bool makeName, const std::function<void(TVEComponent&)>& prepare)
{
    VE_ASSERT(componentClass != nullptr, "A component class is needed to add a component");
    VE_ASSERT(Container() != nullptr, "The editor has no root container");
    auto update = UpdateGuard();
    // Only restorations wait for their place; anything else finds every order as it should be.
    // While the places are held back (a paste reads thousands of stored places) a component added
    // on top waits with them: the one pass at the end places each among the siblings it had.
    if (makeName && !m_Document.Deferring())
        PlaceRestoredComponents();
    TVEComponent& target = parent.IsContainer() ? parent : *Container();
    TVEComponent& c = target.AddChild(componentClass->Create(&m_Document));
    if (makeName) {
        m_Document.MakeUniqueName(c);
    }
    m_Document.Filed(c);
    {
        // The whole addition is one undo step.
        if (recordUndo)
            BeginUndoGroup();
        auto group = MakeScopeGuard([this, recordUndo] {
            if (recordUndo)
                EndUndoGroup();
        });
        if (recordUndo)
            AddUndoAction(std::make_unique<TUndoCompAddDel>(*this, c, true));
        // As SetCompProperty does, without turning the numbers into text and back.
        const std::array<QString, 4>& placeNames = TVEComponentClassInfo::PlaceNames();
        const int placeValues[] = {position.X, position.Y, size.X, size.Y};
        // A class's constructor makes components of that class, whose properties it knows.
        const bool ownClass = &c.ClassInfo() == static_cast<const TrtClassInfo*>(componentClass);
        // Without an undo step an integer is written as WriteCompProperty writes it, and what
        // follows a write follows once for the four (a page read places every component it makes).
        bool placed = false;
        bool moved = false;
        for (size_t i = 0; i < 4; ++i) {
            const TrtPropInfo* prop =
                ownClass ? componentClass->PlaceProperties()[i] : c.ClassInfo().FindProperty(placeNames[i]);
            if (!prop)
                continue;
            if (recordUndo || prop->Kind() != pkInteger) {
                WriteCompProperty(c, *prop, placeNames[i], QVariant(placeValues[i]), recordUndo);
                continue;
            }
            const qint64 old = prop->GetOrdinal(c);
            prop->SetOrdinal(c, placeValues[i]);
            moved = moved || prop->GetOrdinal(c) != old;
            placed = true;
        }
        if (moved)
            Redraw();
        if (placed) {
            m_Modified = true;
            SelectionPositionChanged();
        }
        if (prepare) {
            prepare(c);
            m_Document.Filed(c);
        }
        BeforeHostReads();
        if (OnCompAdded)
            OnCompAdded(*this, c);
    }
    return c;
}

void TVisualEditorDev::DeleteComponent(const QString& id, bool recordUndo)
{
    DeleteComponent(GetComponentByID(id), recordUndo);
}

void TVisualEditorDev::DeleteComponent(TVEComponent& component, bool recordUndo)
{
    if (component.IsRoot())
        throw EVEError("Internal Error: top-most container can't be deleted.");
    auto update = UpdateGuard();
    PlaceRestoredComponents();
    TVEComponentList list(false);
    component.GetChildren(list, true);
    auto group = UndoGroupGuard();
    // Descendants before their ancestors, so that each one is a leaf when it goes.
    for (int i = list.Count() - 1; i >= 0; --i) {
        TVEComponent& entry = *list[i];
        if (recordUndo) {
            // The step deletes it and keeps it whole for the undo, instead of a copy.
            auto step = std::make_unique<TUndoCompAddDel>(*this, entry, true);
            step->ExecuteAndReverse();
            AddUndoAction(std::move(step));
            continue;
        }
        LeafLeaving(entry);
        m_Document.DestroyLeaf(entry);
        m_Modified = true;
    }
}

void TVisualEditorDev::LeafLeaving(TVEComponent& component)
{
    if (OnBeforeDeleteComp)
        OnBeforeDeleteComp(*this, component);
    // The selection never holds a component out of the tree.
    if (m_Selection->Contains(component)) {
        m_Selection->Remove(component);
        SelectionChanged();
    }
}

std::unique_ptr<TVEComponent> TVisualEditorDev::TakeLeaf(TVEComponent& component)
{
    VE_ASSERT(component.Parent() != nullptr && component.Children().IsEmpty(), "Only a leaf of the tree is taken out");
    auto update = UpdateGuard();
    PlaceRestoredComponents();
    LeafLeaving(component);
    std::unique_ptr<TVEComponent> owned = m_Document.TakeLeaf(component);
    m_Modified = true;
    return owned;
}

bool TVisualEditorDev::HasSelectedAncestor(const TVEComponent& component) const
{
    for (const TVEComponent* p = component.Parent(); p; p = p->Parent()) {
        if (m_Selection->Contains(*p))
            return true;
    }
    return false;
}

void TVisualEditorDev::DeleteSelection(bool recordUndo)
{
    for (const TVEComponent* c : m_Selection->Items()) {
        if (c->IsRoot())
            throw EVEError("Internal Error: top-most container can't be deleted.");
    }
    auto update = UpdateGuard();
    auto group = UndoGroupGuard();
    // Everything is unselected first, from the last to the first, so that undo selects it again in
    // the order it had. A selected descendant of a selected component goes with its ancestor and is
    // not deleted on its own.
    std::vector<TVEComponent*> items;
    std::vector<TVEComponent*> tops;
    for (TVEComponent* c : m_Selection->Items()) {
        items.push_back(c);
        if (!HasSelectedAncestor(*c))
            tops.push_back(c);
    }
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        UnselectComponent(**it, recordUndo);
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        DeleteComponent(**it, recordUndo);
}

// ---------------------------------------------------------------------------------------------
// Properties by name

QString TVisualEditorDev::SetCompProperty(const QString& compID, const QString& propName, const QString& value,
                                          bool recordUndo)
{
    return SetCompProperty(GetComponentByID(compID), propName, value, recordUndo);
}

QString TVisualEditorDev::SetCompProperty(TVEComponent& component, const QString& propName, const QString& value,
                                          bool recordUndo)
{
    // One property object per write (a whole wrapper would list every property each time).
    const TrtPropInfo* prop = component.ClassInfo().FindProperty(propName);
    if (!prop)
        return value;
    return VarToStr(WriteCompProperty(component, *prop, propName, QVariant(value), recordUndo));
}

QVariant TVisualEditorDev::WriteCompProperty(TVEComponent& component, const TrtPropInfo& prop, const QString& propName,
                                             const QVariant& value, bool recordUndo)
{
    QVariant oldValue;
    QVariant written;
    bool changed = false;
    // What the setter changes on other components is recorded with this change, or not at all.
    std::unique_ptr<TUndoRedoActionGroup> implied;
    {
        const TImpliedSink outerSink = m_ImpliedSink;
        m_ImpliedSink = {recordUndo, recordUndo ? &implied : nullptr};
        auto restoreSink = MakeScopeGuard([this, outerSink] { m_ImpliedSink = outerSink; });
        if (prop.Kind() == pkInteger && value.typeId() == QMetaType::Int) {
            // A whole number for an integer property (every component a read or a paste places)
            // needs no conversion and no comparison of variants.
            const qint64 oldOrdinal = prop.GetOrdinal(component);
            prop.SetOrdinal(component, value.toInt());
            const qint64 newOrdinal = prop.GetOrdinal(component);
            changed = newOrdinal != oldOrdinal;
            written = QVariant(int(newOrdinal));
            if (changed && recordUndo)
                oldValue = QVariant(int(oldOrdinal));
        } else {
            oldValue = prop.GetValue(component);
            // Converted before anything is written: a text that does not convert changes nothing.
            written = VarAsType(value, oldValue.metaType().id());
            prop.SetValue(component, written);
            written = prop.GetValue(component);
            changed = written != oldValue;
        }
    }
    if (changed && recordUndo) {
        auto step = std::make_unique<TUndoCompChangeProperty>(*this, component.ID(), propName, oldValue, written);
        // One step with what it implied, the change itself last: an undo takes it back first.
        if (implied)
            implied->Add(std::move(step));
        else
            AddUndoAction(std::move(step));
    }
    if (implied)
        AddUndoAction(std::move(implied));
    if (changed)
        Redraw();
    m_Modified = true;
    const auto is = [&propName](QLatin1String name) {
        // The length first: most writes are of none of these; then the name as written.
        return propName.size() == name.size() && (propName == name || propName.compare(name, Qt::CaseInsensitive) == 0);
    };
    if (is(QLatin1String("Left")) || is(QLatin1String("Top")) || is(QLatin1String("Width")) || is(QLatin1String("Height")))
        SelectionPositionChanged();
    else if (is(QLatin1String("Name")))
        CompNameChanged(component, VarToStr(oldValue));
    return written;
}

void TVisualEditorDev::ImpliedChange(const TVEComponent& component, const QString& propName, const QVariant& oldValue,
                                     const QVariant& newValue)
{
    // A replay puts back the steps it holds; what their setters imply again is already among them.
    if (!m_ImpliedSink.Record || ReplayingHistory())
        return;
    auto step = std::make_unique<TUndoCompChangeProperty>(*this, component.ID(), propName, oldValue, newValue);
    if (!m_ImpliedSink.Group) {
        AddUndoAction(std::move(step));
        return;
    }
    if (!*m_ImpliedSink.Group)
        *m_ImpliedSink.Group = std::make_unique<TUndoRedoActionGroup>();
    (*m_ImpliedSink.Group)->Add(std::move(step));
}

QString TVisualEditorDev::GetCompProperty(const QString& compID, const QString& propName)
{
    TVEComponent& c = GetComponentByID(compID);
    if (!c.ClassInfo().FindProperty(propName))
        return QString();
    return VarToStr(TrtProperty(c, propName).GetValue());
}

void TVisualEditorDev::CompIdentityChanged(TVEComponent& component, const QString& oldID, const QString& oldName)
{
    if (component.ID() != oldID) {
        m_Document.Filed(component);
        BeforeHostReads();
        if (OnCompIDChanged)
            OnCompIDChanged(*this, component, oldID);
    }
    if (component.Name() != oldName)
        CompNameChanged(component, oldName);
}

void TVisualEditorDev::CompNameChanged(TVEComponent& component, const QString& oldName)
{
    BeforeHostReads();
    if (OnCompNameChanged)
        OnCompNameChanged(*this, component, oldName);
}

// ---------------------------------------------------------------------------------------------
// Undo and redo

auto TVisualEditorDev::ReplayGuard()
{
    ++m_Replaying;
    return MakeScopeGuard([this] { --m_Replaying; });
}

void TVisualEditorDev::Undo()
{
    if (!CanUndo())
        return;
    auto update = UpdateGuard();
    m_Modified = true;
    auto replay = ReplayGuard();
    // Components restored by the replay take their z-order places together at its end.
    auto places = m_Document.DeferZOrders();
    UndoRedo().Undo();
}

void TVisualEditorDev::Redo()
{
    if (!CanRedo())
        return;
    auto update = UpdateGuard();
    m_Modified = true;
    auto replay = ReplayGuard();
    auto places = m_Document.DeferZOrders();
    UndoRedo().Redo();
}

void TVisualEditorDev::BeginUndoGroup()
{
    UndoRedo().BeginGroup();
    m_ModifiedBeforeGroups.push_back(m_Modified);
}

void TVisualEditorDev::EndUndoGroup()
{
    UndoRedo().EndGroup();
    if (!m_ModifiedBeforeGroups.empty())
        m_ModifiedBeforeGroups.pop_back();
}

void TVisualEditorDev::CancelUndoGroup()
{
    {
        auto update = UpdateGuard();
        auto replay = ReplayGuard();
        auto places = m_Document.DeferZOrders();
        UndoRedo().CancelGroup();
    }
    // The steps taken back set the flag as they ran; the document is as it was when the group began.
    if (!m_ModifiedBeforeGroups.empty()) {
        m_Modified = m_ModifiedBeforeGroups.back();
        m_ModifiedBeforeGroups.pop_back();
    }
}

// ---------------------------------------------------------------------------------------------
// Document and clipboard commands

void TVisualEditorDev::NewFile()
{
    auto update = UpdateGuard();
    // A drag or an insertion under way ends first: its undo group belongs to the old document.
    if (m_EditState != esBlocked)
        SetEditState(esIdle);
    SetMouseTargets(nullptr, nullptr);
    m_FileName.clear();
    m_Modified = false;
    SelectNone(false);
    m_SelectionChangedPending = false;
    m_SelectionPositionChangedPending = false;
    UndoRedo().ClearStacks();
    m_CompBaseClass = nullptr;
    // The page goes with its tree.
    m_Document.TakeRoot();
    EnsureContainer();
}

void TVisualEditorDev::LoadFile(const QString& aFileName)
{
    if (aFileName.isEmpty())
        return;
    m_FileName = aFileName;
    bool doCancel = false;
    // Whatever the handler has loaded so far stays on the page, but never under the file's name.
    auto failed = MakeScopeGuard([this] {
        m_FileName.clear();
        m_Modified = false;
    });
    if (OnLoadFileProcess)
        OnLoadFileProcess(*this, aFileName, doCancel);
    failed.Dismiss();
    m_Modified = false;
    if (doCancel)
        m_FileName.clear();
}

void TVisualEditorDev::SaveFile()
{
    if (!m_Modified)
        return;
    if (m_FileName.isEmpty()) {
        if (!OnSaveFileNeedName)
            return;
        QString name;
        bool doCancel = false;
        OnSaveFileNeedName(*this, name, doCancel);
        if (doCancel || name.isEmpty())
            return;
        m_FileName = name;
    }
    bool doCancel = false;
    if (OnSaveFileProcess)
        OnSaveFileProcess(*this, m_FileName, doCancel);
    if (!doCancel)
        m_Modified = false;
}

void TVisualEditorDev::SaveFileAs()
{
    if (!OnSaveFileNeedName)
        return;
    QString name = m_FileName;
    bool doCancel = false;
    OnSaveFileNeedName(*this, name, doCancel);
    if (doCancel || name.isEmpty())
        return;
    // Written whether modified or not: the user asked for a file of that name.
    doCancel = false;
    if (OnSaveFileProcess)
        OnSaveFileProcess(*this, name, doCancel);
    if (doCancel)
        return;
    m_FileName = name;
    m_Modified = false;
}

void TVisualEditorDev::CopySelection()
{
    if (m_Selection->GetCount() > 0 && OnCopyProcess)
        OnCopyProcess(*this);
}

void TVisualEditorDev::CutSelection()
{
    if (m_Selection->GetCount() > 0 && OnCutProcess)
        OnCutProcess(*this);
}

void TVisualEditorDev::Paste()
{
    if (m_EditState != esBlocked && OnPasteProcess)
        OnPasteProcess(*this);
}

// ---------------------------------------------------------------------------------------------
// Surface overrides

TPoint TVisualEditorDev::GetDocumentSize() const
{
    return m_Document.Size();
}

void TVisualEditorDev::PaintContent()
{
    TVisualEditorBase::PaintContent();
    if (!Container())
        return;
    const TVERect view = GetViewRect();
    Container()->PaintTree(Buffer(), view, view);
    m_VisualHelpers->DrawAll(Buffer());
}

void TVisualEditorDev::EndUpdate()
{
    TVisualEditorBase::EndUpdate();
    if (UpdateCount() != 0)
        return;
    if (m_SelectionChangedPending) {
        m_SelectionChangedPending = false;
        if (OnSelectionChanged)
            OnSelectionChanged(*this);
    }
    if (m_SelectionPositionChangedPending) {
        m_SelectionPositionChangedPending = false;
        if (OnSelectionPositionChanged)
            OnSelectionPositionChanged(*this);
    }
    if (OnUpdateEnded)
        OnUpdateEnded(*this);
}

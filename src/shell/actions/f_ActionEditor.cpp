// The action editor: the dialog that builds the list of actions one event of a component runs.

#include "f_ActionEditor.h"

#include "f_ActionEditorTrees.h"

#include "CoreActionID.h"
#include "CoreActionLibrary.h"
#include "CoreActionsUtils.h"
#include "CoreComponentBase.h"
#include "CoreComponents.h"
#include "CoreComponentsTimer.h"
#include "CoreWebPage.h"
#include "VisualEditor.h"
#include "c_ColoredVirtualDrawTree.h"
#include "c_LabelPopup.h"
#include "u_ActionDialogSupport.h"
#include "u_GuardedSlot.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The one text colour shared by the three header popups.
const QColor kPopupBlue(0, 0, 255);

// Gives a header popup blue text and a bold font for its current item. Both take effect through
// the popup's own custom display of that item, which is switched on last.
void MakeBluePopup(TLabelPopup& popup)
{
    QPalette colours = popup.palette();
    colours.setColor(QPalette::WindowText, kPopupBlue);
    popup.setPalette(colours);
    QFont current = popup.font();
    current.setBold(true);
    popup.SetCurrentItemFont(current);
    popup.SetCustomCurrentItemDisplay(true);
}

// Plain text, so a component name that looks like markup is shown exactly as written.
QLabel* HeaderLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QIcon StandardIcon(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which);
}

// Wraps a caption in double quotes for the confirmation questions.
QString Quoted(const QString& text)
{
    return u'"' + text + u'"';
}

// The event through which the component's value list is reached; empty for a kind without one.
QString ValueEventOf(const TCoreComponentBase* component)
{
    return component ? component->ValueListEventName() : QString();
}

// A timer's values are its iterations, a list's are its options.
bool ValuesAreIterations(const TCoreComponentBase* component)
{
    // A component counts as a timer when its value event is the timer's event name; any other
    // value event counts as a list of options.
    return ValueEventOf(component) == TVEComponentTimer::TimerEventName();
}

} // namespace

// ---------------------------------------------------------------------------------------------

TForm_ActionEditor::TForm_ActionEditor(QWidget* parent)
    : QDialog(parent)
    , m_LoadedActions(std::make_unique<TVLActionIDContainer>(this))
    , m_WorkingActions(std::make_unique<TVLActionIDContainer>(this))
    , m_GeneralActionsText(QCoreApplication::translate("TForm_ActionEditor", "General Actions"))
    , m_WebPageText(TVEComponentWebPage::GetTypeName())
{
    setWindowTitle(QStringLiteral("Action Editor ..."));
    // Not kept on top of every window: its own parameter dialogs must come above it.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Starting size only; the dialog can be resized and maximised.
    resize(626, 470);

    // Left: the available actions, with its tool bar docking only around its own panel.
    m_LeftPanel = new QMainWindow(nullptr, Qt::Widget);
    m_ComponentsTree = new TAvailableTree(*this);
    auto* leftBody = new QWidget(m_LeftPanel);
    auto* leftLayout = new QVBoxLayout(leftBody);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(HeaderLabel(QStringLiteral("Available actions ..."), leftBody));
    leftLayout->addWidget(m_ComponentsTree, 1);
    m_LeftPanel->setCentralWidget(leftBody);
    // Because the tool bar belongs to the left panel's QMainWindow, it can dock only in that
    // panel's areas and never spans the whole dialog.
    m_tbAvailable = new QToolBar(QStringLiteral("Available actions"), m_LeftPanel);
    m_tbAvailable->setObjectName(QStringLiteral("tbAvailable"));
    m_tbAvailable->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_ExpandAll = m_tbAvailable->addAction(StandardIcon(QStyle::SP_ArrowDown), QStringLiteral("Expand All"));
    m_ContractAll = m_tbAvailable->addAction(StandardIcon(QStyle::SP_ArrowUp), QStringLiteral("Contract All"));
    m_AddThisAction = m_tbAvailable->addAction(StandardIcon(QStyle::SP_ArrowRight), QStringLiteral("Add this action"));
    m_LeftPanel->addToolBar(Qt::TopToolBarArea, m_tbAvailable);

    // Right: the title line of choices, the actions list and its tool bar.
    m_RightPanel = new QMainWindow(nullptr, Qt::Widget);
    auto* rightBody = new QWidget(m_RightPanel);
    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    m_lblppObject = new TObjectPopup(rightBody);
    m_lblppObject->setObjectName(QStringLiteral("lblppObject"));
    m_lblppEvent = new TActionsPopup(rightBody);
    m_lblppEvent->setObjectName(QStringLiteral("lblppEvent"));
    m_pnlValueList = new QWidget(rightBody);
    m_pnlValueList->setObjectName(QStringLiteral("pnlValueList"));
    m_lblListValue = HeaderLabel(QStringLiteral("When value is "), m_pnlValueList);
    m_lblppValueList = new TActionsPopup(m_pnlValueList);
    m_lblppValueList->setObjectName(QStringLiteral("lblppValueList"));
    // Turned off for the value list only, whose items FillValueList adds in a fixed order: the
    // current value first, then the container's values.
    m_lblppValueList->SetAutoOrder(false);
    auto* valueLayout = new QHBoxLayout(m_pnlValueList);
    valueLayout->setContentsMargins(0, 0, 0, 0);
    valueLayout->setSpacing(0);
    valueLayout->addWidget(m_lblListValue);
    valueLayout->addWidget(m_lblppValueList);
    // Each popup is cast to the common base so the braced list has a single element type.
    for (TLabelPopup* popup : {static_cast<TLabelPopup*>(m_lblppObject), static_cast<TLabelPopup*>(m_lblppEvent),
                               static_cast<TLabelPopup*>(m_lblppValueList)})
        MakeBluePopup(*popup);
    header->addWidget(HeaderLabel(QStringLiteral("Actions list for [ "), rightBody));
    header->addWidget(m_lblppObject);
    header->addWidget(HeaderLabel(QStringLiteral(" . "), rightBody));
    header->addWidget(m_lblppEvent);
    header->addWidget(HeaderLabel(QStringLiteral(" ] "), rightBody));
    // The stretch pushes the value panel to the far right of the title line.
    header->addStretch(1);
    header->addWidget(m_pnlValueList);
    m_ActionsTree = new TActionsList(*this);
    auto* rightLayout = new QVBoxLayout(rightBody);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(header);
    rightLayout->addWidget(m_ActionsTree, 1);
    m_RightPanel->setCentralWidget(rightBody);
    m_tbManageActions = new QToolBar(QStringLiteral("Manage actions"), m_RightPanel);
    m_tbManageActions->setObjectName(QStringLiteral("tbManageActions"));
    m_tbManageActions->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_MoveUp = m_tbManageActions->addAction(StandardIcon(QStyle::SP_ArrowUp), QStringLiteral("Move Up"));
    m_MoveDown = m_tbManageActions->addAction(StandardIcon(QStyle::SP_ArrowDown), QStringLiteral("Move Down"));
    m_Delete = m_tbManageActions->addAction(StandardIcon(QStyle::SP_TrashIcon), QStringLiteral("Delete selected action"));
    m_ClearAll = m_tbManageActions->addAction(StandardIcon(QStyle::SP_DialogResetButton), QStringLiteral("Clear all actions"));
    m_Modify = m_tbManageActions->addAction(StandardIcon(QStyle::SP_FileDialogDetailedView),
                                            QStringLiteral("Modify selected action"));
    m_RightPanel->addToolBar(Qt::TopToolBarArea, m_tbManageActions);

    // The splitter lets the user trade width between the available actions and the actions list.
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setHandleWidth(6);
    splitter->setOpaqueResize(true);
    // Adding the two panels, which were created without a parent, reparents them to the splitter,
    // so they are deleted with the dialog.
    splitter->addWidget(m_LeftPanel);
    splitter->addWidget(m_RightPanel);
    splitter->setStretchFactor(1, 1);
    // The right panel takes any extra width; it starts at 420 against 200 for the left.
    splitter->setSizes({200, 420});

    m_BtnOK = new QPushButton(QStringLiteral("OK"), this);
    // As the default button, OK is the one Enter presses.
    m_BtnOK->setDefault(true);
    m_BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_BtnOK);
    buttons->addWidget(m_BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    // Each popup has two hooks. The before-change hook may set cancel to veto the switch. The
    // after-change hook loads the new choice. The cast is valid because the object popup is filled
    // only through AddObjectItem.
    m_lblppObject->OnBeforeItemChanged = [this](TFontMenuItem* item, bool& cancel) {
        ObjectBeforeChange(static_cast<TObjectMenuItem*>(item)->ObjectID(), cancel);
    };
    m_lblppObject->OnItemChanged = [this](TFontMenuItem* item) {
        SelectObject(static_cast<TObjectMenuItem*>(item)->ObjectID());
    };
    m_lblppEvent->OnBeforeItemChanged = [this](TFontMenuItem* item, bool& cancel) {
        EventBeforeChange(item->text(), cancel);
    };
    m_lblppEvent->OnItemChanged = [this](TFontMenuItem* item) { SelectEvent(item->text()); };
    m_lblppValueList->OnBeforeItemChanged = [this](TFontMenuItem* item, bool& cancel) {
        ValueBeforeChange(item->text(), cancel);
    };
    m_lblppValueList->OnItemChanged = [this](TFontMenuItem* item) { SelectValue(item->text()); };

    // Every command runs through GuardedSlot, with the dialog as context.
    connect(m_ExpandAll, &QAction::triggered, this, GuardedSlot(this, [this] { ExpandAll(); }));
    connect(m_ContractAll, &QAction::triggered, this, GuardedSlot(this, [this] { ContractAll(); }));
    connect(m_AddThisAction, &QAction::triggered, this, GuardedSlot(this, [this] { AddThisAction(); }));
    connect(m_MoveUp, &QAction::triggered, this, GuardedSlot(this, [this] { MoveUp(); }));
    connect(m_MoveDown, &QAction::triggered, this, GuardedSlot(this, [this] { MoveDown(); }));
    connect(m_Delete, &QAction::triggered, this, GuardedSlot(this, [this] { DeleteSelectedAction(); }));
    connect(m_ClearAll, &QAction::triggered, this, GuardedSlot(this, [this] { ClearAllActions(); }));
    connect(m_Modify, &QAction::triggered, this, GuardedSlot(this, [this] { ModifySelectedAction(); }));
    connect(m_BtnOK, &QPushButton::clicked, this, GuardedSlot(this, [this] { BtnOKClick(); }));
    connect(m_BtnCancel, &QPushButton::clicked, this, GuardedSlot(this, [this] { BtnCancelClick(); }));
    // Both trees are still empty, so all the list commands and Add start disabled.
    UpdateCommandStates();
}

// The destructor is defined here, where the types held by the unique_ptr members are complete; the
// header only declares them.
TForm_ActionEditor::~TForm_ActionEditor() = default;

QTreeWidget* TForm_ActionEditor::ComponentsTree() const
{
    return m_ComponentsTree;
}

TColoredVirtualDrawTree* TForm_ActionEditor::ActionsTree() const
{
    return m_ActionsTree;
}

TForm_ActionEditor::TImageChooser& TForm_ActionEditor::ImageChooser()
{
    // A function-local static shared by every action editor; SetImageChooser replaces it, even
    // before any dialog exists.
    static TImageChooser chooser;
    return chooser;
}

TForm_ActionEditor::TTextEditor& TForm_ActionEditor::TextEditor()
{
    static TTextEditor editor;
    return editor;
}

void TForm_ActionEditor::SetImageChooser(TImageChooser chooser)
{
    ImageChooser() = std::move(chooser);
}

void TForm_ActionEditor::SetTextEditor(TTextEditor editor)
{
    TextEditor() = std::move(editor);
}

void TForm_ActionEditor::showEvent(QShowEvent* event)
{
    // The base handling runs first. Centring happens only on a show the program asks for, not on
    // one the window system makes. The dialog is centred on the editor's window when there is an
    // editor, otherwise on OwnerWindow.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        CentreDialog(*this, m_Editor ? m_Editor->window() : OwnerWindow(*this));
}

void TForm_ActionEditor::keyPressEvent(QKeyEvent* event)
{
    // The dialog's own handling would only close it, leaving the new actions unreferenced.
    if (event->matches(QKeySequence::Cancel)) {
        // The key is marked handled so it does not reach the base dialog. Cancel then runs through
        // the same guard as the button.
        event->accept();
        RunGuarded(this, [this] { BtnCancelClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Lookups

TVLActionLibrary* TForm_ActionEditor::Library() const
{
    TVLActionLibrary* library = nullptr;
    // GetEditorActionLibrary reports success and fills the pointer; on failure the result is
    // nullptr, whatever it left in the pointer.
    return GetEditorActionLibrary(m_Editor, library) ? library : nullptr;
}

TCoreComponentBase* TForm_ActionEditor::ComponentByID(const QString& id) const
{
    // An empty ID belongs to the "General Actions" row, which has no component.
    if (!m_Editor || id.isEmpty())
        return nullptr;
    // The page is matched by its own ID before the editor is asked.
    if (m_Page && id == m_Page->ID())
        return m_Page;
    // GetComponentByID returns a reference and signals a missing ID by throwing. Any
    // std::exception therefore becomes nullptr, as does a component that is not a
    // TCoreComponentBase. A component deleted since the lists were built simply drops out of them.
    try {
        return dynamic_cast<TCoreComponentBase*>(&m_Editor->GetComponentByID(id));
    } catch (const std::exception&) {
        return nullptr;
    }
}

TCoreComponentBase* TForm_ActionEditor::CurrentComponent() const
{
    return ComponentByID(m_CurrentComponentID);
}

QString TForm_ActionEditor::ComponentCaption(const TCoreComponentBase& component) const
{
    // The page is captioned with its type name, every other component with its Name.
    return &component == m_Page ? m_WebPageText : component.Name();
}

// ---------------------------------------------------------------------------------------------
// Opening and the choices

void TForm_ActionEditor::EditActions(TCoreComponentBase* component, const QString& eventName,
                                     TVisualEditorDev* editor)
{
    // Each call starts from a clean state: no pending changes, new editor and component, and a
    // page only when the editor's container is a web page.
    m_Modified = false;
    m_Editor = editor;
    m_CurrentComponentID = component ? component->ID() : QString();
    m_Page = editor ? dynamic_cast<TVEComponentWebPage*>(editor->Container()) : nullptr;
    m_EventName = eventName;

    m_Components.clear();
    // Without a page, m_Components stays empty, so the available tree offers only the general
    // actions and the object popup is empty.
    if (m_Page) {
        TVEComponentList all(false);
        m_Page->GetChildren(all, true);
        m_Components.reserve(all.Count() + 1);
        // The page's own ID comes first, then each child that is a TCoreComponentBase.
        m_Components.append(m_Page->ID());
        for (TVEComponent* child : all)
            if (dynamic_cast<TCoreComponentBase*>(child))
                m_Components.append(child->ID());
    }
    // Every opening starts with the value choice "Anything".
    m_ValueName = QStringLiteral("Anything");
    FillObjectList();
    FillEventList();
    if (component)
        m_lblppObject->SetItemIndex(m_lblppObject->IndexOfObject(component->ID()));
}

void TForm_ActionEditor::FillObjectList()
{
    m_ComponentsTree->clear();
    InitGeneralActionClasses();
    std::vector<QTreeWidgetItem*> tops;
    tops.reserve(std::size_t(m_Components.size()) + 1);
    // A top row keeps its component ID, empty for the general actions, and the kind -1, which
    // marks it as not a kind. The indicator is forced on because FillKinds adds the children only
    // later.
    const auto makeTop = [&tops](const QString& text, const QString& id) {
        auto* item = new QTreeWidgetItem(QStringList{text});
        item->setToolTip(0, text);
        item->setData(0, TAvailableTree::kComponentRole, id);
        item->setData(0, TAvailableTree::kKindRole, -1);
        // Top-level rows can be neither selected nor dragged.
        item->setFlags(Qt::ItemIsEnabled);
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        tops.push_back(item);
    };
    makeTop(m_GeneralActionsText, QString());
    m_lblppObject->Clear();
    // IDs that no longer resolve are left out of both the tree and the object popup.
    for (const QString& id : m_Components)
        if (TCoreComponentBase* component = ComponentByID(id)) {
            const QString caption = ComponentCaption(*component);
            makeTop(caption, id);
            m_lblppObject->AddObjectItem(caption, id);
        }
    // The sort is case-insensitive and stable, so the "General Actions" row falls among the
    // components by its caption. Equal captions keep their m_Components order. The object popup is
    // not sorted and keeps that order.
    std::stable_sort(tops.begin(), tops.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
    });
    m_ComponentsTree->addTopLevelItems(QList<QTreeWidgetItem*>(tops.begin(), tops.end()));
    // The rows are new, so there is no previous bold row to clear; only the current component is
    // bolded.
    m_BoldComponentID.clear();
    MarkBold(m_CurrentComponentID);
}

void TForm_ActionEditor::FillKinds(QTreeWidgetItem* top)
{
    // Only top-level rows are filled, and only once; rows that already have children are left as
    // they are.
    if (!top || top->parent() || top->childCount() > 0)
        return;
    const QString id = top->data(0, TAvailableTree::kComponentRole).toString();
    const TArrayActionsClass* kinds = nullptr;
    // The empty ID of the general row takes the general action classes; any other row takes its
    // component's allowed actions. A component that is gone, or one with no kinds, loses its
    // expander.
    if (id.isEmpty())
        kinds = &InitGeneralActionClasses();
    else if (TCoreComponentBase* component = ComponentByID(id))
        kinds = &component->AllowedActions();
    if (!kinds || kinds->empty()) {
        top->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        return;
    }
    QList<QTreeWidgetItem*> children;
    children.reserve(qsizetype(kinds->size()));
    for (std::size_t i = 0; i < kinds->size(); ++i) {
        const TRecActionClass& entry = (*kinds)[i];
        auto* child = new QTreeWidgetItem(QStringList{entry.Name});
        child->setToolTip(0, entry.Description);
        child->setData(0, TAvailableTree::kComponentRole, id);
        // The kind is stored as an index into that array, so it is only meaningful against the
        // same component's or general list.
        child->setData(0, TAvailableTree::kKindRole, int(i));
        // Unlike their top rows, kind rows can be selected and dragged.
        child->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        children.append(child);
    }
    top->addChildren(children);
}

// Only the new row and the previously bold row are changed. Moving from A to B unbolds A and bolds
// B. An empty ID, the general row, is never bolded.
void TForm_ActionEditor::MarkBold(const QString& componentID)
{
    for (int i = 0; i < m_ComponentsTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_ComponentsTree->topLevelItem(i);
        const QString id = top->data(0, TAvailableTree::kComponentRole).toString();
        if (id != componentID && id != m_BoldComponentID)
            continue;
        QFont font = top->font(0);
        font.setBold(id == componentID && !id.isEmpty());
        top->setFont(0, font);
    }
    m_BoldComponentID = componentID;
}

void TForm_ActionEditor::FillEventList()
{
    // With no current component the event popup stays empty.
    m_lblppEvent->Clear();
    if (TCoreComponentBase* component = CurrentComponent())
        for (const QString& name : component->GetEventNames())
            m_lblppEvent->AddItem(name);
}

void TForm_ActionEditor::SelectObject(const QString& componentID)
{
    m_CurrentComponentID = componentID;
    FillEventList();
    // The event keeps its name across components where it exists. For example, "OnClick" stays
    // selected if the new component has it; otherwise the first event is chosen.
    const int index = m_lblppEvent->IndexOfCaption(m_EventName);
    m_lblppEvent->SetItemIndex(index < 0 ? 0 : index);
    // Pending changes were already applied or discarded by ObjectBeforeChange before the switch
    // was allowed.
    m_Modified = false;
    MarkBold(componentID);
    m_ComponentsTree->viewport()->update();
}

void TForm_ActionEditor::SelectEvent(const QString& name)
{
    m_EventName = name;
    const QString valueEvent = ValueEventOf(CurrentComponent());
    // For a component with a value list, the value panel shows only for the value event. Actions
    // for that event are not loaded here but by the value choice; any other event loads its
    // actions directly.
    if (!valueEvent.isEmpty()) {
        FillValueList();
        const bool hasValues = name == valueEvent;
        m_pnlValueList->setVisible(hasValues);
        m_lblppValueList->SetItemIndex(0);
        if (!hasValues)
            LoadEventActions();
    } else {
        m_pnlValueList->setVisible(false);
        LoadEventActions();
    }
    m_Modified = false;
}

void TForm_ActionEditor::FillValueList()
{
    m_lblppValueList->Clear();
    TCoreComponentBase* component = CurrentComponent();
    const QString valueEvent = ValueEventOf(component);
    // The popup stays empty unless the current event is the component's value event.
    if (valueEvent.isEmpty() || m_EventName != valueEvent)
        return;
    const bool timer = ValuesAreIterations(component);
    m_lblListValue->setText(timer ? QStringLiteral("  When iteration is  ") : QStringLiteral("  When value is  "));
    try {
        if (TVLValueContainer* values = component->GetValueContainer()) {
            // The container's own value comes first, then each entry of its value list in order.
            m_lblppValueList->AddItem(values->Value());
            for (int i = 0; i < values->Values().Count(); ++i)
                m_lblppValueList->AddItem(values->Values().GetItem(i)->Value());
        }
    } catch (const std::exception&) {
        // A timer's list that cannot be read offers what was read so far.
        if (!timer)
            throw;
    }
}

void TForm_ActionEditor::SelectValue(const QString& caption)
{
    m_ValueName = caption;
    LoadEventActions();
    m_Modified = false;
}

void TForm_ActionEditor::LoadEventActions()
{
    TCoreComponentBase* component = CurrentComponent();
    if (!component)
        return;
    // Both containers are emptied first, so an event with no stored list edits an empty one.
    // m_LoadedActions is a snapshot of what was stored, which DiscardChanges compares against. The
    // list is rebuilt with nothing selected.
    m_WorkingActions->Clear();
    m_LoadedActions->Clear();
    if (TVLActionIDContainer* stored = component->GetActionsFromEventStr(m_EventName, m_ValueName))
        m_WorkingActions->Assign(*stored);
    m_LoadedActions->Assign(*m_WorkingActions);
    RebuildActionsTree({}, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Switching with unsaved changes

void TForm_ActionEditor::AskToValidate(const QString& question, bool& cancel)
{
    // Yes is the default. Cancel, and any other result such as closing the box, vetoes the switch.
    switch (QMessageBox::question(this, QStringLiteral("Confirm"), question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        ApplyChanges();
        break;
    case QMessageBox::No:
        DiscardChanges();
        break;
    default:
        cancel = true;
    }
}

void TForm_ActionEditor::ConfirmChanges(bool& cancel)
{
    AskToValidate(QStringLiteral("Do you want to validate the changes made to the event ") +
                      Quoted(m_lblppEvent->Caption()) + QStringLiteral(" of the object ") +
                      Quoted(m_lblppObject->Caption()) + QStringLiteral(" ?"),
                  cancel);
}

void TForm_ActionEditor::ObjectBeforeChange(const QString& componentID, bool& cancel)
{
    // Choosing the component already shown is cancelled, so nothing reloads.
    if (componentID == m_CurrentComponentID) {
        cancel = true;
        return;
    }
    if (m_Modified)
        ConfirmChanges(cancel);
}

void TForm_ActionEditor::EventBeforeChange(const QString& caption, bool& cancel)
{
    // The comparison uses the popup's current caption, not m_EventName.
    if (caption == m_lblppEvent->Caption()) {
        cancel = true;
        return;
    }
    if (m_Modified)
        ConfirmChanges(cancel);
}

void TForm_ActionEditor::ValueBeforeChange(const QString& caption, bool& cancel)
{
    // Choosing the value already shown is cancelled. When nothing is modified, or the caption
    // equals the popup's current one, the switch goes ahead without asking.
    if (caption == m_ValueName) {
        cancel = true;
        return;
    }
    if (!m_Modified || caption == m_lblppValueList->Caption())
        return;
    const QString question =
        ValuesAreIterations(CurrentComponent())
            ? QStringLiteral("Do you want to validate the changes made to the iteration ") +
                  Quoted(m_lblppValueList->Caption()) + QStringLiteral(" ?")
            : QStringLiteral("Do you want to validate the changes made when the value is") +
                  Quoted(m_lblppValueList->Caption()) + QStringLiteral(" ?");
    AskToValidate(question, cancel);
}

void TForm_ActionEditor::ApplyChanges()
{
    TCoreComponentBase* component = CurrentComponent();
    // The page stores its actions under an empty value name; every other component stores them
    // under the value popup's caption.
    if (m_Page && component == m_Page)
        m_Page->SetEventActions(m_EventName, QString(), *m_WorkingActions);
    else if (component)
        component->SetEventActions(m_EventName, m_lblppValueList->Caption(), *m_WorkingActions);
    // The editor is marked modified on every apply, whether or not the list changed.
    if (m_Editor)
        m_Editor->SetModified(true);
}

void TForm_ActionEditor::DiscardChanges()
{
    // The library receives both the snapshot taken at load and the working list. Without a library
    // nothing is purged.
    if (TVLActionLibrary* library = Library())
        library->PurgeRemovedActions(*m_LoadedActions, *m_WorkingActions);
}

void TForm_ActionEditor::BtnOKClick()
{
    ApplyChanges();
    accept();
}

void TForm_ActionEditor::BtnCancelClick()
{
    // Cancel first lets the library drop the actions made for this list, then closes.
    DiscardChanges();
    reject();
}

// ---------------------------------------------------------------------------------------------
// The actions list

TVLActionID* TForm_ActionEditor::RefAt(int row) const
{
    const TVLActionIDList& list = m_WorkingActions->ActionList();
    // An out-of-range row, such as -1, gives nullptr.
    return row >= 0 && row < list.Count() ? list.GetItem(row) : nullptr;
}

QString TForm_ActionEditor::RowActionID(int row) const
{
    QTreeWidgetItem* item = m_ActionsTree->topLevelItem(row);
    // A row that does not exist gives an empty ID.
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

QList<int> TForm_ActionEditor::SelectedRows() const
{
    QList<int> rows;
    for (QTreeWidgetItem* item : m_ActionsTree->selectedItems())
        rows.append(m_ActionsTree->indexOfTopLevelItem(item));
    // selectedItems follows selection order, so the rows are sorted to be ascending.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QSet<const TVLActionID*> TForm_ActionEditor::SelectedRefs() const
{
    QSet<const TVLActionID*> refs;
    for (int row : SelectedRows())
        if (const TVLActionID* ref = RefAt(row))
            refs.insert(ref);
    return refs;
}

void TForm_ActionEditor::ClearActionsSelection()
{
    m_ActionsTree->clearSelection();
}

void TForm_ActionEditor::RebuildActionsTree(const QSet<const TVLActionID*>& select, const TVLActionID* current)
{
    // Signals are blocked while the rows are torn down and rebuilt, so selection handlers never
    // see a half-built list. The blocker lifts when the method returns.
    const QSignalBlocker blocker(m_ActionsTree);
    m_ActionsTree->clear();
    const TVLActionIDList& list = m_WorkingActions->ActionList();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        auto* item = new QTreeWidgetItem;
        // A row holds only its action's ID; PaintRow draws the rest.
        item->setData(0, Qt::UserRole, list.GetItem(i)->ActionID());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        rows.append(item);
    }
    m_ActionsTree->addTopLevelItems(rows);
    // The rows are marked in a second pass, because they must be in the tree first. Rows are
    // matched to references by pointer, and NoUpdate makes a row current without touching the
    // selection.
    for (int i = 0; i < list.Count(); ++i) {
        const TVLActionID* ref = list.GetItem(i);
        if (ref == current)
            m_ActionsTree->setCurrentItem(rows[i], 0, QItemSelectionModel::NoUpdate);
        if (select.contains(ref))
            rows[i]->setSelected(true);
    }
    m_ActionsTree->viewport()->update();
    UpdateCommandStates();
}

void TForm_ActionEditor::PaintRow(QPainter& painter, const QRect& rect, QTreeWidgetItem* item)
{
    // The row holds the action's ID only: a deleted action draws an empty row.
    TVLActionLibrary* library = Library();
    // The action is looked up by ID on every paint, so changes made to it show at the next
    // repaint.
    TVLAction* action = library ? library->FindAction(item->data(0, Qt::UserRole).toString()) : nullptr;
    if (action)
        action->PaintItem(painter, rect);
}

void TForm_ActionEditor::UpdateCommandStates()
{
    // Move, Delete and Modify need a selected row; Clear All needs any row.
    const bool selected = !m_ActionsTree->selectedItems().isEmpty();
    m_MoveUp->setEnabled(selected);
    m_MoveDown->setEnabled(selected);
    m_Delete->setEnabled(selected);
    m_Modify->setEnabled(selected);
    m_ClearAll->setEnabled(m_ActionsTree->topLevelItemCount() > 0);
    // Only kind rows can be selected, so Add is enabled only while a kind is chosen.
    m_AddThisAction->setEnabled(!m_ComponentsTree->selectedItems().isEmpty());
}

void TForm_ActionEditor::ExpandAll()
{
    // Each top row is filled first so that expandAll has children to open. Rows without kinds lose
    // their expander here.
    for (int i = 0; i < m_ComponentsTree->topLevelItemCount(); ++i)
        FillKinds(m_ComponentsTree->topLevelItem(i));
    m_ComponentsTree->expandAll();
}

void TForm_ActionEditor::ContractAll()
{
    m_ComponentsTree->collapseAll();
}

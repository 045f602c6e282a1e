// The main window's clipboard: Cut, Copy and Paste of components with the actions they refer to.

#include "f_MainClipboard.h"

#include "CoreActionID.h"
#include "CoreActionLibrary.h"
#include "CoreComponentBase.h"
#include "CoreComponentLoad.h"
#include "CoreComponents.h"
#include "CoreComponentsPanel.h"
#include "CoreUndoRedoActions.h"
#include "CoreXMLDocument.h"
#include "CoreXMLPersistent.h"
#include "VEScopeGuard.h"
#include "VEUtils.h"
#include "VisualEditor.h"
#include "f_Main.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <vector>

namespace {

const QString ComponentListName = QStringLiteral("ComponentList");
const QString ActionContainerName = QStringLiteral("TVLActionContainer");

// Every action reference of the component's subtree.
void CollectReferences(const TCoreComponentBase& component, TVLActionIDList& references)
{
    component.CollectActionIDs(references);
}

// Each reference naming a key of the map names its value afterwards.
void RewireReferences(const TCoreComponentBase& component, const QHash<QString, QString>& newIDs)
{
    TVLActionIDList references(false);
    CollectReferences(component, references);
    for (int i = 0; i < references.Count(); ++i) {
        TVLActionID* reference = references.GetItem(i);
        const auto found = newIDs.constFind(reference->ActionID());
        if (found != newIDs.constEnd())
            reference->SetActionID(*found);
    }
}

struct TPastedComponent
{
    TCoreComponentBase* Component = nullptr;
    std::unique_ptr<TCoreComponentBase> OldCopy;
};

} // namespace

TMainClipboardCommands::TMainClipboardCommands(TForm_Main& main)
    : QObject(&main), m_Main(main), m_Editor(&main.VisualEditor())
{
    setObjectName(QStringLiteral("MainClipboardCommands"));
    TVisualEditorDev& editor = main.VisualEditor();
    editor.OnCopyProcess = [this](TVisualEditorDev& sender) { VisualEditorCopyProcess(sender); };
    editor.OnCutProcess = [this](TVisualEditorDev& sender) { VisualEditorCutProcess(sender); };
    editor.OnPasteProcess = [this](TVisualEditorDev& sender) { VisualEditorPasteProcess(sender); };
    main.SetCommandHandler(main.Action(QStringLiteral("EditCut")), [&editor] { editor.CutSelection(); });
    main.SetCommandHandler(main.Action(QStringLiteral("EditCopy")), [&editor] { editor.CopySelection(); });
    main.SetCommandHandler(main.Action(QStringLiteral("EditPaste")), [&editor] { editor.Paste(); });
    qApp->installEventFilter(this);
}

TMainClipboardCommands::~TMainClipboardCommands()
{
    qApp->removeEventFilter(this);
    // The main window may be half destroyed already: only the editor is asked whether it lives.
    if (m_Editor) {
        m_Editor->OnCopyProcess = nullptr;
        m_Editor->OnCutProcess = nullptr;
        m_Editor->OnPasteProcess = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Copy

TVEComponent* TMainClipboardCommands::SelectedAncestor(TVisualEditorDev& editor, const TVEComponent& component)
{
    for (TVEComponent* parent = component.Parent(); parent && !parent->IsRoot(); parent = parent->Parent())
        if (editor.Selection().Contains(*parent))
            return parent;
    return nullptr;
}

void TMainClipboardCommands::SelectTopLevelOnly(TVisualEditorDev& editor)
{
    std::vector<QString> nested;
    const TVESelection& selection = editor.Selection();
    for (int i = 0; i < selection.GetCount(); ++i) {
        const TVEComponent& component = selection.GetComponent(i);
        if (SelectedAncestor(editor, component))
            nested.push_back(component.ID());
    }
    if (nested.empty())
        return;
    auto group = editor.UndoGroupGuard();
    for (auto id = nested.rbegin(); id != nested.rend(); ++id)
        editor.UnselectComponent(*id, true);
}

QByteArray TMainClipboardCommands::SelectionData(TVisualEditorDev& editor)
{
    TVLXMLDocument doc;
    TVLXMLElement root = doc.CreateRoot(QStringLiteral("VelmoraFile"));
    root.SetAttribute(QStringLiteral("FileVersion"), QLatin1String(ClipboardData::FileVersion));
    TVLXMLElement list = root.AppendElement(ComponentListName);

    TVLActionIDList references(false);
    const TVESelection& selection = editor.Selection();
    for (int i = 0; i < selection.GetCount(); ++i) {
        auto* component = dynamic_cast<TCoreComponentBase*>(&selection.GetComponent(i));
        if (!component)
            continue;
        component->SaveToXML(doc, list, fmtAttr, 0);
        CollectReferences(*component, references);
    }

    TVLXMLElement actions = root.AppendElement(ActionContainerName);
    actions.SetAttribute(QStringLiteral("DstCmp"), QStringLiteral("nil"));
    actions.SetAttribute(QStringLiteral("ID"), NewGUIDString());
    TVLActionLibrary* library = nullptr;
    if (GetEditorActionLibrary(&editor, library)) {
        for (int i = 0; i < references.Count(); ++i)
            if (TVLAction* action = library->FindAction(references.GetItem(i)->ActionID()))
                action->SaveToXML(doc, actions, fmtAttr, 0);
    }

    QByteArray data = doc.SaveToBytes(xlRaw);
    // What no paste would take is not put on the clipboard: the copy (or the cut) fails instead.
    if (data.size() > ClipboardData::MaxSize)
        throw EVEError(QStringLiteral("The selection cannot be copied: its data would be larger than %1 MiB.")
                           .arg(ClipboardData::MaxSize >> 20)
                           .toStdString());
    data.append('\0');
    return data;
}

void TMainClipboardCommands::CopySelectionToClipboard(TVisualEditorDev& editor)
{
    SelectTopLevelOnly(editor);
    auto mime = std::make_unique<QMimeData>();
    mime->setData(m_Main.ClipboardFormat(), SelectionData(editor));
    QGuiApplication::clipboard()->setMimeData(mime.release(), QClipboard::Clipboard);
}

void TMainClipboardCommands::VisualEditorCopyProcess(TVisualEditorDev& sender)
{
    m_CutPending = false;
    CopySelectionToClipboard(sender);
}

void TMainClipboardCommands::VisualEditorCutProcess(TVisualEditorDev& sender)
{
    // A cut whose copy fails leaves the clipboard as it was, and its next paste no cut's.
    m_CutPending = false;
    auto update = sender.UpdateGuard();
    auto group = sender.UndoGroupGuard();
    CopySelectionToClipboard(sender);
    m_CutPending = true;
    sender.DeleteSelection(true);
}

// ---------------------------------------------------------------------------------------------
// Paste

std::unique_ptr<TCoreComponentBase> TMainClipboardCommands::CloneComponent(const TCoreComponentBase& component)
{
    std::unique_ptr<TVEComponent> created = component.ClassType().Create(component.OwnerDocument());
    auto* copy = dynamic_cast<TCoreComponentBase*>(created.get());
    VE_ASSERT(copy != nullptr, "A page component's class made another kind of component");
    created.release();
    std::unique_ptr<TCoreComponentBase> owned(copy);
    owned->Assign(component);
    return owned;
}

void TMainClipboardCommands::PasteData(TVisualEditorDev& editor, QByteArray data, bool keepIDs)
{
    // Outside input, read as a project's page file is.
    if (data.size() > ClipboardData::MaxSize + 1)
        throw EVEError(QStringLiteral("the data is larger than %1 MiB").arg(ClipboardData::MaxSize >> 20).toStdString());
    // A view without the trailing NUL: chopping the data would copy it, as the clipboard shares it.
    QByteArrayView text(data);
    if (text.endsWith('\0'))
        text.chop(1);
    // No text before the terminating NUL: nothing to paste, and nothing to complain about.
    if (text.isEmpty())
        return;
    TVLXMLDocument doc;
    doc.LoadFromBytes(text);
    const TVLXMLElement root = doc.Root();
    if (root.Name() != QLatin1String("VelmoraFile"))
        throw EVLXMLError("the data holds no components of this program.");

    // The actions first, with their new IDs: actions the reader refuses leave the page untouched.
    // An ID stored twice follows the copy met first from the end.
    TVLActionContainer actions(nullptr, QStringLiteral("nil"));
    if (const TVLXMLElement element = TVLXMLReader::FindElement(root, ActionContainerName))
        actions.LoadFromXML(doc, element, false);
    QHash<QString, QString> newIDs;
    for (int i = actions.Actions().Count() - 1; i >= 0; --i) {
        TVLAction* action = actions.Actions().GetItem(i);
        const QString oldID = action->ID();
        action->SetID(NewGUIDString());
        if (!newIDs.contains(oldID))
            newIDs.insert(oldID, action->ID());
    }

    auto update = editor.UpdateGuard();
    editor.BeginUndoGroup();
    // Until the paste has succeeded, leaving this scope takes back every step it recorded. Nothing
    // may fail once the load checks have given the pasted components their IDs: the steps that
    // added them find them by the IDs they were added with.
    bool done = false;
    auto closeGroup = MakeScopeGuard([&editor, &done] {
        if (done)
            editor.EndUndoGroup();
        else
            editor.CancelUndoGroup();
    });

    TVEComponent* target = editor.Container();
    if (editor.Selection().GetCount() == 1)
        if (auto* panel = dynamic_cast<TVEComponentPanel*>(&editor.Selection().GetComponent(0)))
            target = panel;
    editor.SelectNone(true);
    // The place each pasted component stored waits with the others, and all take their places in
    // one pass when the front below needs them, instead of one shift of the target's children each.
    auto places = editor.Document().DeferZOrders();

    // One read for every pasted component: one table of fresh names, and the load checks run once
    // over all of them.
    std::vector<TPastedComponent> pasted;
    {
        // A pasted checked radio button unchecks its group's button on the page: part of the paste.
        auto implied = editor.RecordImpliedChanges();
        TCoreTreeLoad::TScope read;
        TVEFreshNames* const previousNames = editor.FreshNames();
        editor.SetFreshNames(&read.Load().FreshNames());
        auto restoreNames = MakeScopeGuard([&editor, previousNames] { editor.SetFreshNames(previousNames); });
        const TVLXMLElement list = TVLXMLReader::FindElement(root, ComponentListName);
        for (const TVLXMLElement& element : list.ChildElements()) {
            const TVEComponentClass componentClass = ComponentClassFromName(element.Name());
            if (!componentClass)
                continue;
            auto* component =
                dynamic_cast<TCoreComponentBase*>(&editor.AddComponentAt(*target, componentClass, {0, 0}, true));
            VE_ASSERT(component != nullptr, "A pasted component is no page component");
            pasted.push_back({component, CloneComponent(*component)});
            component->LoadFromXML(doc, element, false, keepIDs, false);
        }
        read.Finish();
    }

    // Each pasted component is rewired to the new IDs, then copied for the redo: the copy takes the
    // new IDs along, and each component is visited while it is at hand.
    for (TPastedComponent& entry : pasted) {
        if (!newIDs.isEmpty())
            RewireReferences(*entry.Component, newIDs);
        std::unique_ptr<TCoreComponentBase> newCopy = CloneComponent(*entry.Component);
        editor.AddUndoAction(std::make_unique<TUndoCompSnapShot>(editor, entry.Component->ID(),
                                                                 std::move(entry.OldCopy), std::move(newCopy)));
        editor.SelectComponent(entry.Component->ID(), true);
    }
    // Bringing nothing to the front would still mark the page modified.
    if (!pasted.empty())
        editor.BringToFront(true);
    VE_ASSERT(editor.Selection().GetCount() == int(pasted.size()),
              "There is not the same number of component in the selection and in the ComponentSavedList");

    // Data whose every element was skipped changes nothing, so the page stays as modified as it was.
    const bool changed = !pasted.empty() || actions.Actions().Count() > 0;
    TVLActionLibrary* library = nullptr;
    if (GetEditorActionLibrary(&editor, library))
        while (actions.Actions().Count() > 0)
            library->AdoptAction(actions.Actions().GetItem(actions.Actions().Count() - 1));
    if (changed)
        editor.SetModified(true);
    done = true;
}

void TMainClipboardCommands::VisualEditorPasteProcess(TVisualEditorDev& sender)
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime || !mime->hasFormat(m_Main.ClipboardFormat()))
        return;
    const QByteArray data = mime->data(m_Main.ClipboardFormat());
    const bool keepIDs = m_CutPending;
    m_CutPending = false;
    try {
        PasteData(sender, data, keepIDs);
    } catch (const std::exception& error) {
        throw EVEError(std::string("The components on the clipboard could not be pasted: ") + error.what());
    }
}

// ---------------------------------------------------------------------------------------------
// Keys

bool TMainClipboardCommands::FocusTakesText() const
{
    const QWidget* focus = QApplication::focusWidget();
    for (const QWidget* widget = focus; widget; widget = widget->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
            || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
            || qobject_cast<const QComboBox*>(widget) || widget->inherits("QsciScintillaBase"))
            return true;
        // A cell editor is any focused widget inside an item view other than the view itself.
        if (widget != focus && qobject_cast<const QAbstractItemView*>(widget))
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
}

bool TMainClipboardCommands::ApplicationEventsShortCut(QObject* watched, QEvent* event)
{
    if ((event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) || !m_Editor)
        return false;
    // Key events reach the window before its focused widget: act on the widget's delivery only.
    if (!watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_C && key->key() != Qt::Key_X && key->key() != Qt::Key_V)
        return false;
    if (QApplication::activeWindow() != &m_Main || FocusTakesText())
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // The key comes to us as a key press instead of triggering a shortcut.
        event->accept();
        return true;
    }
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::ShiftModifier)) {
        TVisualEditorDev& editor = *m_Editor;
        m_Main.RunCommand([&editor, code = key->key()] {
            if (code == Qt::Key_C)
                editor.CopySelection();
            else if (code == Qt::Key_X)
                editor.CutSelection();
            else
                editor.Paste();
        });
    }
    return true;
}

bool TMainClipboardCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (ApplicationEventsShortCut(watched, event))
        return true;
    return QObject::eventFilter(watched, event);
}

// The property editor's component chooser, events list and special editors (f_PropertyEditor.h).

#include "f_PropertyEditor.h"

#include "CoreComponentBase.h"
#include "CoreComponentLoad.h"
#include "CoreComponents.h"
#include "CoreComponentsForm.h"
#include "CoreComponentsMedia.h"
#include "CoreComponentsText.h"
#include "CoreDispatcher.h"
#include "CoreLibrary.h"
#include "CoreServices.h"
#include "CoreUndoRedoActions.h"
#include "VisualEditor.h"
#include "c_ComponentChooser.h"
#include "c_EventsList.h"
#include "c_RichTextEdit.h"
#include "c_VLPropertiesView.h"
#include "f_ActionEditor.h"
#include "f_CaptionEdit.h"
#include "f_TextEditor.h"
#include "f_ValuesEdit.h"

#include <QBuffer>

namespace {

const QString PageEntryName = QStringLiteral("WebPage");

// The components a read into the page announced, taken as entries once the read's checks have
// given them the IDs and names they keep.
class TReadEntries : public TCoreTreeLoad::TDeferred
{
public:
    std::vector<TComponentChooserModel::TEntry>* Target = nullptr;
    std::vector<TVEComponent*> Components;

    void Run() override
    {
        for (const TVEComponent* component : Components)
            Target->push_back({component->ID(), component->Name()});
        Components.clear();
    }
};

} // namespace

QString TForm_PE::PictureFilter()
{
    return QStringLiteral("All  (*.jpg *.jpeg *.gif *.png);;JPEG Image File  (*.jpg *.jpeg);;GIF Image File  (*.gif);;"
                          "PNG Image File  (*.png)");
}

QString TForm_PE::FlashFilter()
{
    return QStringLiteral("Flash Files  (*.swf)");
}

TCoreComponentBase* TForm_PE::ShownComponent() const
{
    const TVESelection& selection = m_Editor.Selection();
    if (selection.GetCount() > 1)
        return nullptr;
    if (selection.GetCount() == 0)
        return dynamic_cast<TCoreComponentBase*>(m_Editor.Container());
    return dynamic_cast<TCoreComponentBase*>(&selection.GetComponent(0));
}

// ---------------------------------------------------------------------------------------------
// The chooser

void TForm_PE::AddComponent(TVEComponent& component)
{
    if (TCoreTreeLoad* read = TCoreTreeLoad::Current()) {
        // A page read announces the whole page by the thousand: its entries are made again, in
        // one pass, when it is over.
        if (TCoreLoadSession::Current()) {
            m_ChooserStale = true;
            return;
        }
        // A read into the page (a paste) announces its components under IDs and names its checks
        // may still change: their entries are taken when those are settled, and go in together at
        // the end of the editor's update, not the page's all over again.
        auto& entries = read->Deferred<TReadEntries>(this);
        entries.Target = &m_NewEntries;
        entries.Components.push_back(&component);
        return;
    }
    // Inside the editor's update (an undo restores thousands of components) the entries wait for
    // its end and go in together.
    m_NewEntries.push_back({component.ID(), component.Name()});
    if (m_Editor.UpdateCount() == 0)
        EditorUpdateEnded();
}

void TForm_PE::EditorUpdateEnded()
{
    if (m_NewEntries.empty())
        return;
    // The chooser names what the grid and the events list show, the selection: a new component's
    // entry becomes the chosen one when the component is selected, not before.
    SelectChooserEntry();
}

void TForm_PE::RenameComponent(TVEComponent& component, const QString& /*oldName*/)
{
    TakeNewEntries();
    m_Chooser->RenameEntry(component.ID(), component.Name());
    SelectChooserEntry();
}

void TForm_PE::ChangeComponentID(TVEComponent& component, const QString& oldID)
{
    // An entry still waiting may be the one under the old ID.
    TakeNewEntries();
    m_Chooser->ChangeEntryID(oldID, component.ID());
}

void TForm_PE::RemoveComponent(TVEComponent& component)
{
    // One that goes during the read that announced it is not taken at its end.
    if (TCoreTreeLoad* read = TCoreTreeLoad::Current()) {
        std::vector<TVEComponent*>& announced = read->Deferred<TReadEntries>(this).Components;
        announced.erase(std::remove(announced.begin(), announced.end(), &component), announced.end());
    }
    TakeNewEntries();
    m_Chooser->RemoveEntry(component.ID());
    // A component still selected as it goes leaves the selection next, which refreshes the chooser.
    SelectChooserEntry();
}

void TForm_PE::TakeNewEntries()
{
    if (m_NewEntries.empty())
        return;
    const std::vector<TComponentChooserModel::TEntry> entries = std::move(m_NewEntries);
    m_NewEntries.clear();
    m_Chooser->AddEntries(entries);
}

void TForm_PE::RefreshComponentNames()
{
    std::vector<TComponentChooserModel::TEntry> entries{{TComponentChooser::PageID, PageEntryName}};
    if (TVEComponent* root = m_Editor.Container()) {
        TVEComponentList all(false);
        root->GetChildren(all, true);
        entries.reserve(std::size_t(all.Count()) + 1);
        for (TVEComponent* component : all)
            entries.push_back({component->ID(), component->Name()});
    }
    m_Chooser->Entries().Reset(entries);
    m_ChooserStale = false;
    m_NewEntries.clear();
    SelectChooserEntry();
}

void TForm_PE::SelectChooserEntry()
{
    if (m_ChooserStale) {
        RefreshComponentNames();
        return;
    }
    TakeNewEntries();
    const TVESelection& selection = m_Editor.Selection();
    if (selection.GetCount() == 0)
        m_Chooser->SelectEntry(TComponentChooser::PageID);
    else if (selection.GetCount() == 1)
        m_Chooser->SelectEntry(selection.GetComponent(0).ID());
    else
        m_Chooser->SelectMultiple();
}

void TForm_PE::ChooserPicked(const QString& id)
{
    {
        auto editorUpdate = m_Editor.UpdateGuard();
        // One step: Undo brings back the former selection.
        auto group = m_Editor.UndoGroupGuard();
        m_Editor.SelectNone(true);
        if (id != TComponentChooser::PageID)
            m_Editor.SelectComponent(id, true);
    }
    m_Editor.setFocus();
}

// ---------------------------------------------------------------------------------------------
// The events list

void TForm_PE::FillEvents()
{
    m_EventsList->FillEvents(ShownComponent());
}

void TForm_PE::EventsListClick(const QString& eventName)
{
    TCoreComponentBase* component = ShownComponent();
    if (!component)
        return;
    m_EventsList->SetEditingEvent(true);
    auto done = MakeScopeGuard([this] {
        m_EventsList->SetEditingEvent(false);
        m_EventsList->SetHoverIndex(-1);
        // The counts show the new state.
        m_EventsList->viewport()->update();
    });
    TForm_ActionEditor dialog(this);
    dialog.EditActions(component, eventName, &m_Editor);
    dialog.exec();
}

// ---------------------------------------------------------------------------------------------
// The special editors

void TForm_PE::EditRichText()
{
    if (PageShown() || !m_TextEditor)
        return;
    const std::vector<TVEComponent*> selected = SelectedComponents();
    auto* first = dynamic_cast<TVEComponentText*>(selected.front());
    if (!first)
        return;
    QByteArray before = first->RVStream().data();
    first->RVStream().seek(0);
    m_TextEditor->LoadRichText(&first->RVStream(), true, first->Margins());
    // The text is edited on the Text's own background; the editor is shared, so it gets its own back.
    TRichTextEdit& edit = m_TextEditor->Editor();
    const QPalette shared = edit.palette();
    auto restore = MakeScopeGuard([&edit, shared] { edit.setPalette(shared); });
    QPalette palette = shared;
    palette.setColor(QPalette::Base,
                     first->BackTransparent() ? shared.color(QPalette::Base) : QColor(first->BackColor()));
    edit.setPalette(palette);
    if (m_TextEditor->exec() != QDialog::Accepted)
        return;

    auto editorUpdate = m_Editor.UpdateGuard();
    auto group = m_Editor.UndoGroupGuard();
    QByteArray after = first->RVStream().data();
    const QString margins = QString::number(m_TextEditor->Margin());
    for (TVEComponent* component : selected) {
        auto* text = dynamic_cast<TVEComponentText*>(component);
        if (!text)
            continue;
        QByteArray old = text == first ? before : text->RVStream().data();
        QBuffer oldStream(&old);
        QBuffer newStream(&after);
        oldStream.open(QIODevice::ReadOnly);
        newStream.open(QIODevice::ReadOnly);
        m_Editor.AddUndoAction(std::make_unique<TUndoCompTextChangeStream>(m_Editor, text->ID(), oldStream, newStream));
        // Also the first: its rendering follows the stream the editor wrote.
        text->ReplaceRichText(after);
        m_Editor.SetCompProperty(text->ID(), QStringLiteral("Margins"), margins, true);
        text->SetNeedsRender();
    }
}

void TForm_PE::EditLongText()
{
    const std::vector<TVEComponent*> selected = SelectedComponents();
    if (selected.empty())
        return;
    TFormCaptionEdit dialog(this);
    if (dynamic_cast<TVEComponentMemo*>(selected.front()))
        dialog.SetText(m_Editor.GetCompProperty(selected.front()->ID(), QStringLiteral("Caption")));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString text = dialog.Text();
    auto group = m_Editor.UndoGroupGuard();
    auto editorUpdate = m_Editor.UpdateGuard();
    for (TVEComponent* component : selected)
        if (dynamic_cast<TVEComponentMemo*>(component))
            m_Editor.SetCompProperty(component->ID(), QStringLiteral("Caption"), text, true);
}

void TForm_PE::EditValues()
{
    const std::vector<TVEComponent*> selected = SelectedComponents();
    auto* target = dynamic_cast<TCoreComponentBase*>(selected.empty() ? m_Editor.Container() : selected.front());
    if (!target)
        return;
    TForm_ValuesEdit dialog(this);
    // A kind without options shows nothing.
    if (!dialog.SetComponent(target))
        return;
    TVLValueContainer* values = target->GetValueContainer();
    TVLValueContainer before(values->Value());
    before.Assign(*values);
    if (dialog.exec() != QDialog::Accepted)
        return;
    {
        auto editorUpdate = m_Editor.UpdateGuard();
        auto group = m_Editor.UndoGroupGuard();
        m_Editor.AddUndoAction(std::make_unique<TUndoCompValuesChange>(m_Editor, target->ID(), before, *values));
        const QString index = QString::number(dialog.SelectedIndex());
        m_Editor.SetCompProperty(target->ID(), QStringLiteral("SelectedIndex"), index, true);
        for (std::size_t i = 1; i < selected.size(); ++i) {
            auto* other = dynamic_cast<TCoreComponentBase*>(selected[i]);
            TVLValueContainer* theirs = other ? other->GetValueContainer() : nullptr;
            if (!theirs)
                continue;
            TVLValueContainer old(theirs->Value());
            old.Assign(*theirs);
            // Their own copies of the actions; the step keeps the clones' IDs, so that a redo
            // never gives two components the same actions.
            theirs->CopyFrom(*values, other->PageLibrary());
            m_Editor.AddUndoAction(std::make_unique<TUndoCompValuesChange>(m_Editor, other->ID(), old, *theirs));
            m_Editor.SetCompProperty(other->ID(), QStringLiteral("SelectedIndex"), index, true);
        }
    }
    FillEvents();
}

void TForm_PE::OpenLibraryFile(TCustomPropertyItem& row, bool flash)
{
    if (!TCoreServices::Exists())
        return;
    const QString path = m_Dialogs.OpenItemFile(this, flash ? FlashFilter() : PictureFilter());
    if (path.isEmpty())
        return;
    // The rows follow the library and the brackets close, also when the file cannot be read.
    auto refresh = MakeScopeGuard([this, flash] { RefreshLibraryRows(flash); });
    // A picture changes the components' look: the surface repaints once at the end.
    if (!flash)
        m_Editor.BeginUpdate();
    auto editorUpdate = MakeScopeGuard([this, flash] {
        if (!flash)
            m_Editor.EndUpdate();
    });
    TVLLibrary& library = GlobalLibrary();
    std::unique_ptr<TLibItem> item;
    if (flash)
        item = std::make_unique<TLibFlash>(&library);
    else
        item = std::make_unique<TLibImage>(&library);
    // Refused before the library changes: an unreadable file adds and announces nothing.
    LoadLibraryFile(*item, path);
    TLibItem* added = library.Add(std::move(item));
    Disp_LibListUpdated().Fire(this);
    SetOnSelection(row, added->ID());
    row.SetValue(added->GetFileName());
}

void TForm_PE::ResetImageSize(int buttonIndex)
{
    if (buttonIndex != 0 || PageShown() || !TCoreServices::Exists())
        return;
    struct TReset
    {
        QString ID;
        int Width;
        int Height;
    };
    std::vector<TReset> resets;
    for (TVEComponent* component : SelectedComponents()) {
        const auto* image = dynamic_cast<TVEComponentImage*>(component);
        // A picture of unknown size leaves the component as it is.
        if (const std::optional<QSize> size = image ? image->PictureSize() : std::nullopt)
            resets.push_back({component->ID(), size->width(), size->height()});
    }
    // Nothing to reset records nothing.
    if (resets.empty())
        return;
    {
        auto group = m_Editor.UndoGroupGuard();
        auto editorUpdate = m_Editor.UpdateGuard();
        for (const TReset& reset : resets) {
            m_Editor.SetCompProperty(reset.ID, QStringLiteral("Width"), QString::number(reset.Width), true);
            m_Editor.SetCompProperty(reset.ID, QStringLiteral("Height"), QString::number(reset.Height), true);
        }
    }
    for (TCustomPropertyItem* row : {m_WidthRow, m_HeightRow})
        if (row)
            ReadRowValue(*row);
}

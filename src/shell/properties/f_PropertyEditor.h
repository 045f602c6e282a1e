#pragma once

// The property editor: the dockable "Properties" window with the inspector grid over the page or
// the selected components.

#include "CoreDispatcher.h"
#include "VEScopeGuard.h"
#include "c_ComponentChooser.h"
#include "u_Configuration.h"
#include "u_LibraryDialogs.h"

#include <QDockWidget>
#include <QMessageBox>

#include <memory>
#include <optional>
#include <vector>

class QTabWidget;
class TCoreComponentBase;
class TCustomPropertyItem;
class TEventsList;
class TForm_Main;
class TPropertiesView;
class TVEComponent;
class TVLItemDescription;
class TVLItemDescriptionList;
class TVisualEditorDev;
class TfrmTextEditor;

// The "Properties" tool window. Shows the rows that the selected page components (or the page,
// when nothing is selected) describe, checks what the user types and writes every edit through the
// editor's property access as one undo step over the whole selection. Owns the descriptions of the
// rows shown; keeps no component pointers: rows carry property names and the components are found
// through the selection at each edit. Above the tabs the component chooser, on the "Events" sheet
// the events list; the special editors (rich text, long text, values, library files, layout
// expert) run behind their rows' buttons, each as one undo step over the selection.
class TForm_PE : public QDockWidget, public TVLConfigurableWindow
{
    Q_OBJECT

public:
    explicit TForm_PE(TForm_Main& main, QWidget* parent = nullptr);
    ~TForm_PE() override;

    // ---- called by the main window

    // Rebuilds the rows for the page or the selection.
    void Refresh();
    // Height, Left, Top and Width of the first selected component into their rows.
    void UpdatePositionItems();
    // Selects the row of the component's main property (an editor-button row runs its editor),
    // then shows the "Properties" sheet.
    void OpenDefaultEditor(TVEComponent& component);
    // 0 when there is no grid.
    int GetSplitterPosition() const;
    void SetSplitterPosition(int value);
    // What the rows of the page and of every kind of component need, measured once: the name
    // column for the longest name at its depth, the value column for the widest option buttons
    // and editors. The name column starts at that width, and the window asks for both.
    struct TRowsNeed
    {
        int Names = 0;
        int Values = 0;
    };
    const TRowsNeed& RowsNeed();
    // The library's list changed: the picture and Flash rows take the new names.
    void LibListUpdated(QObject* sender);

    // ---- the chooser, on the editor's events; its chosen entry is always the selection's

    // An entry for the new component; inside the editor's update when the update ends, during a
    // read once the read has settled its identity (a page read: all entries again, once).
    void AddComponent(TVEComponent& component);
    // The editor's outermost update ended: the entries of the components it added go in together.
    void EditorUpdateEnded();
    // The component's entry takes its new name.
    void RenameComponent(TVEComponent& component, const QString& oldName);
    // The component's entry takes its new ID.
    void ChangeComponentID(TVEComponent& component, const QString& oldID);
    // Its entry goes.
    void RemoveComponent(TVEComponent& component);
    // The entries again from the page's tree, in one pass (after Undo, Redo and a load); the one
    // selected component's entry selected.
    void RefreshComponentNames();

    // ---- the special editors (inside the update bracket of OpenPropertyEditor)

    // The rich text of the first selected Text (and the further selected Texts) in the text editor.
    void EditRichText();
    // The caption of the selected memos in "Edit text...".
    void EditLongText();
    // The options of the page or the first selected component (copied to the further selected).
    void EditValues();
    // The layout expert's reset: every selected Image takes its picture's size, as one step.
    void ResetImageSize(int buttonIndex);
    // A click on the events list: the action editor on the entry's event.
    void EventsListClick(const QString& eventName);

    // The file choosers of the library rows (tests answer them) and the text editor.
    void SetDialogs(TLibraryDialogs dialogs) { m_Dialogs = dialogs.WithDefaults(); }
    void SetTextEditor(TfrmTextEditor* editor) { m_TextEditor = editor; }
    // The choosers' filters (Qt's form).
    static QString PictureFilter();
    static QString FlashFilter();

    // ---- the update bracket; the grid's notifications are ignored inside it

    void BeginUpdate();
    // Unpaired: assertion "Unpaired TForm_PE.EndUpdate", the count stays 0.
    void EndUpdate();
    bool IsUpdating() const { return m_UpdateCount > 0; }
    [[nodiscard]] auto UpdateGuard()
    {
        BeginUpdate();
        return MakeScopeGuard([this] { EndUpdate(); });
    }

    // ---- configuration

    void LoadSettings(const TIniFile& file) override;
    void SaveSettings(TIniFile& file) const override;

    // ---- the grid's handlers

    // OnEdit: checks the text, then writes it to the page or to every selected component.
    void PropertyValueChanged(TCustomPropertyItem& row, const QString& value, bool& accept);
    // OnExecute: an editor-button or library row's button.
    void OpenPropertyEditor(TCustomPropertyItem& row);
    // OnToolbarClick: the tool bar's new state written like an edit.
    void PropertyToolbarClick(TCustomPropertyItem& row, int buttonIndex);

    // True when Text may be stored as a Name or GroupName; otherwise the message has been shown.
    bool ValidateName(const QString& text, const QString& propertyName);
    // True when Text is an integer within the row's limits; otherwise the message has been shown.
    bool ValidateInteger(const QString& text, const TCustomPropertyItem& row);
    // Every field whose FormName reads OldName takes NewName, as one undo step.
    void RenameFormReferences(const QString& newName, const QString& oldName);

    // ---- state

    TPropertiesView* PropertiesView() const { return m_PropertiesView; }
    QTabWidget* PageControl() const { return m_PageControl; }
    TComponentChooser* CBComponentList() const { return m_Chooser; }
    TEventsList* EventsList() const { return m_EventsList; }
    const std::vector<TCustomPropertyItem*>& ImageRows() const { return m_ImageRows; }

private:
    // Nothing selected: the rows are the page's.
    bool PageShown() const;
    // The ID of the component whose values the rows show: the page's or the first selected one's.
    QString ShownID() const;
    std::vector<TVEComponent*> SelectedComponents() const;
    void RebuildProperties();
    // The descriptions that every selected component has and allows for several, once each.
    void KeepCommonDescriptions();
    void FillProperties();
    TCustomPropertyItem* ParentRowOf(const TVLItemDescription& description);
    std::unique_ptr<TCustomPropertyItem> CreateRow(const TVLItemDescription& description);
    // The value the row shows for the stored text (a library row: the item's display name).
    QString RowValueOf(const TCustomPropertyItem& row, const QString& stored) const;
    void ReadRowValue(TCustomPropertyItem& row);
    bool TitleRuleHolds(const TCustomPropertyItem& row) const;
    void ApplyRowValue(const QString& componentID, TCustomPropertyItem& row, const QString& value);
    // ApplyRowValue for one component, with the timer's iterations kept for undo.
    void ApplyToComponent(TVEComponent& component, TCustomPropertyItem& row, const QString& value);
    // Writes Value to the page or every selected component; the row shows the result.
    void SetOnSelection(TCustomPropertyItem& row, const QString& value);
    // The page or the first selected component when it is a page component.
    TCoreComponentBase* ShownComponent() const;
    // The waiting entries (before the chooser is read or changed otherwise), then the
    // selection's entry chosen.
    void SelectChooserEntry();
    // The entries of components added inside the editor's update into the chooser, in one pass.
    void TakeNewEntries();
    void FillEvents();
    // The user picked a chooser entry: one undo step from the former selection to it.
    void ChooserPicked(const QString& id);
    // A picture (movie) file chosen for the row: a new library item, set on the selection.
    void OpenLibraryFile(TCustomPropertyItem& row, bool flash);
    QStringList FormNames() const;
    QStringList GroupNames() const;
    QStringList LibraryNames(bool flash) const;
    // The picture (or Flash) rows take the library's names and show their values again.
    void RefreshLibraryRows(bool flash);
    void RefreshGroupNameRows();
    void ShowMessage(QMessageBox::Icon icon, const QString& text);
    // Runs a grid handler; an exception is shown instead of reaching the event loop.
    void Guarded(const std::function<void()>& handler);

    TForm_Main& m_Main;
    TVisualEditorDev& m_Editor;
    TComponentChooser* m_Chooser = nullptr;
    QTabWidget* m_PageControl = nullptr;
    TPropertiesView* m_PropertiesView = nullptr;
    TEventsList* m_EventsList = nullptr;
    TLibraryDialogs m_Dialogs;
    TfrmTextEditor* m_TextEditor = nullptr;
    // Components were announced during a read: the chooser's entries are made again before use.
    bool m_ChooserStale = false;
    // The entries of components added inside the editor's update, not yet in the chooser.
    std::vector<TComponentChooserModel::TEntry> m_NewEntries;
    std::unique_ptr<TVLItemDescriptionList> m_Descriptions;
    std::vector<TCustomPropertyItem*> m_FixedListRows;
    std::vector<TCustomPropertyItem*> m_GroupListRows;
    std::vector<TCustomPropertyItem*> m_ImageRows;
    std::vector<TCustomPropertyItem*> m_FlashRows;
    TCustomPropertyItem* m_HeightRow = nullptr;
    TCustomPropertyItem* m_LeftRow = nullptr;
    TCustomPropertyItem* m_TopRow = nullptr;
    TCustomPropertyItem* m_WidthRow = nullptr;
    int m_UpdateCount = 0;
    std::optional<TRowsNeed> m_RowsNeed;
    TDispatcherToken m_LibListToken;
};

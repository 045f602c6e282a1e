// The property editor: the dockable "Properties" window with the inspector grid over the selection.

#include "f_PropertyEditor.h"

#include "CoreComponentBase.h"
#include "CoreComponentLoad.h"
#include "CoreComponents.h"
#include "CoreComponentsCheck.h"
#include "CoreComponentsMedia.h"
#include "CoreComponentsWebForm.h"
#include "CoreItemDescription.h"
#include "CoreLibrary.h"
#include "CoreServices.h"
#include "CoreUndoRedoActions.h"
#include "VEUndoRedoActions.h"
#include "VisualEditor.h"
#include "c_ComponentChooser.h"
#include "c_EventsList.h"
#include "c_VLPropertiesView.h"
#include "c_VLPropertyItemClasses.h"
#include "c_VLPropertyItemDisplay.h"
#include "f_Main.h"
#include "u_IniFile.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// This is the ID under which the page itself is read and written through GetCompProperty and
// SetCompProperty when no component is selected.
const QString RootID = QStringLiteral("0");
const QString TagName = QStringLiteral("Name");
const QString TagGroupName = QStringLiteral("GroupName");
const QString TagFormName = QStringLiteral("FormName");
const QString TagIterations = QStringLiteral("IterationsCount");
// This tag begins with "es" like the editor tags, so ReadRowValue reads no property for the layout
// expert's toolbar.
const QString TagExpertLayout = QStringLiteral("esExpertLayout");
const QString UntitledTitle = QStringLiteral("Untitled Document");
// The dock's least width in pixels, used when the rows need less than this.
constexpr int DockWidth = 190;

bool IsAsciiLetter(QChar c)
{
    // Only A to Z and a to z count, so accented letters and letters of other scripts are refused
    // as the first character of a name.
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// Sign and decimal digits with blanks around; nothing else, nothing beyond 32 bits.
bool ParseInteger(const QString& text, qint64& value)
{
    // The pattern refuses text such as "1e3", "0x10", "1.5", an empty text or a blank one before
    // any conversion; " -42 " passes.
    static const QRegularExpression form(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    if (!form.match(text).hasMatch())
        return false;
    bool ok = false;
    // The conversion fails on digit strings beyond 64 bits, such as twenty nines, and leaves ok
    // false.
    value = text.trimmed().toLongLong(&ok, 10);
    // A value that fits 64 bits but not 32 is refused here. For example, "2147483648" parses, but
    // it is one above the int maximum.
    return ok && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

QString EditorTagString(const TVLItemDescription& description)
{
    // Only editor descriptions get a tag. Layout expert descriptions are excluded even when they
    // pass the editor cast, so they never get an "es..." tag from here.
    const auto* editor = dynamic_cast<const TVLEditorItemDescription*>(&description);
    if (!editor || dynamic_cast<const TVLLayoutExpertEditor*>(&description))
        return {};
    // These are the names that OpenPropertyEditor dispatches on. Any other editor tag yields an
    // empty tag, which opens nothing.
    switch (editor->EditorTag()) {
    case VLEditorTag::TextEditor:
        return QStringLiteral("esTextEditor");
    case VLEditorTag::ValuesEditor:
        return QStringLiteral("esValuesEditor");
    case VLEditorTag::LongStringEditor:
        return QStringLiteral("esLongStringEditor");
    default:
        return {};
    }
}

bool IsLibraryRow(const TCustomPropertyItem& row)
{
    // A library row keeps a library item's ID in the component but shows its file name. This test
    // picks the rows that need that conversion both ways.
    return dynamic_cast<const TVLLibraryItem*>(&row) != nullptr;
}

// A picture gives an Image its size without a step of its own, also when an undo gives the
// picture back: its size is recorded before the picture changes, so that an undo ends with it.
void KeepImageSize(TVisualEditorDev& editor, TVEComponent& component, const QString& tag, const QString& value)
{
    // Nothing is recorded for components other than Images, nor when the new value equals the
    // stored one, so a repeated pick adds no steps.
    if (!dynamic_cast<TVEComponentImage*>(&component) || editor.GetCompProperty(component.ID(), tag) == value)
        return;
    for (const QString& size : {QStringLiteral("Width"), QStringLiteral("Height")}) {
        // Each of Width and Height gets a step whose old and new values are both the current size.
        // Undoing the group then puts back the size the Image had before the picture changed.
        const QVariant now = TrtProperty(component, size).GetValue();
        editor.AddUndoAction(std::make_unique<TUndoCompChangeProperty>(editor, component.ID(), size, now, now));
    }
}

} // namespace

TForm_PE::TForm_PE(TForm_Main& main, QWidget* parent)
    : QDockWidget(tr("Properties"), parent), m_Main(main), m_Editor(main.VisualEditor()),
      m_Descriptions(std::make_unique<TVLItemDescriptionList>())
{
    // The object name is what QMainWindow's saved state uses to find this dock again when it is
    // restored.
    setObjectName(QString::fromLatin1(ToolWindowNames::PropertyEditor));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);

    // Docked left or right at first, as wide as the rows need (at least 190 pixels).
    class TBody : public QWidget
    {
    public:
        TBody(TForm_PE& editor) : QWidget(&editor), m_PE(editor) {}
        QSize sizeHint() const override
        {
            // RowsNeed is measured on the first call and cached for the life of the form.
            const TRowsNeed& need = m_PE.RowsNeed();
            const int rows = need.Names + need.Values + m_PE.PropertiesView()->FrameNeeds();
            // The width is the largest of 190, the rows' need and the layout's own hint. For
            // example, names 80, values 120 and a frame of 4 give 204, which beats 190. The height
            // hint is always 400.
            return QSize(std::max({DockWidth, rows, QWidget::sizeHint().width()}), 400);
        }

    private:
        TForm_PE& m_PE;
    };
    auto* body = new TBody(*this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_Chooser = new TComponentChooser(body);
    layout->addWidget(m_Chooser);

    m_PageControl = new QTabWidget(body);
    m_PageControl->setObjectName(QStringLiteral("PageControl"));
    m_PageControl->setDocumentMode(true);
    m_PropertiesView = new TPropertiesView(m_PageControl);
    m_PropertiesView->setObjectName(QStringLiteral("PropertiesView"));
    m_PageControl->addTab(m_PropertiesView, tr("Properties"));
    m_EventsList = new TEventsList(m_PageControl);
    m_PageControl->addTab(m_EventsList, tr("Events"));
    layout->addWidget(m_PageControl, 1);
    setWidget(body);

    // Every grid edit runs through the main form's command runner.
    m_PropertiesView->OnEdit = [this](TCustomPropertyItem& row, const QString& value, bool& accept) {
        bool handled = false;
        // If the runner returns without the handler reaching its end, handled stays false.
        Guarded([&] {
            PropertyValueChanged(row, value, accept);
            handled = true;
        });
        // A failed write keeps the old value in the grid.
        if (!handled)
            accept = false;
    };
    // The editor buttons and toolbars of the grid are also routed through Guarded, so they share
    // the same handling.
    m_PropertiesView->OnExecute = [this](TCustomPropertyItem& row) { Guarded([&] { OpenPropertyEditor(row); }); };
    m_PropertiesView->OnToolbarClick = [this](TCustomPropertyItem& row, int buttonIndex) {
        Guarded([&] { PropertyToolbarClick(row, buttonIndex); });
    };

    // The chooser and the events list read the components by ID when they paint or act.
    m_Chooser->AddEntry(TComponentChooser::PageID, QStringLiteral("WebPage"));
    // The chooser starts on the page entry, which matches an empty selection.
    m_Chooser->SelectEntry(TComponentChooser::PageID);
    m_Chooser->OnPick = [this](const QString& id) { Guarded([&] { ChooserPicked(id); }); };
    m_Chooser->SeveralSelected = [this] { return m_Editor.Selection().GetCount() > 1; };
    // This returns an invalid colour when there is no container, when the ID is unknown, or when
    // the kind has no look.
    m_Chooser->KindColorOf = [this](const QString& id) {
        TVEComponent* root = m_Editor.Container();
        TVEComponent* component = root ? root->FindByID(id) : nullptr;
        const TComponentKindLook* look = component ? ComponentKindLook(&component->ClassInfo()) : nullptr;
        return look ? look->ChooserColor : QColor();
    };
    m_EventsList->ShownComponent = [this] { return ShownComponent(); };
    m_EventsList->OnOpenEvent = [this](const QString& eventName) { Guarded([&] { EventsListClick(eventName); }); };
    m_Dialogs = m_Dialogs.WithDefaults();

    // The form registers only when core services exist. Otherwise library updates never reach the
    // library rows.
    if (TCoreServices::Exists())
        m_LibListToken = TCoreServices::Instance().Dispatchers().LibListUpdated.Register(this, &TForm_PE::LibListUpdated);
}

TForm_PE::~TForm_PE()
{
    // The registration is dropped first, so no library update arrives while the form is being torn
    // down.
    m_LibListToken.Reset();
    // The grid's rows go before the descriptions they were made from.
    m_PropertiesView->OnEdit = nullptr;
    m_PropertiesView->OnExecute = nullptr;
    m_PropertiesView->OnToolbarClick = nullptr;
    m_Chooser->OnPick = nullptr;
    m_Chooser->SeveralSelected = nullptr;
    m_Chooser->KindColorOf = nullptr;
    m_EventsList->ShownComponent = nullptr;
    m_EventsList->OnOpenEvent = nullptr;
}

void TForm_PE::Guarded(const std::function<void()>& handler)
{
    // Handlers for the grid, the chooser and the events list all go through the main form's
    // RunCommand.
    m_Main.RunCommand(handler);
}

void TForm_PE::ShowMessage(QMessageBox::Icon icon, const QString& text)
{
    // The title reads "Warning" only for the warning icon. Any other icon, Critical included, gets
    // "Error".
    QMessageBox box(icon, icon == QMessageBox::Warning ? tr("Warning") : tr("Error"), text, QMessageBox::Ok, this);
    box.exec();
}

// ---------------------------------------------------------------------------------------------
// Update bracket, splitter, configuration

void TForm_PE::BeginUpdate()
{
    // Brackets nest, so two BeginUpdate calls need two EndUpdate calls. Handlers that test
    // IsUpdating return early while a bracket is open.
    ++m_UpdateCount;
}

void TForm_PE::EndUpdate()
{
    VE_ASSERT(m_UpdateCount > 0, "Unpaired TForm_PE.EndUpdate");
    --m_UpdateCount;
}

int TForm_PE::GetSplitterPosition() const
{
    // Without a view the position reads as 0.
    return m_PropertiesView ? m_PropertiesView->SplitterPosition() : 0;
}

void TForm_PE::SetSplitterPosition(int value)
{
    // The view is written only when the position actually changes.
    if (m_PropertiesView && m_PropertiesView->SplitterPosition() != value)
        m_PropertiesView->SetSplitterPosition(value);
}

void TForm_PE::LoadSettings(const TIniFile& file)
{
    // When the file has no entry, the splitter defaults to the names column's measured need.
    SetSplitterPosition(
        file.ReadInteger(QStringLiteral("PropertiesView"), QStringLiteral("SplitterPosition"), RowsNeed().Names));
}

const TForm_PE::TRowsNeed& TForm_PE::RowsNeed()
{
    if (m_RowsNeed)
        return *m_RowsNeed;
    // The rows of the page and of one component of each kind, as FillProperties places them.
    TVLItemDescriptionList descriptions;
    TVEComponent* page = m_Editor.Container();
    // Filling descriptions may change the page's main property name. The name is saved and put
    // back, so measuring leaves the page as it was.
    if (auto* described = dynamic_cast<TCoreComponentBase*>(page)) {
        const QString mainProperty = described->MainPropertyName();
        described->FillItemDescriptions(descriptions);
        described->SetMainPropertyName(mainProperty);
    }
    for (TVEComponentClass kind : PaletteClasses()) {
        // One sample of each palette class is made with the page's owner document, or null when
        // there is no page. Each sample is destroyed at the end of its iteration.
        const std::unique_ptr<TVEComponent> sample = kind->Create(page ? page->OwnerDocument() : nullptr);
        if (auto* described = dynamic_cast<TCoreComponentBase*>(sample.get()))
            described->FillItemDescriptions(descriptions);
    }
    TRowsNeed need;
    for (int i = 0; i < descriptions.Count(); ++i) {
        const TVLItemDescription& description = descriptions.GetItem(i);
        // Each non-empty category part nests one level deeper, and the caption sits one level
        // below the last part. For example, "Font,Size" measures "Font" at depth 0, "Size" at 1
        // and the caption at 2. Empty parts add no depth.
        int depth = 0;
        if (!description.Category().isEmpty())
            for (const QString& part : description.Category().split(QLatin1Char(',')))
                if (!part.isEmpty())
                    need.Names = std::max(need.Names, m_PropertiesView->CaptionNeeds(part, depth++, true));
        need.Names = std::max(need.Names, m_PropertiesView->CaptionNeeds(description.Caption(), depth, false));
        // A description that CreateRow can't turn into a row adds nothing to the values' width.
        if (const std::unique_ptr<TCustomPropertyItem> row = CreateRow(description))
            need.Values = std::max(need.Values, row->ValueNeeds(*m_PropertiesView));
    }
    // The result is cached, so it reflects the page and palette as they were at the first call.
    m_RowsNeed = need;
    return *m_RowsNeed;
}

void TForm_PE::SaveSettings(TIniFile& file) const
{
    file.WriteInteger(QStringLiteral("PropertiesView"), QStringLiteral("SplitterPosition"), GetSplitterPosition());
}

// ---------------------------------------------------------------------------------------------
// Rows

bool TForm_PE::PageShown() const
{
    // An empty selection means that the page's own properties are shown.
    return m_Editor.Selection().GetCount() == 0;
}

QString TForm_PE::ShownID() const
{
    // With several components selected, the first one's ID is shown.
    return PageShown() ? RootID : m_Editor.Selection().GetComponent(0).ID();
}

std::vector<TVEComponent*> TForm_PE::SelectedComponents() const
{
    // Taken once before writing: a write may not change the selection under the loop.
    const TVESelection& selection = m_Editor.Selection();
    std::vector<TVEComponent*> components;
    components.reserve(std::size_t(selection.GetCount()));
    for (int i = 0; i < selection.GetCount(); ++i)
        components.push_back(&selection.GetComponent(i));
    return components;
}

void TForm_PE::Refresh()
{
    // The chooser and the events follow the selection first, and then the grid is rebuilt from new
    // descriptions.
    SelectChooserEntry();
    FillEvents();
    RebuildProperties();
}

void TForm_PE::RebuildProperties()
{
    m_Descriptions->Clear();
    const TVESelection& selection = m_Editor.Selection();
    // The page, a single component or several components each take their own path. With several,
    // only the rows shared by all of them are kept.
    if (PageShown()) {
        if (auto* page = dynamic_cast<TCoreComponentBase*>(m_Editor.Container()))
            page->FillItemDescriptions(*m_Descriptions);
    } else if (selection.GetCount() == 1) {
        if (auto* component = dynamic_cast<TCoreComponentBase*>(&selection.GetComponent(0)))
            component->FillItemDescriptions(*m_Descriptions);
    } else {
        KeepCommonDescriptions();
    }
    // Sorting by category before filling lets ParentRowOf build each category's rows in sorted
    // order.
    m_Descriptions->SortByCategory();
    FillProperties();
}

void TForm_PE::KeepCommonDescriptions()
{
    // A kind's rows are the same for each of its components: each kind selected describes itself
    // once, through its last selected component, and its rows count once per selected component
    // of the kind. The kinds take the order of their last selected components, so that the rows
    // kept are those that describing every component in the selection's order would keep.
    struct TKind
    {
        TCoreComponentBase* Last = nullptr;
        int LastIndex = 0;
        int Count = 0;
    };
    const std::vector<TVEComponent*> selected = SelectedComponents();
    // Kinds are keyed by the address of their class info, giving one entry per kind. Entries are
    // created on first access through operator[].
    QHash<const void*, TKind> byClass;
    for (int i = 0; i < int(selected.size()); ++i) {
        auto* component = dynamic_cast<TCoreComponentBase*>(selected[std::size_t(i)]);
        if (!component)
            continue;
        TKind& kind = byClass[&component->ClassInfo()];
        kind.Last = component;
        kind.LastIndex = i;
        ++kind.Count;
    }
    std::vector<TKind> kinds(byClass.cbegin(), byClass.cend());
    // QHash iteration order is arbitrary, so the kinds are sorted by the index of their last
    // selected component.
    std::sort(kinds.begin(), kinds.end(), [](const TKind& a, const TKind& b) { return a.LastIndex < b.LastIndex; });

    // Indexed by property name and kind instead of comparing every description with every other.
    using TKey = QPair<QString, int>;
    // Two descriptions count as the same row only when both the property name and the editor kind
    // match.
    const auto keyOf = [](const TVLItemDescription& d) { return TKey(d.PropertyName(), int(d.EditorKind())); };
    TVLItemDescriptionList all;
    QHash<TKey, int> counts;
    for (const TKind& kind : kinds) {
        const int first = all.Count();
        kind.Last->FillItemDescriptions(all);
        // Each description a kind adds counts once for every selected component of that kind. For
        // example, with two buttons and a label selected, a property both kinds describe reaches 2
        // + 1 = 3 and is kept, while a button-only property reaches 2 and is dropped.
        for (int i = first; i < all.Count(); ++i)
            counts[keyOf(all.GetItem(i))] += kind.Count;
    }
    // What filling the rows leaves on each component (its main property) is its kind's.
    for (TVEComponent* component : selected)
        if (auto* page = dynamic_cast<TCoreComponentBase*>(component))
            page->SetMainPropertyName(byClass.value(&page->ClassInfo()).Last->MainPropertyName());

    // Walking from the last: the last description of a property that allows several is kept.
    const int selectedCount = int(selected.size());
    std::vector<const TVLItemDescription*> kept;
    QSet<TKey> taken;
    for (int i = all.Count() - 1; i >= 0; --i) {
        const TVLItemDescription& d = all.GetItem(i);
        const TKey key = keyOf(d);
        // A row is skipped when it doesn't allow several components, when not every selected
        // component has it, or when its key was already taken by a later description.
        if (!d.MultiSelect() || counts.value(key) != selectedCount || taken.contains(key))
            continue;
        taken.insert(key);
        kept.push_back(&d);
    }
    for (const TVLItemDescription* d : kept)
        m_Descriptions->Add(all.Extract(d));
}

void TForm_PE::FillProperties()
{
    // The update bracket stays open for the whole fill, so edits that arrive while rows get their
    // values are ignored.
    auto update = UpdateGuard();
    // Clearing the view destroys the rows, so every remembered row pointer and list is reset
    // first.
    m_HeightRow = m_LeftRow = m_TopRow = m_WidthRow = nullptr;
    m_FixedListRows.clear();
    m_GroupListRows.clear();
    m_ImageRows.clear();
    m_FlashRows.clear();
    m_PropertiesView->setUpdatesEnabled(false);
    // The scope guard turns painting back on however the function exits.
    auto repaint = MakeScopeGuard([this] { m_PropertiesView->setUpdatesEnabled(true); });
    m_PropertiesView->Clear();

    // The value lists are the same for every row of a kind.
    std::optional<QStringList> formNames, groupNames, imageNames, flashNames;
    for (int i = 0; i < m_Descriptions->Count(); ++i) {
        const TVLItemDescription& description = m_Descriptions->GetItem(i);
        std::unique_ptr<TCustomPropertyItem> made = CreateRow(description);
        if (!made)
            continue;
        // The category rows are found or made before the row itself is added under them.
        TCustomPropertyItem* parent = ParentRowOf(description);
        TCustomPropertyItem* row = parent ? parent->AddSubItem(std::move(made)) : m_PropertiesView->AddItem(std::move(made));
        switch (description.EditorKind()) {
        case TVLItemEditorKind::FixedList:
            if (!formNames)
                formNames = FormNames();
            // The cast holds because CreateRow makes a TComboBoxItem for both list kinds and a
            // TVLLibraryItem for both library kinds.
            static_cast<TComboBoxItem*>(row)->SetLines(*formNames);
            m_FixedListRows.push_back(row);
            break;
        case TVLItemEditorKind::EditableList:
            if (!groupNames)
                groupNames = GroupNames();
            static_cast<TComboBoxItem*>(row)->SetLines(*groupNames);
            m_GroupListRows.push_back(row);
            break;
        case TVLItemEditorKind::LibraryImage:
            if (!imageNames)
                imageNames = LibraryNames(false);
            static_cast<TVLLibraryItem*>(row)->SetLines(*imageNames);
            m_ImageRows.push_back(row);
            break;
        case TVLItemEditorKind::LibraryFlash:
            if (!flashNames)
                flashNames = LibraryNames(true);
            static_cast<TVLLibraryItem*>(row)->SetLines(*flashNames);
            m_FlashRows.push_back(row);
            break;
        case TVLItemEditorKind::Integer: {
            // The four position rows are remembered for UpdatePositionItems. If two rows share a
            // tag, the later one wins.
            const QString& tag = row->TagString();
            if (tag == QLatin1String("Height"))
                m_HeightRow = row;
            else if (tag == QLatin1String("Left"))
                m_LeftRow = row;
            else if (tag == QLatin1String("Top"))
                m_TopRow = row;
            else if (tag == QLatin1String("Width"))
                m_WidthRow = row;
            break;
        }
        default:
            break;
        }
        ReadRowValue(*row);
        // A page still titled "Untitled Document" gets a red caption on its title row.
        if (TitleRuleHolds(*row))
            row->SetCaptionColor(Qt::red);
    }
    m_PropertiesView->ExpandAll();
}

TCustomPropertyItem* TForm_PE::ParentRowOf(const TVLItemDescription& description)
{
    // For example, "Appearance,Font" finds or makes "Appearance" at the top level and then "Font"
    // beneath it, and returns "Font". An empty category returns null, which means the top level.
    TCustomPropertyItem* parent = nullptr;
    if (description.Category().isEmpty())
        return parent;
    for (const QString& part : description.Category().split(QLatin1Char(','))) {
        TCustomPropertyItem* found = nullptr;
        const int count = parent ? parent->SubItemCount() : m_PropertiesView->ItemCount();
        for (int i = 0; i < count && !found; ++i) {
            TCustomPropertyItem* row = parent ? parent->SubItem(i) : m_PropertiesView->Item(i);
            if (row->Caption() == part)
                found = row;
        }
        // A missing part becomes a read-only text row. An empty part is never created and leaves
        // the parent where it was, unless a row with an empty caption already exists at that
        // level.
        if (!found && !part.isEmpty()) {
            auto category = std::make_unique<TTextualItem>(part);
            category->SetReadOnly(true);
            found = parent ? parent->AddSubItem(std::move(category)) : m_PropertiesView->AddItem(std::move(category));
        }
        if (found)
            parent = found;
    }
    return parent;
}

std::unique_ptr<TCustomPropertyItem> TForm_PE::CreateRow(const TVLItemDescription& description)
{
    const QString& caption = description.Caption();
    std::unique_ptr<TCustomPropertyItem> row;
    // Rows take their property name as their tag, except for editor buttons and the layout expert,
    // which set a tag of their own or none.
    bool tagged = true;
    switch (description.EditorKind()) {
    case TVLItemEditorKind::Alignment: {
        auto bar = std::make_unique<TVLAlignmentItem>(caption);
        bar->SetAllowAllUp(false);
        bar->SetGrouped(true);
        bar->SetShowText(true);
        row = std::move(bar);
        break;
    }
    case TVLItemEditorKind::Binary: {
        const auto* binary = dynamic_cast<const TVLBinaryItemDescription*>(&description);
        // A Binary kind without a binary description gets no row.
        if (!binary)
            return nullptr;
        if (binary->UsePictures()) {
            auto bar = std::make_unique<TToolbarItem>(caption);
            const auto picture = [](const QImage* image) { return image ? QPixmap::fromImage(*image) : QPixmap(); };
            // The false button is added first, at index 0, and the true button at index 1. A
            // missing image gives an empty pixmap.
            bar->AddButton(binary->FalseText(), picture(binary->FalsePicture()));
            bar->AddButton(binary->TrueText(), picture(binary->TruePicture()));
            bar->SetAllowAllUp(false);
            bar->SetGrouped(true);
            bar->SetShowText(true);
            row = std::move(bar);
        } else {
            auto check = std::make_unique<TVLCheckBoxItem>(caption);
            check->SetTextKind(tkCustom);
            check->SetFalseText(binary->FalseText());
            check->SetTrueText(binary->TrueText());
            row = std::move(check);
        }
        break;
    }
    case TVLItemEditorKind::BorderStyle:
        row = std::make_unique<TVLBorderStyleItem>(caption);
        break;
    case TVLItemEditorKind::Color: {
        auto color = std::make_unique<TColorItem>(caption);
        color->SetShowPreview(true);
        row = std::move(color);
        break;
    }
    case TVLItemEditorKind::EditorButton: {
        auto execute = std::make_unique<TExecuteItem>(caption);
        execute->SetGlyph(PropertyPicture(u"BTNOPEN"));
        execute->SetListOnly(true);
        execute->SetEmptyValue(tr("Open Editor"));
        QFont font;
        font.setItalic(true);
        execute->SetValueFont(font);
        execute->SetValueColor(Qt::gray);
        // The tag may be empty here, and then the button opens nothing and reads no value.
        execute->SetTagString(EditorTagString(description));
        tagged = false;
        row = std::move(execute);
        break;
    }
    case TVLItemEditorKind::FontName: {
        auto font = std::make_unique<TFontNameItem>(caption);
        font->SetStyle(cbDropDownList);
        font->SetShowPreview(true);
        row = std::move(font);
        break;
    }
    case TVLItemEditorKind::FontStyle: {
        // The buttons' captions are the elements of the font style set as the property reads it.
        auto bar = std::make_unique<TToolbarItem>(caption);
        bar->AddButton(QStringLiteral("bold"), PropertyPicture(u"FONTSTYLEBOLD"));
        bar->AddButton(QStringLiteral("italic"), PropertyPicture(u"FONTSTYLEITALIC"));
        // These two buttons aren't grouped and may all be up, so bold and italic can be on
        // together, alone or not at all.
        bar->SetAllowAllUp(true);
        bar->SetGrouped(false);
        bar->SetShowText(true);
        row = std::move(bar);
        break;
    }
    case TVLItemEditorKind::FixedList: {
        auto list = std::make_unique<TComboBoxItem>(caption);
        // A fixed list accepts only its lines, while the editable list further down also takes
        // typed text.
        list->SetStyle(cbDropDownList);
        row = std::move(list);
        break;
    }
    case TVLItemEditorKind::EditableList: {
        auto list = std::make_unique<TComboBoxItem>(caption);
        list->SetStyle(cbDropDown);
        row = std::move(list);
        break;
    }
    case TVLItemEditorKind::LibraryImage: {
        auto library = std::make_unique<TVLLibraryItem>(caption);
        if (const auto* image = dynamic_cast<const TVLImageLocItemDescription*>(&description))
            library->SetShowButtonReset(image->ShowResetButton());
        library->SetStyle(cbDropDownList);
        row = std::move(library);
        break;
    }
    case TVLItemEditorKind::Integer: {
        auto spin = std::make_unique<TSpinItem>(caption);
        if (const auto* integer = dynamic_cast<const TVLIntegerItemDescription*>(&description)) {
            // ValidateInteger treats a maximum of 0 or below as no upper bound.
            spin->SetMax(integer->MaxValue());
            spin->SetMin(integer->MinValue());
        }
        row = std::move(spin);
        break;
    }
    case TVLItemEditorKind::RepeatMode: {
        auto bar = std::make_unique<TVLRepeatModeItem>(caption);
        bar->SetAllowAllUp(false);
        bar->SetGrouped(true);
        bar->SetShowText(true);
        row = std::move(bar);
        break;
    }
    case TVLItemEditorKind::LibraryFlash: {
        auto library = std::make_unique<TVLLibraryItem>(caption);
        library->SetShowPreview(false);
        library->SetShowButtonReset(false);
        library->SetStyle(cbDropDownList);
        row = std::move(library);
        break;
    }
    case TVLItemEditorKind::Text:
        row = std::make_unique<TTextualItem>(caption);
        break;
    case TVLItemEditorKind::LayoutExpert: {
        auto bar = std::make_unique<TToolbarItem>(caption);
        tagged = false;
        const auto* layout = dynamic_cast<const TVLLayoutExpertEditor*>(&description);
        // Only the ExpertLayout tag configures the bar. Any other tag leaves a bare toolbar with
        // an empty tag, and PropertyToolbarClick ignores clicks on it.
        if (layout && layout->EditorTag() == VLEditorTag::ExpertLayout) {
            if (layout->ShowResetButton())
                bar->AddButton(QStringLiteral("ButtonReset"), PropertyPicture(u"BTNRESETSIZE"));
            bar->SetAllowAllUp(false);
            bar->SetGrouped(false);
            bar->SetShowText(false);
            bar->SetAlignment(baRightJustify);
            bar->SetTagString(TagExpertLayout);
        }
        row = std::move(bar);
        break;
    }
    default:
        return nullptr;
    }
    if (tagged)
        row->SetTagString(description.PropertyName());
    // Identity is the page's own business.
    if (description.PropertyName() == QLatin1String("ID"))
        row->SetReadOnly(true);
    return row;
}

QString TForm_PE::RowValueOf(const TCustomPropertyItem& row, const QString& stored) const
{
    // For a library row, the stored value is a library item's ID. The row shows that item's file
    // name, or nothing when no item has that ID.
    if (!IsLibraryRow(row))
        return stored;
    const TLibItem* item = FindLibraryItem<TLibItem>(stored);
    return item ? item->GetFileName() : QString();
}

void TForm_PE::ReadRowValue(TCustomPropertyItem& row)
{
    // Rows whose tag names no property (editor buttons, the layout expert) read nothing.
    const QString stored = row.TagString().isEmpty() || row.TagString().startsWith(QLatin1String("es"))
        ? QString()
        : m_Editor.GetCompProperty(ShownID(), row.TagString());
    // Rows that read nothing still pass an empty stored value through RowValueOf.
    row.SetValue(RowValueOf(row, stored));
}

bool TForm_PE::TitleRuleHolds(const TCustomPropertyItem& row) const
{
    // The rule applies only while the page is shown, and only to its Title row.
    return PageShown() && row.TagString() == QLatin1String("Title") && row.Value() == UntitledTitle;
}

QStringList TForm_PE::FormNames() const
{
    // The list begins with the none entry, followed by the forms in the order CollectComponents
    // gives. Duplicate names aren't removed.
    QStringList names{NoneEntry()};
    TVEComponentList forms(false);
    if (TVEComponent* root = m_Editor.Container())
        root->CollectComponents(&TVEComponentForm::StaticClassInfo(), forms);
    for (TVEComponent* form : forms)
        names << form->Name();
    return names;
}

QStringList TForm_PE::GroupNames() const
{
    QStringList names{NoneEntry()};
    // Group names are compared without case, and the first spelling is kept. For example, "Sizes",
    // "sizes" and "SIZES" list only "Sizes". The none entry is seeded first, so a group spelled
    // like it in any case isn't listed twice.
    QSet<QString> seen{NoneEntry().toLower()};
    TVEComponentList radios(false);
    if (TVEComponent* root = m_Editor.Container())
        root->CollectComponents(&TVEComponentRadioButton::StaticClassInfo(), radios);
    for (TVEComponent* radio : radios) {
        const QString group = m_Editor.GetCompProperty(radio->ID(), TagGroupName);
        if (!group.isEmpty() && !seen.contains(group.toLower())) {
            seen.insert(group.toLower());
            names << group;
        }
    }
    return names;
}

QStringList TForm_PE::LibraryNames(bool flash) const
{
    QStringList names;
    // Without core services, no library names are listed.
    if (!TCoreServices::Exists())
        return names;
    std::vector<TLibItem*> items;
    GlobalLibrary().Filter(flash ? &TLibFlash::StaticClassInfo() : &TLibImage::StaticClassInfo(), items);
    for (const TLibItem* item : items)
        names << item->GetFileName();
    // The names are sorted by QString's ordering, which is case-sensitive.
    std::sort(names.begin(), names.end());
    return names;
}

void TForm_PE::RefreshLibraryRows(bool flash)
{
    auto update = UpdateGuard();
    const QStringList names = LibraryNames(flash);
    for (TCustomPropertyItem* row : flash ? m_FlashRows : m_ImageRows) {
        static_cast<TVLLibraryItem*>(row)->SetLines(names);
        // The value is read again, so a row whose item has left the library shows an empty value.
        ReadRowValue(*row);
    }
}

void TForm_PE::RefreshGroupNameRows()
{
    const QStringList names = GroupNames();
    for (TCustomPropertyItem* row : m_GroupListRows)
        static_cast<TComboBoxItem*>(row)->SetLines(names);
}

void TForm_PE::LibListUpdated(QObject* /*sender*/)
{
    // Any library change rebuilds both the image lists and the flash lists.
    RefreshLibraryRows(false);
    RefreshLibraryRows(true);
}

void TForm_PE::UpdatePositionItems()
{
    // The form's own edits reach this while an update bracket is open and are skipped. With
    // several components selected, the first one's values are shown.
    if (PageShown() || IsUpdating())
        return;
    auto update = UpdateGuard();
    const QString id = m_Editor.Selection().GetComponent(0).ID();
    // Position rows that the current kind lacks are null and are skipped.
    for (TCustomPropertyItem* row : {m_HeightRow, m_LeftRow, m_TopRow, m_WidthRow})
        if (row)
            row->SetValue(m_Editor.GetCompProperty(id, row->TagString()));
}

void TForm_PE::OpenDefaultEditor(TVEComponent& component)
{
    const auto* page = dynamic_cast<const TCoreComponentBase*>(&component);
    if (!page || page->MainPropertyName().isEmpty())
        return;
    if (TCustomPropertyItem* row = m_PropertiesView->FindItemByTag(page->MainPropertyName())) {
        // Library rows are excluded even when they pass as execute rows, so they are only
        // selected.
        const bool editorButton = dynamic_cast<TExecuteItem*>(row) && !IsLibraryRow(*row);
        if (editorButton)
            OpenPropertyEditor(*row);
        else
            m_PropertiesView->SetSelectedItem(row);
    }
    // The Properties tab is brought forward even when no row carries the main property's tag.
    m_PageControl->setCurrentWidget(m_PropertiesView);
}

// ---------------------------------------------------------------------------------------------
// Edits

bool TForm_PE::ValidateName(const QString& text, const QString& propertyName)
{
    const bool isName = propertyName == TagName;
    // An empty name warns, while an empty group name is refused silently. PropertyValueChanged
    // turns an empty group name into the none entry before it gets here.
    if (text.isEmpty()) {
        if (isName)
            ShowMessage(QMessageBox::Warning,
                        tr("A component's name can't be empty: the component's name hasn't been changed."));
        return false;
    }
    // The none entry is accepted as it stands, but only for group names.
    if (!isName && text == NoneEntry())
        return true;
    // For example, "1st" and "_a" are refused here, before the character check.
    if (!IsAsciiLetter(text.front())) {
        ShowMessage(QMessageBox::Critical,
                    isName ? tr("Component's name needs to begin with an alphabetical character. The property's "
                                "value has not been changed.")
                           : tr("A group name needs to begin with an alphabetical character. The property's value "
                                "has not been changed."));
        return false;
    }
    // Names become HTML ids, CSS classes and script function names: the load's own rule.
    if (!IsValidComponentName(text)) {
        ShowMessage(QMessageBox::Critical,
                    isName ? tr("Component's name contains illegal characters. The property's value has not been "
                                "changed.")
                           : tr("A group name contains illegal characters. The property's value has not been "
                                "changed."));
        return false;
    }
    return true;
}

bool TForm_PE::ValidateInteger(const QString& text, const TCustomPropertyItem& row)
{
    qint64 value = 0;
    // Text that fails the 32-bit parse is refused with a message that quotes it.
    if (!ParseInteger(text, value)) {
        ShowMessage(QMessageBox::Critical,
                    QLatin1Char('"') + text + QLatin1Char('"')
                        + tr(" is not a valid integer value. The property's value has not been changed."));
        return false;
    }
    const auto* spin = dynamic_cast<const TSpinItem*>(&row);
    if (!spin)
        return true;
    // A maximum of 0 or below sets no upper bound. With Min 0 and Max 0, 5000 passes and -1 is
    // refused.
    if ((value > spin->Max() && spin->Max() > 0) || value < spin->Min()) {
        ShowMessage(QMessageBox::Critical, tr("Value must be between %1 and %2. The property's value has not been "
                                              "changed.")
                                               .arg(spin->Min())
                                               .arg(spin->Max()));
        return false;
    }
    return true;
}

void TForm_PE::ApplyRowValue(const QString& componentID, TCustomPropertyItem& row, const QString& value)
{
    if (IsLibraryRow(row)) {
        // The value is a file name. An unknown name, or no core services at all, clears the row
        // and writes nothing.
        const TLibItem* item = TCoreServices::Exists() ? GlobalLibrary().FindByFileName(value) : nullptr;
        if (!item) {
            row.SetValue(QString());
            return;
        }
        // The Image's size is recorded before the picture's ID is written, so undoing the group
        // restores both.
        KeepImageSize(m_Editor, m_Editor.GetComponentByID(componentID), row.TagString(), item->ID());
        m_Editor.SetCompProperty(componentID, row.TagString(), item->ID(), true);
        row.SetValue(item->GetFileName());
        return;
    }
    m_Editor.SetCompProperty(componentID, row.TagString(), value, true);
    // What the component holds now: a refused or clamped value shows as stored.
    row.SetValue(m_Editor.GetCompProperty(componentID, row.TagString()));
}

void TForm_PE::ApplyToComponent(TVEComponent& component, TCustomPropertyItem& row, const QString& value)
{
    auto* page = dynamic_cast<TCoreComponentBase*>(&component);
    // Only IterationsCount rows of core components that have a value container take the longer
    // path.
    TVLValueContainer* values = page && row.TagString() == TagIterations ? page->GetValueContainer() : nullptr;
    if (!values) {
        ApplyRowValue(component.ID(), row, value);
        return;
    }
    // The iterations carry actions: the values before the change are kept with the step.
    TVLValueContainer before(values->Value());
    before.Assign(*values);
    ApplyRowValue(component.ID(), row, value);
    if (TVLValueContainer* now = page->GetValueContainer())
        m_Editor.AddUndoAction(std::make_unique<TUndoCompValuesChange>(m_Editor, component.ID(), before, *now));
}

void TForm_PE::PropertyValueChanged(TCustomPropertyItem& row, const QString& value, bool& accept)
{
    // An edit that arrives while an update bracket is open does nothing and leaves accept as it
    // was given.
    if (IsUpdating())
        return;
    auto update = UpdateGuard();
    const QString& tag = row.TagString();
    QString text = value;
    // Clearing a group name means the none entry.
    if (tag == TagGroupName && text.isEmpty())
        text = NoneEntry();
    // A refused name or number leaves the grid's old value through accept.
    if ((tag == TagName || tag == TagGroupName) && !ValidateName(text, tag)) {
        accept = false;
        return;
    }
    if (dynamic_cast<TSpinItem*>(&row) && !ValidateInteger(text, row)) {
        accept = false;
        return;
    }

    TVESelection& selection = m_Editor.Selection();
    if (PageShown()) {
        // Each path opens its own undo group, so one edit is undone as one step.
        auto group = m_Editor.UndoGroupGuard();
        ApplyRowValue(RootID, row, text);
        row.SetCaptionColor(TitleRuleHolds(row) ? QColor(Qt::red) : QColor());
    } else if (selection.GetCount() > 1) {
        auto group = m_Editor.UndoGroupGuard();
        // The editor's update bracket spans the writes to all the selected components.
        auto editorUpdate = m_Editor.UpdateGuard();
        for (TVEComponent* component : SelectedComponents())
            ApplyToComponent(*component, row, text);
    } else {
        auto group = m_Editor.UndoGroupGuard();
        TVEComponent& component = selection.GetComponent(0);
        const bool formRenamed = tag == TagName && dynamic_cast<TVEComponentForm*>(&component);
        const QString oldName = component.Name();
        ApplyToComponent(component, row, text);
        // The name actually stored is compared with the old one, so a refused or unchanged rename
        // updates no references.
        if (formRenamed && row.Value() != oldName)
            RenameFormReferences(row.Value(), oldName);
    }
    // After a group row changes, every group list is rebuilt so that the new name appears in each
    // one.
    if (tag == TagGroupName && std::find(m_GroupListRows.begin(), m_GroupListRows.end(), &row) != m_GroupListRows.end())
        RefreshGroupNameRows();
}

void TForm_PE::RenameFormReferences(const QString& newName, const QString& oldName)
{
    auto group = m_Editor.UndoGroupGuard();
    auto editorUpdate = m_Editor.UpdateGuard();
    TVEComponent* root = m_Editor.Container();
    if (!root)
        return;
    TVEComponentList all(false);
    // The second argument gathers all descendants, so references at every level are renamed.
    root->GetChildren(all, true);
    for (TVEComponent* component : all)
        if (m_Editor.GetCompProperty(component->ID(), TagFormName) == oldName)
            m_Editor.SetCompProperty(component->ID(), TagFormName, newName, true);
}

void TForm_PE::SetOnSelection(TCustomPropertyItem& row, const QString& value)
{
    if (PageShown()) {
        // The page gets one write, and the row shows what that write returned.
        row.SetValue(m_Editor.SetCompProperty(RootID, row.TagString(), value, true));
        return;
    }
    auto group = m_Editor.UndoGroupGuard();
    auto editorUpdate = m_Editor.UpdateGuard();
    QString result = value;
    const std::vector<TVEComponent*> components = SelectedComponents();
    // Every Image's size is recorded before any picture is written.
    if (IsLibraryRow(row))
        for (TVEComponent* component : components)
            KeepImageSize(m_Editor, *component, row.TagString(), value);
    for (TVEComponent* component : components)
        result = m_Editor.SetCompProperty(component->ID(), row.TagString(), value, true);
    row.SetValue(result);
}

void TForm_PE::PropertyToolbarClick(TCustomPropertyItem& row, int buttonIndex)
{
    if (IsUpdating())
        return;
    auto update = UpdateGuard();
    // The layout expert's buttons reset the image size and write no property.
    if (row.TagString() == TagExpertLayout) {
        ResetImageSize(buttonIndex);
        return;
    }
    if (row.TagString().isEmpty())
        return;
    // For other toolbars, the row's current value is written to the page or to the whole
    // selection.
    SetOnSelection(row, row.Value());
}

void TForm_PE::OpenPropertyEditor(TCustomPropertyItem& row)
{
    if (IsUpdating())
        return;
    auto update = UpdateGuard();
    const QString& tag = row.TagString();
    // Editor buttons are dispatched on the tags that EditorTagString gives.
    if (tag == QLatin1String("esTextEditor")) {
        EditRichText();
        return;
    }
    if (tag == QLatin1String("esLongStringEditor")) {
        EditLongText();
        return;
    }
    if (tag == QLatin1String("esValuesEditor")) {
        EditValues();
        return;
    }
    auto* library = dynamic_cast<TVLLibraryItem*>(&row);
    if (!library)
        return;
    const bool image = std::find(m_ImageRows.begin(), m_ImageRows.end(), &row) != m_ImageRows.end();
    const bool flash = std::find(m_FlashRows.begin(), m_FlashRows.end(), &row) != m_FlashRows.end();
    // Button 1 opens a file only for rows listed as image or flash rows. Button 2 clears the
    // property on the page or the selection, and then the row.
    if (library->ButtonClicked() == 1 && (image || flash)) {
        OpenLibraryFile(row, flash);
    } else if (library->ButtonClicked() == 2) {
        SetOnSelection(row, QString());
        row.SetValue(QString());
    }
}

// The "Library" tool window: the library's pictures and movies, its filters and its item commands.

#include "f_Library.h"

#include "CoreLibrary.h"
#include "CoreServices.h"
#include "VisualEditor.h"
#include "f_LibItemProps.h"
#include "u_CommandPictures.h"
#include "u_IniFile.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// The row height the delegate reports and centres its text in.
constexpr int EntryHeight = 18;
// The side of each glyph pixmap, also used as the tool bars' icon size.
constexpr int GlyphSize = 16;
// The list's minimum width is this less 60, so 130 pixels.
constexpr int DockedWidth = 190;
// Tags the saved tool bar state; restoreState refuses a state saved with another number.
constexpr int ToolBarStateVersion = 1;
const QColor SelectedBack(189, 205, 249);
const QString KeyState = QStringLiteral("State");

// One entry: the selected one on a light blue, the glyph at (5, 1), the name at 25, centred in the
// entry's height.
class TLibraryEntryDelegate : public QStyledItemDelegate
{
public:
    // Holds references to the pixmaps, not copies, so the two passed must outlive the delegate.
    TLibraryEntryDelegate(const QPixmap& flash, const QPixmap& image, QObject* parent)
        : QStyledItemDelegate(parent), m_Flash(flash), m_Image(image) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect rect = option.rect;
        painter->save();
        painter->fillRect(rect, option.state.testFlag(QStyle::State_Selected) ? SelectedBack
                                                                              : option.palette.color(QPalette::Base));
        // FlashRole is set by RefreshList from the item's class and picks the glyph.
        const bool flash = index.data(TLibraryListBox::FlashRole).toBool();
        painter->drawPixmap(rect.left() + 5, rect.top() + 1, flash ? m_Flash : m_Image);
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::WindowText));
        const int textHeight = QFontMetrics(option.font).height();
        // The text box is one font line tall, (18 - h) / 2 below the top: a 14-pixel line starts 2
        // pixels down. A line taller than 18 starts above the row.
        const QRect textRect(rect.left() + 25, rect.top() + (EntryHeight - textHeight) / 2, rect.width() - 25,
                             textHeight);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // 25 for the glyph and its gap, the name's advance, then 4 to spare: a 100-pixel name
        // gives 129 by 18.
        return QSize(25 + QFontMetrics(option.font).horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4,
                     EntryHeight);
    }

private:
    const QPixmap& m_Flash;
    const QPixmap& m_Image;
};

// A film strip with a flash for movies, a framed landscape for pictures.
QPixmap DrawGlyph(bool flash)
{
    QPixmap glyph(GlyphSize, GlyphSize);
    // Starts transparent, so only what is painted shows on the row's background.
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x30, 0x40, 0x60);
    if (flash) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x33, 0x33, 0x3A));
        p.drawRoundedRect(QRectF(0.5, 1.5, 15, 13), 2, 2);
        p.setBrush(Qt::white);
        // x takes 2, 5.5, 9 and 12.5: four sprocket holes along the top and four along the bottom.
        for (qreal x = 2; x < 15; x += 3.5) {
            p.drawRect(QRectF(x, 2.5, 1.8, 1.5));
            p.drawRect(QRectF(x, 12, 1.8, 1.5));
        }
        p.setBrush(QColor(0xE8, 0x3A, 0x2E));
        p.drawPolygon(QPolygonF({QPointF(9.5, 4.5), QPointF(5, 9), QPointF(8, 9), QPointF(6.5, 12), QPointF(11, 7.5),
                                 QPointF(8.2, 7.5)}));
    } else {
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(0xDD, 0xEE, 0xFF));
        p.drawRect(QRectF(0.5, 2.5, 15, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x4C, 0xA0, 0x4C));
        p.drawPolygon(QPolygonF({QPointF(1.5, 13), QPointF(6, 7), QPointF(9, 10.5), QPointF(11, 8.5),
                                 QPointF(14.5, 13)}));
        p.setBrush(QColor(0xF2, 0xC0, 0x30));
        p.drawEllipse(QPointF(11.5, 5.5), 1.6, 1.6);
    }
    return glyph;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The list box

TLibraryListBox::TLibraryListBox(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("LibraryList"));
    setFrameShape(QFrame::NoFrame);
    // Single selection means the first selected entry, as SelectedItem reads it, is the only one.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setDragEnabled(true);
    // Entries can be dragged out as a copy; nothing can be dropped on the list.
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

QString TLibraryListBox::DragFormat()
{
    // A drop target must ask for this same format to read an item's ID.
    return QStringLiteral("application/x-velmora-library-item");
}

QStringList TLibraryListBox::mimeTypes() const
{
    return {DragFormat()};
}

// Only the first item's ID goes out, as UTF-8 bytes; a drop target finds the item by that ID.
QMimeData* TLibraryListBox::mimeData(const QList<QListWidgetItem*>& items) const
{
    if (items.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(DragFormat(), items.constFirst()->data(IDRole).toString().toUtf8());
    return data;
}

// ---------------------------------------------------------------------------------------------
// The window

TForm_Library::TForm_Library(TVisualEditorDev& editor, QWidget* parent, TLibraryDialogs dialogs)
    : QDockWidget(parent)
    , m_Editor(editor)
    , m_Dialogs(dialogs.WithDefaults())
    , m_ToolBarHost(new QMainWindow(nullptr, Qt::Widget))
    , m_LibraryList(new TLibraryListBox)
    , m_GlyphFlash(Glyph(QStringLiteral("LIBFLASH")))
    , m_GlyphImage(Glyph(QStringLiteral("LIBIMAGE")))
{
    setObjectName(QStringLiteral("Form_Library"));
    setWindowTitle(tr("Library"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);

    // A QMainWindow given the plain-widget flag sits inside the dock, so that tool bars can dock
    // around the list it holds.
    m_ToolBarHost->setObjectName(QStringLiteral("LibraryToolBarHost"));
    m_ToolBarHost->setCentralWidget(m_LibraryList);
    // The delegate is parented to the list and reads the form's two glyph members by reference.
    m_LibraryList->setItemDelegate(new TLibraryEntryDelegate(m_GlyphFlash, m_GlyphImage, m_LibraryList));
    m_LibraryList->setMinimumSize(DockedWidth - 60, 100);
    setWidget(m_ToolBarHost);

    // Actions are owned by the form; the object name tells them apart.
    auto action = [this](const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    m_AddFlash = action("AddFlash", tr("Add Flash item..."));
    m_AddImage = action("AddImage", tr("Add Image item..."));
    m_Delete = action("DeleteItem", tr("Delete selected item"));
    m_Properties = action("ItemProperties", tr("Selected item properties"));
    m_ViewAll = action("ViewAll", tr("View all"));
    m_ViewFlash = action("ViewFlash", tr("View only Flash"));
    m_ViewImages = action("ViewImages", tr("View only Images"));
    m_AddFlash->setIcon(QIcon(m_GlyphFlash));
    m_AddImage->setIcon(QIcon(m_GlyphImage));
    m_Delete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_Properties->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Exclusive: checking one filter unchecks the other two, so exactly one stays checked after
    // the line below.
    m_Filters = new QActionGroup(this);
    m_Filters->setExclusive(true);
    for (QAction* filter : {m_ViewAll, m_ViewFlash, m_ViewImages}) {
        filter->setCheckable(true);
        m_Filters->addAction(filter);
    }
    m_ViewAll->setChecked(true);

    // The two bars dock only inside this window (each side of the list), never float.
    auto bar = [this](const char* name, const QString& title) {
        auto* toolBar = new QToolBar(title, m_ToolBarHost);
        toolBar->setObjectName(QString::fromLatin1(name));
        toolBar->setFloatable(false);
        toolBar->setIconSize(QSize(GlyphSize, GlyphSize));
        m_ToolBarHost->addToolBar(Qt::TopToolBarArea, toolBar);
        return toolBar;
    };
    m_ManageBar = bar("TBLibManage", tr("Manage"));
    auto* addMenu = new QMenu(m_ManageBar);
    addMenu->addAction(m_AddFlash);
    addMenu->addAction(m_AddImage);
    m_AddItemButton = new QToolButton(m_ManageBar);
    m_AddItemButton->setObjectName(QStringLiteral("AddItem"));
    m_AddItemButton->setText(tr("Add item"));
    m_AddItemButton->setToolTip(tr("Add item"));
    m_AddItemButton->setIcon(CommandPicture("ADDITEM"));
    m_AddItemButton->setMenu(addMenu);
    m_AddItemButton->setPopupMode(QToolButton::InstantPopup);
    m_AddItemButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_ManageBar->addWidget(m_AddItemButton);
    m_ManageBar->addAction(m_Delete);
    m_ManageBar->addAction(m_Properties);
    m_FiltersBar = bar("TBLibFilters", tr("Filters"));
    m_FiltersBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_FiltersBar->addAction(m_ViewAll);
    m_FiltersBar->addAction(m_ViewFlash);
    m_FiltersBar->addAction(m_ViewImages);
    // The break puts Filters on a line of its own, below Manage.
    m_ToolBarHost->insertToolBarBreak(m_FiltersBar);
    // Each bar has a line of its own, and the window is never narrower than the widest of them, so
    // that no filter hides behind the bar's extension button, whatever width the docks are given.
    m_ToolBarHost->setMinimumWidth(std::max(m_ManageBar->sizeHint().width(), m_FiltersBar->sizeHint().width()));

    // Each command runs through Run, so a std::exception shows as an error box and does not leave
    // the slot.
    connect(m_AddFlash, &QAction::triggered, this, [this] { Run([this] { AddFlashExecute(); }); });
    connect(m_AddImage, &QAction::triggered, this, [this] { Run([this] { AddImageExecute(); }); });
    connect(m_Delete, &QAction::triggered, this, [this] { Run([this] { DeleteExecute(); }); });
    connect(m_Properties, &QAction::triggered, this, [this] { Run([this] { PropertiesExecute(); }); });
    connect(m_ViewAll, &QAction::triggered, this, [this] { Run([this] { RefreshList(AllItems); }); });
    connect(m_ViewFlash, &QAction::triggered, this, [this] { Run([this] { RefreshList(FlashItems); }); });
    connect(m_ViewImages, &QAction::triggered, this, [this] { Run([this] { RefreshList(ImageItems); }); });
    connect(m_LibraryList, &QListWidget::itemSelectionChanged, this, [this] { UpdateActions(); });

    // The form hears library changes only when core services exist; without them the list is never
    // refreshed by news.
    if (TCoreServices::Exists())
        m_LibListToken = Disp_LibListUpdated().Register(this, &TForm_Library::LibListUpdated);
    // At start View all is checked, so CheckedFilter resolves to every item.
    RefreshList(CheckedFilter);
}

TForm_Library::~TForm_Library()
{
    // The list is deleted with the form's children after this body. Disconnecting first keeps its
    // last selection signals from calling UpdateActions on a form being destroyed.
    m_LibraryList->disconnect(this);
}

QString TForm_Library::SettingsSection()
{
    return QStringLiteral("TBLibrary");
}

QPixmap TForm_Library::Glyph(const QString& name)
{
    // Only "LIBFLASH" gives the film glyph; any other name gives the picture.
    return DrawGlyph(name == QLatin1String("LIBFLASH"));
}

void TForm_Library::Run(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        // Only std::exception is caught; anything else is not caught here.
        QMessageBox::critical(this, QStringLiteral("Velmora"), QString::fromUtf8(error.what()), QMessageBox::Ok);
    }
}

void TForm_Library::RefreshList(int filter)
{
    // CheckedFilter becomes the checked action's filter: Flash checked gives FlashItems, Images
    // gives ImageItems, else AllItems.
    if (filter == CheckedFilter)
        filter = m_ViewFlash->isChecked() ? FlashItems : m_ViewImages->isChecked() ? ImageItems : AllItems;
    (filter == FlashItems ? m_ViewFlash : filter == ImageItems ? m_ViewImages : m_ViewAll)->setChecked(true);

    // The selection is kept by ID, since clear deletes every entry; an empty ID restores nothing.
    const TLibItem* selected = SelectedItem();
    const QString selectedID = selected ? selected->ID() : QString();
    std::vector<TLibItem*> items;
    if (TCoreServices::Exists()) {
        // A null class stands for every item.
        const TLibItemClass* itemClass = filter == FlashItems ? &TLibFlash::StaticClassInfo()
            : filter == ImageItems                          ? &TLibImage::StaticClassInfo()
                                                            : nullptr;
        GlobalLibrary().Filter(itemClass, items);
    }
    // Ordered by file name ignoring case; items whose names compare equal keep the library's
    // order.
    std::stable_sort(items.begin(), items.end(), [](const TLibItem* a, const TLibItem* b) {
        return a->GetFileName().compare(b->GetFileName(), Qt::CaseInsensitive) < 0;
    });
    // Blocked while rebuilding, so no selection signal comes per entry; UpdateActions runs once at
    // the end.
    const QSignalBlocker quiet(m_LibraryList);
    m_LibraryList->clear();
    for (const TLibItem* item : items) {
        auto* entry = new QListWidgetItem(item->GetFileName(), m_LibraryList);
        entry->setData(TLibraryListBox::IDRole, item->ID());
        entry->setData(TLibraryListBox::FlashRole, dynamic_cast<const TLibFlash*>(item) != nullptr);
        if (!selectedID.isEmpty() && item->ID() == selectedID) {
            m_LibraryList->setCurrentItem(entry);
            entry->setSelected(true);
        }
    }
    UpdateActions();
}

void TForm_Library::LibListUpdated(QObject* /*senderForm*/)
{
    RefreshList(CheckedFilter);
}

TLibItem* TForm_Library::SelectedItem() const
{
    const QList<QListWidgetItem*> selected = m_LibraryList->selectedItems();
    if (selected.isEmpty() || !TCoreServices::Exists())
        return nullptr;
    // The entry's ID is looked up afresh, so the pointer is the library's current item with that
    // ID.
    return GlobalLibrary().FindByID(selected.constFirst()->data(TLibraryListBox::IDRole).toString());
}

void TForm_Library::UpdateActions()
{
    const bool any = !m_LibraryList->selectedItems().isEmpty();
    m_Delete->setEnabled(any);
    m_Properties->setEnabled(any);
}

void TForm_Library::AddFlashExecute()
{
    // The new item lives only in the unique_ptr until AddItem moves it into the library; if the
    // dialog is cancelled it is deleted there.
    AddItem(std::make_unique<TLibFlash>(&GlobalLibrary()));
}

void TForm_Library::AddImageExecute()
{
    AddItem(std::make_unique<TLibImage>(&GlobalLibrary()));
}

void TForm_Library::AddItem(std::unique_ptr<TLibItem> item)
{
    {
        // The dialog has a scope of its own and holds a raw pointer to the item, so it is gone
        // before the item is moved away.
        TForm_LibItemProps dialog(this, m_Dialogs);
        dialog.SetItem(item.get());
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    // In the library first, then the news: every listener finds the new item.
    TLibItem& added = *GlobalLibrary().Add(std::move(item));
    Disp_LibListUpdated().Fire(this);
    // The news has already rebuilt the list through LibListUpdated; the new item's row is then
    // found by ID and made current.
    for (int i = 0; i < m_LibraryList->count(); ++i)
        if (m_LibraryList->item(i)->data(TLibraryListBox::IDRole).toString() == added.ID())
            m_LibraryList->setCurrentRow(i);
    m_Editor.Redraw();
}

void TForm_Library::DeleteExecute()
{
    TLibItem* item = SelectedItem();
    if (!item)
        return;
    // No is the default, so only Yes deletes.
    const auto answer = QMessageBox::question(
        this, tr("Confirm"),
        tr("If this library item is deleted, every component or action pointing to it will be corrupted. Are you "
           "sure you want to delete this library item ?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Removed before the news, so every listener sees the library without it.
    GlobalLibrary().Remove(item);
    Disp_LibListUpdated().Fire(this);
    m_Editor.Redraw();
}

void TForm_Library::PropertiesExecute()
{
    TLibItem* item = SelectedItem();
    if (!item)
        return;
    TForm_LibItemProps dialog(this, m_Dialogs);
    dialog.SetItem(item);
    // The editor is redrawn only when OK was accepted; the dialog has already sent the library
    // news for an item that is in the library.
    if (dialog.exec() == QDialog::Accepted)
        m_Editor.Redraw();
}

void TForm_Library::LoadSettings(const TIniFile& file)
{
    // Stored as base64 text. A missing key gives an empty state, and nothing is restored.
    const QByteArray state = QByteArray::fromBase64(file.ReadString(SettingsSection(), KeyState, {}).toLatin1());
    if (!state.isEmpty())
        m_ToolBarHost->restoreState(state, ToolBarStateVersion);
}

void TForm_Library::SaveSettings(TIniFile& file) const
{
    // The state is saved with the same version number that LoadSettings passes to restoreState.
    file.WriteString(SettingsSection(), KeyState,
                     QString::fromLatin1(m_ToolBarHost->saveState(ToolBarStateVersion).toBase64()));
}

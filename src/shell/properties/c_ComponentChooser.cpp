// The property editor's component chooser: a drop-down of every component of the page by name.

#include "c_ComponentChooser.h"

#include <QAbstractItemView>
#include <QHash>
#include <QListView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTimer>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <algorithm>

namespace {

// Every row of the list is this tall; with the uniform item sizes set in the constructor, the view
// can take one row's height for all of them.
constexpr int EntryHeight = 16;

} // namespace

// ---------------------------------------------------------------------------------------------
// The entries

bool TComponentChooserModel::Less(const TEntry& a, const TEntry& b)
{
    // Names are ordered ignoring case first, then exactly, then by ID. For example, "Button" and
    // "button" tie ignoring case, and the exact compare puts "Button" first. The ID tie-break lets
    // two components of the same name both live in the tree, which holds each whole entry only
    // once.
    if (const int byCase = a.Name.compare(b.Name, Qt::CaseInsensitive))
        return byCase < 0;
    if (const int exact = a.Name.compare(b.Name))
        return exact < 0;
    return a.ID < b.ID;
}

namespace {

// Wraps the static Less as the comparator type that the tree template needs.
struct TEntryLess
{
    bool operator()(const TComponentChooserModel::TEntry& a, const TComponentChooserModel::TEntry& b) const
    {
        return TComponentChooserModel::Less(a, b);
    }
};

} // namespace

// An ordered tree with order statistics. find_by_order maps a row to its entry, and order_of_key
// maps an entry to its row, both in logarithmic time, so rows stay sorted without re-sorting a
// list.
struct TComponentChooserModel::TTree
    : __gnu_pbds::tree<TEntry, __gnu_pbds::null_type, TEntryLess, __gnu_pbds::rb_tree_tag,
                       __gnu_pbds::tree_order_statistics_node_update>
{
};

TComponentChooserModel::TComponentChooserModel(QObject* parent)
    : QAbstractListModel(parent), m_Tree(std::make_unique<TTree>())
{
}

// Defaulted here, where TTree is a complete type, so the unique_ptr can delete it.
TComponentChooserModel::~TComponentChooserModel() = default;

int TComponentChooserModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_Tree->size());
}

const TComponentChooserModel::TEntry& TComponentChooserModel::Entry(int row) const
{
    // Callers check that Row lies in [0, rowCount()) before calling.
    return *m_Tree->find_by_order(std::size_t(row));
}

std::vector<TComponentChooserModel::TEntry> TComponentChooserModel::Entries() const
{
    // A copy of all entries in sorted order, the same order as the rows.
    return {m_Tree->begin(), m_Tree->end()};
}

QVariant TComponentChooserModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TEntry& entry = Entry(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return entry.Name;
    if (role == Qt::UserRole)
        return entry.ID;
    return {};
}

// m_NameOf maps each ID to its current name, because the tree's key is the whole entry and cannot
// be found by ID alone.
int TComponentChooserModel::Insert(const QString& id, const QString& name)
{
    // One entry per component, whoever announces it twice.
    if (m_NameOf.contains(id))
        return Rename(id, name);
    TEntry entry{id, name};
    // Taken before inserting, the count of smaller entries is the new row. For example, with A and
    // C held, inserting B gives 1.
    const int row = int(m_Tree->order_of_key(entry));
    m_NameOf.insert(id, name);
    beginInsertRows({}, row, row);
    m_Tree->insert(std::move(entry));
    endInsertRows();
    return row;
}

// Rebuilds the full key from the stored name; returns -1 for an unknown ID.
int TComponentChooserModel::RowOf(const QString& id) const
{
    const auto name = m_NameOf.constFind(id);
    if (name == m_NameOf.cend())
        return -1;
    const TEntry key{id, *name};
    return m_Tree->find(key) != m_Tree->end() ? int(m_Tree->order_of_key(key)) : -1;
}

int TComponentChooserModel::Rename(const QString& id, const QString& name)
{
    return Replace(id, {id, name});
}

// If NewID is free, the entry keeps its name under the new ID. If NewID is held already, the old
// entry is dropped, and the row of the existing one is returned.
int TComponentChooserModel::ChangeID(const QString& oldID, const QString& newID)
{
    if (oldID == newID || !m_NameOf.contains(newID))
        return Replace(oldID, {newID, m_NameOf.value(oldID)});
    Remove(oldID);
    return RowOf(newID);
}

int TComponentChooserModel::Replace(const QString& id, TEntry replacement)
{
    const int row = RowOf(id);
    if (row < 0)
        return -1;
    const TEntry old{id, m_NameOf.value(id)};
    // The place among the others, counted without the entry itself.
    const int place = int(m_Tree->order_of_key(replacement)) - (Less(old, replacement) ? 1 : 0);
    m_NameOf.remove(id);
    m_NameOf.insert(replacement.ID, replacement.Name);
    // The sorted place is unchanged, so the row is only redrawn and nothing moves.
    if (place == row) {
        m_Tree->erase(old);
        m_Tree->insert(std::move(replacement));
        emit dataChanged(index(row), index(row));
        return row;
    }
    // A move keeps the combo box's current entry on the moved one.
    beginMoveRows({}, row, row, {}, place < row ? place : place + 1);
    m_Tree->erase(old);
    m_Tree->insert(std::move(replacement));
    endMoveRows();
    return place;
}

void TComponentChooserModel::Remove(const QString& id)
{
    const int row = RowOf(id);
    if (row < 0)
        return;
    // take drops the ID from m_NameOf and yields the name needed to build the tree key.
    const TEntry key{id, m_NameOf.take(id)};
    beginRemoveRows({}, row, row);
    m_Tree->erase(key);
    endRemoveRows();
}

// Replaces everything: both the tree and the name map are emptied first, so they stay in step.
void TComponentChooserModel::Reset(const std::vector<TEntry>& entries)
{
    beginResetModel();
    m_Tree->clear();
    m_NameOf.clear();
    m_NameOf.reserve(qsizetype(entries.size()));
    Put(entries);
    endResetModel();
}

// Adds to the held entries with one reset of the list instead of one row insert per entry.
void TComponentChooserModel::InsertAll(const std::vector<TEntry>& entries)
{
    beginResetModel();
    Put(entries);
    endResetModel();
}

void TComponentChooserModel::Put(const std::vector<TEntry>& entries)
{
    for (const TEntry& entry : entries) {
        // An ID listed twice, or held already, keeps its last name.
        if (const auto name = m_NameOf.constFind(entry.ID); name != m_NameOf.cend())
            m_Tree->erase(TEntry{entry.ID, *name});
        m_NameOf.insert(entry.ID, entry.Name);
        m_Tree->insert(entry);
    }
}

// ---------------------------------------------------------------------------------------------
// The chooser

const QString TComponentChooser::PageID = QStringLiteral("0");

// The model is parented to the chooser, which owns it.
TComponentChooser::TComponentChooser(QWidget* parent) : QComboBox(parent), m_Model(new TComponentChooserModel(this))
{
    setObjectName(QStringLiteral("CBComponentList"));
    setModel(m_Model);
    setItemDelegate(new TComponentChooserDelegate(*this));
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    // Only the user's picks act; the code's own changes of the current entry never do.
    connect(this, &QComboBox::activated, this, &TComponentChooser::Activated);
}

// The text of the pseudo-entry, whose ID is empty, shown when several components are selected.
QString TComponentChooser::MultipleText()
{
    return tr("Multiple Components");
}

void TComponentChooser::AddEntry(const QString& id, const QString& name)
{
    m_Model->Insert(id, name);
}

void TComponentChooser::AddEntries(const std::vector<TComponentChooserModel::TEntry>& entries)
{
    // One entry is inserted as a row; more in one reset of the list, after which the entry that
    // was shown is shown again.
    if (entries.size() <= 1) {
        for (const auto& entry : entries)
            AddEntry(entry.ID, entry.Name);
        return;
    }
    // A reset forgets the current index, so the shown entry's ID is kept to find its new row
    // afterwards.
    const int row = currentIndex();
    const bool shown = row >= 0 && row < m_Model->rowCount();
    const QString shownID = shown ? m_Model->Entry(row).ID : QString();
    m_Model->InsertAll(entries);
    setCurrentIndex(shown ? m_Model->RowOf(shownID) : -1);
}

void TComponentChooser::RenameEntry(const QString& id, const QString& name)
{
    m_Model->Rename(id, name);
}

void TComponentChooser::ChangeEntryID(const QString& oldID, const QString& newID)
{
    m_Model->ChangeID(oldID, newID);
}

void TComponentChooser::RemoveEntry(const QString& id)
{
    m_Model->Remove(id);
}

// The pseudo-entry is removed before the lookup, so the row found is valid after that removal.
void TComponentChooser::SelectEntry(const QString& id)
{
    RemoveMultiple();
    setCurrentIndex(m_Model->RowOf(id));
}

void TComponentChooser::SelectMultiple()
{
    // The pseudo-entry is inserted only if it is absent, so it never appears twice.
    int row = m_Model->RowOf(QString());
    if (row < 0)
        row = m_Model->Insert(QString(), MultipleText());
    setCurrentIndex(row);
}

void TComponentChooser::RemoveMultiple()
{
    m_Model->Remove(QString());
}

// Empty when nothing is shown or when the pseudo-entry is shown.
QString TComponentChooser::SelectedID() const
{
    const int row = currentIndex();
    return row >= 0 && row < m_Model->rowCount() ? m_Model->Entry(row).ID : QString();
}

QStringList TComponentChooser::Texts() const
{
    QStringList texts;
    for (const auto& entry : m_Model->Entries())
        texts << entry.Name;
    return texts;
}

void TComponentChooser::showPopup()
{
    // The pseudo-entry cannot be picked.
    RemoveMultiple();
    // Cleared here, so that PopupClosed can tell whether this popup led to a pick.
    m_ChooserChanged = false;
    m_PopupOpen = true;
    QComboBox::showPopup();
}

void TComponentChooser::hidePopup()
{
    QComboBox::hidePopup();
    // hidePopup can be called when no popup of ours was open; the follow-up runs only for one that
    // was.
    if (!m_PopupOpen)
        return;
    m_PopupOpen = false;
    // The pick, when there is one, is reported after the list has closed: decide afterwards.
    QTimer::singleShot(0, this, &TComponentChooser::PopupClosed);
}

void TComponentChooser::PopupClosed()
{
    // With no pick made while several components are selected, the pseudo-entry removed when the
    // popup opened is put back. The check only runs if the SeveralSelected callback is set.
    if (!m_ChooserChanged && SeveralSelected && SeveralSelected())
        SelectMultiple();
    m_ChooserChanged = false;
}

void TComponentChooser::Activated(int row)
{
    if (row < 0 || row >= m_Model->rowCount())
        return;
    const QString id = m_Model->Entry(row).ID;
    // The pseudo-entry is never reported as a pick.
    if (id.isEmpty())
        return;
    // Marks the pick, so PopupClosed leaves the shown entry as it is.
    m_ChooserChanged = true;
    if (OnPick)
        OnPick(id);
}

// Shared by the combo box's face and the delegate, so the closed box and the open list look the
// same.
void TComponentChooser::PaintEntry(QPainter& painter, const QRect& rect, int row, bool selected) const
{
    painter.save();
    const QColor fill = selected ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base);
    painter.fillRect(rect, fill);
    // An out-of-range row, such as currentIndex() -1, gets only the background.
    if (row < 0 || row >= m_Model->rowCount()) {
        painter.restore();
        return;
    }
    const TComponentChooserModel::TEntry& entry = m_Model->Entry(row);
    QColor square = fill;
    QColor text = selected ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::Text);
    QFont font = this->font();
    // The pseudo-entry has a fixed square colour and italic, dimmed text. The page's ID gets no
    // kind colour.
    if (entry.ID.isEmpty()) {
        square = QColor(166, 202, 247);
        font.setItalic(true);
        text = palette().color(QPalette::Dark);
    } else if (entry.ID != PageID && KindColorOf) {
        // The kind is read when painted: the entry keeps only the ID.
        const QColor kind = KindColorOf(entry.ID);
        if (kind.isValid())
            square = kind;
    }
    painter.setPen(palette().color(QPalette::Highlight));
    painter.setBrush(square);
    // A 6 by 6 square, 6 px in from the top-left. The text starts 18 px in, and sizeHint adds the
    // same 18 px.
    painter.drawRect(QRect(rect.left() + 6, rect.top() + 6, 6, 6));
    painter.setBrush(Qt::NoBrush);
    painter.setFont(font);
    painter.setPen(text);
    const QRect textRect = rect.adjusted(18, 0, 0, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetrics(font).elidedText(entry.Name, Qt::ElideRight, textRect.width()));
    painter.restore();
}

void TComponentChooser::paintEvent(QPaintEvent* /*event*/)
{
    // The frame and the arrow are the style's; the shown entry is painted as in the list.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are cleared, so the style draws only the frame and the arrow.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect edit = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    PaintEntry(painter, edit, currentIndex(), false);
}

void TComponentChooserDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    m_Chooser.PaintEntry(*painter, option.rect, index.row(), option.state.testFlag(QStyle::State_Selected));
}

QSize TComponentChooserDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The width adds room for the square; the height is the fixed EntryHeight.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width() + 18, EntryHeight);
}

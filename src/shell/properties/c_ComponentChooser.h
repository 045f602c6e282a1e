#pragma once

// The property editor's component chooser: a drop-down of every component of the page by name,
// with a coloured square per kind.

#include <QAbstractListModel>
#include <QColor>
#include <QComboBox>
#include <QHash>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <vector>

// The entries of the chooser, kept sorted by name ignoring case (then exactly, then by ID) in an
// order-statistics tree, so that adding, finding and moving an entry take logarithmic time also
// on pages of tens of thousands of components. Each holds a component ID and the name it showed
// last; an empty ID is the "Multiple Components" entry.
class TComponentChooserModel : public QAbstractListModel
{
    Q_OBJECT

public:
    struct TEntry
    {
        QString ID;
        QString Name;
    };

    explicit TComponentChooserModel(QObject* parent = nullptr);
    ~TComponentChooserModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Inserts at the entry's sorted place; returns the row. An ID already held is renamed.
    int Insert(const QString& id, const QString& name);
    // -1 when no entry holds the ID.
    int RowOf(const QString& id) const;
    // Moves the entry to the new name's sorted place; returns its row, -1 when there is none.
    int Rename(const QString& id, const QString& name);
    // The entry of OldID takes NewID, keeping its name (one entry per ID: an entry already holding
    // NewID stays, and the other goes); returns its row, -1 when there is none.
    int ChangeID(const QString& oldID, const QString& newID);
    void Remove(const QString& id);
    // All entries at once.
    void Reset(const std::vector<TEntry>& entries);
    // Several entries at once, each at its sorted place (an ID already held is renamed), in one
    // reset of the list.
    void InsertAll(const std::vector<TEntry>& entries);
    const TEntry& Entry(int row) const;
    // The entries in their order.
    std::vector<TEntry> Entries() const;

    static bool Less(const TEntry& a, const TEntry& b);

private:
    void Put(const std::vector<TEntry>& entries);
    // The entry of ID becomes Replacement, moved to its sorted place.
    int Replace(const QString& id, TEntry replacement);

    struct TTree;
    std::unique_ptr<TTree> m_Tree;
    // The name each entry holds, by ID: the key of its place.
    QHash<QString, QString> m_NameOf;
};

// The chooser (CBComponentList). Shows the entry of what the property editor shows; only a pick by
// the user (activated) acts, through OnPick with the entry's ID ("0" is the page). While several
// components are selected the italic "Multiple Components" entry is shown; the open list never
// offers it, and closing the list without a pick puts it back.
class TComponentChooser : public QComboBox
{
    Q_OBJECT

public:
    // The ID of the page's entry.
    static const QString PageID;

    explicit TComponentChooser(QWidget* parent = nullptr);

    // The text of the entry for several selected components.
    static QString MultipleText();

    TComponentChooserModel& Entries() const { return *m_Model; }

    // Adds an entry at its sorted place; the selected entry stays the selected one.
    void AddEntry(const QString& id, const QString& name);
    // Several entries at once, as AddEntry adds each.
    void AddEntries(const std::vector<TComponentChooserModel::TEntry>& entries);
    // The entry takes the name and moves to its place; the selected entry stays the selected one.
    void RenameEntry(const QString& id, const QString& name);
    // The entry of OldID takes NewID; the selected entry stays the selected one.
    void ChangeEntryID(const QString& oldID, const QString& newID);
    void RemoveEntry(const QString& id);
    // The selected entry becomes the one of that ID ("Multiple Components" taken out when shown).
    void SelectEntry(const QString& id);
    // Adds "Multiple Components" when missing and selects it.
    void SelectMultiple();
    void RemoveMultiple();
    bool HasMultiple() const { return m_Model->RowOf(QString()) >= 0; }
    // The ID of the selected entry; empty for "Multiple Components" or none.
    QString SelectedID() const;
    // The entries' texts in their order (tests and the screenshot).
    QStringList Texts() const;

    void showPopup() override;
    void hidePopup() override;

    // A pick by the user; the ID of the picked entry.
    std::function<void(const QString& id)> OnPick;
    // Whether several components are selected: closing the list without a pick then shows
    // "Multiple Components" again.
    std::function<bool()> SeveralSelected;
    // The colour of the square of the component of that ID; invalid when it has none.
    std::function<QColor(const QString& id)> KindColorOf;

    // Paints one entry into Rect, as in the list and in the closed box.
    void PaintEntry(QPainter& painter, const QRect& rect, int row, bool selected) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Activated(int row);
    void PopupClosed();

    TComponentChooserModel* m_Model;
    // Set when the user picked an entry during the current drop-down.
    bool m_ChooserChanged = false;
    bool m_PopupOpen = false;
};

// Paints the chooser's entries through TComponentChooser::PaintEntry, 16 pixels high.
class TComponentChooserDelegate : public QStyledItemDelegate
{
public:
    explicit TComponentChooserDelegate(TComponentChooser& chooser) : QStyledItemDelegate(&chooser), m_Chooser(chooser) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TComponentChooser& m_Chooser;
};

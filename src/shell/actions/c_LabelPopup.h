#pragma once

// Labels that show the current choice and pop up a menu of all choices when clicked; the action
// editor's title line is made of them.

#include <QAction>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QMenu;

// A menu item that can show itself in a font of its own (SetCustomFont).
class TFontMenuItem : public QAction
{
    Q_OBJECT

public:
    TFontMenuItem(const QString& caption, QObject* parent);

    const QFont& Font() const { return m_Font; }
    void SetFont(const QFont& value);
    void SetCustomFont(bool value);

private:
    QFont m_Font;
    bool m_CustomFont = false;
};

// A menu item carrying a component, by its ID.
class TObjectMenuItem : public TFontMenuItem
{
    Q_OBJECT

public:
    TObjectMenuItem(const QString& caption, const QString& objectID, QObject* parent);
    const QString& ObjectID() const { return m_ObjectID; }

private:
    QString m_ObjectID;
};

// The label with its menu. Owns the items (in menu order) and the menu; the menu is filled from
// the items when it opens, so a list of thousands is built once.
class TLabelPopup : public QWidget
{
    Q_OBJECT

public:
    explicit TLabelPopup(QWidget* parent = nullptr);
    ~TLabelPopup() override;

    // Fired when the user picks an item, before anything changes; Cancel true keeps everything.
    std::function<void(TFontMenuItem* item, bool& cancel)> OnBeforeItemChanged;
    // Fired after every change of the current item, from the user or from code.
    std::function<void(TFontMenuItem* item)> OnItemChanged;

    // A new item; with AutoOrder before the first item whose lower-cased caption compares greater
    // (ordinal) than its own, so equal captions keep their insertion order; otherwise appended.
    TFontMenuItem* AddItem(const QString& caption);
    // A new item at Index, without sorting.
    TFontMenuItem* InsertItem(int index, const QString& caption);
    // Removes every item; ItemIndex keeps its value.
    void Clear();
    // The first item whose caption equals Caption exactly, or -1.
    int IndexOfCaption(const QString& caption) const;
    int Count() const { return int(m_Items.size()); }
    TFontMenuItem* Item(int index) const { return m_Items.at(std::size_t(index)); }

    // The user's pick of the item at Index, as the menu's trigger runs it: OnBeforeItemChanged may
    // cancel, then the item becomes current and OnItemChanged fires.
    void Pick(int index);
    // Opens the menu at the label's bottom-left corner.
    void Popup();
    // The menu, filled with the items.
    QMenu& Menu();

    void SetAutoOrder(bool value) { m_AutoOrder = value; }
    const QString& Caption() const { return m_Caption; }
    void SetCaption(const QString& value);
    int ItemIndex() const { return m_ItemIndex; }
    // Below 0: -1, caption kept. At or past the count: the last item. Fires OnItemChanged, never
    // OnBeforeItemChanged.
    void SetItemIndex(int value);
    void SetCurrentItemFont(const QFont& value) { m_CurrentItemFont = value; }
    void SetCustomCurrentItemDisplay(bool value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Inserts a made item sorted (or appended) as AddItem describes.
    TFontMenuItem* PlaceItem(std::unique_ptr<TFontMenuItem> item, bool sorted);

private:
    TFontMenuItem* InsertAt(int index, std::unique_ptr<TFontMenuItem> item);
    void PrepareItem(TFontMenuItem& item);
    void RefreshItemFonts();
    bool ValidIndex(int index) const { return index >= 0 && index < Count(); }

    std::vector<TFontMenuItem*> m_Items;
    // The lower-cased captions, in step with the items, for the sorted insertion.
    std::vector<QString> m_LowerCaptions;
    // True while every item went in sorted: the insertion point is then found by bisection.
    bool m_Sorted = true;
    std::unique_ptr<QMenu> m_Menu;
    bool m_MenuDirty = true;
    bool m_AutoOrder = true;
    QString m_Caption;
    int m_ItemIndex = -1;
    QFont m_ItemFont;
    QFont m_CurrentItemFont;
    bool m_CustomCurrentItemDisplay = false;
};

// A label popup of plain choices (events, values).
class TActionsPopup : public TLabelPopup
{
    Q_OBJECT

public:
    using TLabelPopup::TLabelPopup;
};

// A label popup whose items carry components.
class TObjectPopup : public TLabelPopup
{
    Q_OBJECT

public:
    using TLabelPopup::TLabelPopup;

    // Like AddItem, always sorted whatever AutoOrder says.
    TObjectMenuItem* AddObjectItem(const QString& caption, const QString& objectID);
    // The first item carrying that component, or -1.
    int IndexOfObject(const QString& objectID) const;
};

#pragma once

// The inspector grid: rows of caption and value text with sub-rows, edited in place through each
// row kind's cell editor, and the row kinds that the property editor builds on.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <vector>

class TPropertiesView;
class TTextualItemDisplay;

// One row of the grid (owned by the grid): caption with its own colour, tag string, value text,
// read-only flag and sub-rows. The value is set and read as text; a set from code notifies nothing.
// Kinds override the cell editor and the value's painting.
class TCustomPropertyItem : public QTreeWidgetItem
{
public:
    explicit TCustomPropertyItem(const QString& caption = {});
    ~TCustomPropertyItem() override;

    TPropertiesView* View() const;

    QString Caption() const { return text(0); }
    void SetCaption(const QString& value) { setText(0, value); }
    // Invalid: the view's text colour.
    const QColor& CaptionColor() const { return m_CaptionColor; }
    void SetCaptionColor(const QColor& value);
    const QString& TagString() const { return m_TagString; }
    void SetTagString(const QString& value) { m_TagString = value; }
    const QString& Value() const { return m_Value; }
    // From code: nothing is notified.
    void SetValue(const QString& value);
    // Counts the sets of the value, so that a commit sees whether its handler set one.
    quint64 ValueSets() const { return m_ValueSets; }
    bool ReadOnly() const { return m_ReadOnly; }
    void SetReadOnly(bool value) { m_ReadOnly = value; }
    // The font of the value; the view's font when not set.
    const QFont* ValueFont() const { return m_ValueFont.get(); }
    void SetValueFont(const QFont& font);
    QColor ValueColor() const { return m_ValueColor; }
    void SetValueColor(const QColor& value) { m_ValueColor = value; }

    int SubItemCount() const { return childCount(); }
    TCustomPropertyItem* SubItem(int index) const;
    // Appends a sub-row and returns it.
    template <typename T>
    T* AddSubItem(std::unique_ptr<T> row)
    {
        T* raw = row.release();
        addChild(raw);
        return raw;
    }

    // The text painted in the value column.
    virtual QString DisplayText() const { return m_Value; }
    // Whether a cell editor opens for the row (read-only rows and one-click rows have none).
    virtual bool HasEditor() const { return !m_ReadOnly; }
    virtual QWidget* CreateEditor(QWidget* parent);
    virtual void SetEditorData(QWidget* editor) const;
    virtual QString EditorText(QWidget* editor) const;
    // A press in the value cell of a row without an editor; true when the row acted on it.
    virtual bool ValuePressed(const QPoint& /*position*/, const QRect& /*cell*/) { return false; }
    // How the value is painted.
    virtual const TTextualItemDisplay& Display() const;
    // The width of a value cell that shows the row's fixed texts whole, and its buttons two on a
    // line at most; 0 for a row whose text may be cut at the cell's end.
    virtual int ValueNeeds(const QWidget& view) const;
    // The lines the value takes in a value cell of that width.
    virtual int ValueLines(int /*cellWidth*/) const { return 1; }
    // Called after every change of the value (from code or from an edit).
    virtual void ValueChanged() {}

private:
    QColor m_CaptionColor;
    QString m_TagString;
    QString m_Value;
    quint64 m_ValueSets = 0;
    bool m_ReadOnly = false;
    std::unique_ptr<QFont> m_ValueFont;
    QColor m_ValueColor;
};

// Free text in a line editor.
class TTextualItem : public TCustomPropertyItem
{
public:
    using TCustomPropertyItem::TCustomPropertyItem;
};

// An integer in a line editor with up and down buttons. The editor takes any text, so that whoever
// checks the value words its own messages. Max of 0 or below sets no upper bound.
class TSpinItem : public TCustomPropertyItem
{
public:
    using TCustomPropertyItem::TCustomPropertyItem;

    int Max() const { return m_Max; }
    int Min() const { return m_Min; }
    void SetMax(int value) { m_Max = value; }
    void SetMin(int value) { m_Min = value; }

    QWidget* CreateEditor(QWidget* parent) override;
    void SetEditorData(QWidget* editor) const override;
    QString EditorText(QWidget* editor) const override;

private:
    int m_Max = 0;
    int m_Min = 0;
};

enum TComboBoxStyle { cbDropDown, cbDropDownList };

// A list of values, fixed (cbDropDownList) or with free text (cbDropDown); a choice commits.
class TComboBoxItem : public TCustomPropertyItem
{
public:
    using TCustomPropertyItem::TCustomPropertyItem;

    const QStringList& Lines() const { return m_Lines; }
    virtual void SetLines(const QStringList& value) { m_Lines = value; }
    TComboBoxStyle Style() const { return m_Style; }
    virtual void SetStyle(TComboBoxStyle value) { m_Style = value; }
    // Pictures of the values by index (not owned); nullptr for none.
    const std::vector<QPixmap>* Images() const { return m_Images; }
    void SetImages(const std::vector<QPixmap>* value) { m_Images = value; }
    bool ShowPreview() const { return m_ShowPreview; }
    void SetShowPreview(bool value) { m_ShowPreview = value; }

    QWidget* CreateEditor(QWidget* parent) override;
    void SetEditorData(QWidget* editor) const override;
    QString EditorText(QWidget* editor) const override;

private:
    QStringList m_Lines;
    TComboBoxStyle m_Style = cbDropDown;
    const std::vector<QPixmap>* m_Images = nullptr;
    bool m_ShowPreview = false;
};

enum TCheckBoxTextKind { tkTrueFalse, tkYesNo, tkCustom };

// A check box; one click writes the other state's text as an edit.
class TCheckBoxItem : public TCustomPropertyItem
{
public:
    using TCustomPropertyItem::TCustomPropertyItem;

    bool Checked() const { return m_Checked; }
    void SetTextKind(TCheckBoxTextKind value);
    const QString& FalseText() const { return m_FalseText; }
    const QString& TrueText() const { return m_TrueText; }
    void SetFalseText(const QString& value);
    void SetTrueText(const QString& value);
    // The text of a state for the row's text kind.
    QString StateText(bool checked) const;

    bool HasEditor() const override { return false; }
    bool ValuePressed(const QPoint& position, const QRect& cell) override;
    const TTextualItemDisplay& Display() const override;
    void ValueChanged() override;

protected:
    // Whether the value text stands for the checked state; here ignoring case.
    virtual bool IsTrueText(const QString& text) const;

private:
    bool m_Checked = false;
    TCheckBoxTextKind m_TextKind = tkTrueFalse;
    QString m_FalseText = QStringLiteral("False");
    QString m_TrueText = QStringLiteral("True");
};

// One button of a tool-bar row: its caption, the text it stands for in the value, its picture.
struct TToolbarButton
{
    QString Caption;
    QString ValueText;
    QPixmap Picture;
    bool Down = false;
};

enum TToolbarAlignment { baLeftJustify, baRightJustify };

// Buttons in the value cell; one click acts without entering edit mode. Grouped buttons are one of
// several (the value is the pressed button's text); others toggle when AllowAllUp (the value is the
// texts of the pressed buttons joined by commas, as a set reads) or merely push.
class TToolbarItem : public TCustomPropertyItem
{
public:
    using TCustomPropertyItem::TCustomPropertyItem;

    // ValueText empty: the caption.
    void AddButton(const QString& caption, const QPixmap& picture = {}, const QString& valueText = {});
    const std::vector<TToolbarButton>& Buttons() const { return m_Buttons; }
    void SetGrouped(bool value) { m_Grouped = value; }
    void SetAllowAllUp(bool value) { m_AllowAllUp = value; }
    bool ShowText() const { return m_ShowText; }
    void SetShowText(bool value) { m_ShowText = value; }
    TToolbarAlignment Alignment() const { return m_Alignment; }
    void SetAlignment(TToolbarAlignment value) { m_Alignment = value; }

    // The buttons' places in a value cell of that rectangle: every button as wide as the widest
    // needs, as many on a line as the cell holds, the others on further lines; squeezed only in a
    // cell narrower than one button.
    std::vector<QRect> ButtonRects(const QRect& cell) const;
    // What a click on the button does: the new states, the value text, then the view's
    // OnToolbarClick.
    void ClickButton(int index);

    bool HasEditor() const override { return false; }
    bool ValuePressed(const QPoint& position, const QRect& cell) override;
    const TTextualItemDisplay& Display() const override;
    void ValueChanged() override;
    QString DisplayText() const override { return {}; }
    int ValueNeeds(const QWidget& view) const override;
    int ValueLines(int cellWidth) const override;

private:
    QString StateText() const;
    // The width of the widest button with its picture and its text.
    int ButtonWidth(const QFontMetrics& metrics) const;
    int ButtonWidth() const;
    // How many buttons a line of a value cell of that width holds (at least one).
    int ButtonsPerLine(int cellWidth) const;

    std::vector<TToolbarButton> m_Buttons;
    bool m_Grouped = false;
    bool m_AllowAllUp = false;
    bool m_ShowText = true;
    TToolbarAlignment m_Alignment = baLeftJustify;
};

// A colour as "#RRGGBB": the web colours to choose from, a preview and the colour dialog.
class TColorItem : public TCustomPropertyItem
{
public:
    using TCustomPropertyItem::TCustomPropertyItem;

    bool ShowPreview() const { return m_ShowPreview; }
    void SetShowPreview(bool value) { m_ShowPreview = value; }

    QWidget* CreateEditor(QWidget* parent) override;
    void SetEditorData(QWidget* editor) const override;
    QString EditorText(QWidget* editor) const override;
    const TTextualItemDisplay& Display() const override;
    int ValueNeeds(const QWidget& view) const override;

    // The sixteen web colour keywords' values, "#RRGGBB".
    static const QStringList& WebColors();

private:
    bool m_ShowPreview = true;
};

// A font family of the system's font list, the value shown in its own font.
class TFontNameItem : public TComboBoxItem
{
public:
    explicit TFontNameItem(const QString& caption = {});
    const TTextualItemDisplay& Display() const override;
    QWidget* CreateEditor(QWidget* parent) override;
};

// A row whose button runs something (the view's OnExecute); empty, it shows EmptyValue.
class TExecuteItem : public TCustomPropertyItem
{
public:
    using TCustomPropertyItem::TCustomPropertyItem;

    const QPixmap& Glyph() const { return m_Glyph; }
    void SetGlyph(const QPixmap& value) { m_Glyph = value; }
    void SetEmptyValue(const QString& value) { m_EmptyValue = value; }
    // Whether the cell editor's text is read-only (list only).
    void SetListOnly(bool value) { m_ListOnly = value; }

    QString DisplayText() const override { return Value().isEmpty() ? m_EmptyValue : Value(); }
    QWidget* CreateEditor(QWidget* parent) override;
    void SetEditorData(QWidget* editor) const override;
    QString EditorText(QWidget* editor) const override;
    const TTextualItemDisplay& Display() const override;
    // The placeholder whole beside the button.
    int ValueNeeds(const QWidget& view) const override;

private:
    QPixmap m_Glyph;
    QString m_EmptyValue;
    bool m_ListOnly = false;
};

// Creates each row's cell editor and paints caption and value cells.
class TPropertyItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TPropertyItemDelegate(TPropertiesView& view);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    TPropertiesView& m_View;
};

// The inspector grid on a tree: the caption column as wide as the splitter position (dragged with
// the mouse), the value column edited in place; a row is as many lines high as its value takes.
// Enter does not move to the next row.
class TPropertiesView : public QTreeWidget
{
    Q_OBJECT

public:
    // Before an edited value is kept; Accept false keeps the old value. Handlers run inside Qt's
    // event handling and must not throw.
    using TOnEdit = std::function<void(TCustomPropertyItem& row, const QString& value, bool& accept)>;
    using TOnExecute = std::function<void(TCustomPropertyItem& row)>;
    using TOnToolbarClick = std::function<void(TCustomPropertyItem& row, int buttonIndex)>;

    static constexpr int DefaultSplitterPosition = 90;
    static constexpr int RowHeight = 20;

    explicit TPropertiesView(QWidget* parent = nullptr);
    ~TPropertiesView() override;

    int SplitterPosition() const { return m_SplitterPosition; }
    void SetSplitterPosition(int value);

    // Appends a top-level row and returns it.
    template <typename T>
    T* AddItem(std::unique_ptr<T> row)
    {
        T* raw = row.release();
        addTopLevelItem(raw);
        return raw;
    }
    int ItemCount() const { return topLevelItemCount(); }
    TCustomPropertyItem* Item(int index) const;
    // Frees every row.
    void Clear();
    TCustomPropertyItem* SelectedItem() const;
    void SetSelectedItem(TCustomPropertyItem* row);
    // The first row, depth first through the sub-rows, whose tag string is Tag.
    TCustomPropertyItem* FindItemByTag(const QString& tag) const;
    // Category rows stay expanded.
    void ExpandAll() { expandAll(); }
    // The name column's width that shows the name of a row at that depth (0: a top-level row)
    // whole; category rows' names are bold.
    int CaptionNeeds(const QString& caption, int depth, bool category) const;
    // What the grid needs beside its two columns: its frame and a vertical scroll bar.
    int FrameNeeds() const;
    // The name cell and the value cell of a row in viewport coordinates.
    QRect CaptionRect(const TCustomPropertyItem& row) const;
    QRect ValueRect(const TCustomPropertyItem& row) const;
    // The row's open cell editor, or nullptr.
    QWidget* OpenEditor(const TCustomPropertyItem& row) const;

    // An edit of the row to Value (from a cell editor or a one-click row): OnEdit, then the kept
    // value. A commit that arrives while one runs (a message box taking the focus) is ignored, and
    // the open editor shows the kept value afterwards, so one edit commits once.
    void CommitEdit(TCustomPropertyItem& row, const QString& value, QWidget* editor);
    // A cell editor asks to commit its text now (a choice in a list, Enter in a compound editor).
    void CommitFromEditor(QWidget* editor);
    void Execute(TCustomPropertyItem& row);
    void ToolbarClick(TCustomPropertyItem& row, int buttonIndex);

    TOnEdit OnEdit;
    TOnExecute OnExecute;
    TOnToolbarClick OnToolbarClick;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyColumnWidths();
    bool NearSplitter(int x) const;

    int m_SplitterPosition = DefaultSplitterPosition;
    bool m_DraggingSplitter = false;
    // The value column's width the rows' heights were laid out for.
    int m_LaidOutValueWidth = -1;
    bool m_Committing = false;
    // Counts Clear calls, so that a commit notices that its row was freed meanwhile.
    quint64 m_Generation = 0;
};

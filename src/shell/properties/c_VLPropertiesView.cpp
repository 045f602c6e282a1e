// The inspector grid: rows of caption and value with sub-rows, edited in place, and its row kinds.

#include "c_VLPropertiesView.h"

#include "c_VLCellEditors.h"
#include "c_VLPropertyItemDisplay.h"
#include "VEScopeGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

// Shared display for rows whose kind has no look of its own; built on first use and returned by
// the base Display().
const TTextualItemDisplay& TextualDisplay()
{
    static const TTextualItemDisplay display;
    return display;
}

// A check box and the value's text.
class TCheckBoxItemDisplay : public TTextualItemDisplay
{
public:
    // Side of the check indicator in pixels; the text starts BoxSize + 4 to the right of the
    // cell's left edge.
    static constexpr int BoxSize = 13;

    void Paint(const TCustomPropertyItem& row, QPainter& painter, const QRect& rect,
               const QStyleOptionViewItem& option) const override
    {
        // This display is only returned from TCheckBoxItem::Display, so the cast matches the row's
        // kind.
        const auto& check = static_cast<const TCheckBoxItem&>(row);
        QStyleOptionButton box;
        // The box sits 3 px in from the left and is centred vertically: in a 16 px high cell it
        // starts (16 - 13) / 2 = 1 px below the top.
        box.rect = QRect(rect.left() + 3, rect.top() + (rect.height() - BoxSize) / 2, BoxSize, BoxSize);
        box.state = QStyle::State_Enabled | (check.Checked() ? QStyle::State_On : QStyle::State_Off);
        const QWidget* widget = option.widget;
        // Without a widget in the option, the application's style draws the box.
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, widget);
        // The plain display paints the text in the rest of the cell, after the box and a 4 px gap.
        TTextualItemDisplay::Paint(row, painter, rect.adjusted(BoxSize + 4, 0, 0, 0), option);
    }
};

// The tool-bar row's buttons, pressed ones sunken.
class TToolbarItemDisplay : public TTextualItemDisplay
{
public:
    void Paint(const TCustomPropertyItem& row, QPainter& painter, const QRect& rect,
               const QStyleOptionViewItem& option) const override
    {
        const auto& bar = static_cast<const TToolbarItem&>(row);
        // One rectangle per button, in button order, from the same layout that ValuePressed
        // hit-tests, so what is painted and what a click hits agree.
        const std::vector<QRect> rects = bar.ButtonRects(rect);
        painter.save();
        painter.setFont(option.font);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const TToolbarButton& button = bar.Buttons()[i];
            // Each frame is drawn one pixel inside its slot at the top and right and two at the
            // bottom.
            const QRect r = rects[i].adjusted(0, 1, -1, -2);
            // Pressed and released buttons get different frame and fill colours; released ones
            // fill with the palette's button colour.
            painter.setPen(button.Down ? QColor(0x31, 0x6A, 0xC5) : QColor(0xB0, 0xB8, 0xC4));
            painter.setBrush(button.Down ? QColor(0xC1, 0xD2, 0xEE) : option.palette.color(QPalette::Button));
            painter.drawRect(r);
            // Content starts 3 px inside the frame; a picture, centred vertically, moves the
            // caption right by its width plus 3, the same amounts ButtonWidth counts.
            int x = r.left() + 3;
            if (!button.Picture.isNull()) {
                painter.drawPixmap(x, r.top() + (r.height() - button.Picture.height()) / 2, button.Picture);
                x += button.Picture.width() + 3;
            }
            // Captions only when the row shows text; ButtonWidth leaves room for them under the
            // same condition.
            if (bar.ShowText()) {
                painter.setPen(option.palette.color(QPalette::ButtonText));
                painter.drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                                 button.Caption);
            }
        }
        // Restores the font, pen and brush so the delegate's grid lines drawn after this call use
        // its own settings.
        painter.restore();
    }
};

// A colour swatch before the text.
class TColorItemDisplay : public TTextualItemDisplay
{
public:
    void Paint(const TCustomPropertyItem& row, QPainter& painter, const QRect& rect,
               const QStyleOptionViewItem& option) const override
    {
        const auto& color = static_cast<const TColorItem&>(row);
        int offset = 0;
        // The value is read as a colour name; text QColor cannot read gives an invalid colour and
        // no swatch.
        const QColor value(row.Value());
        if (color.ShowPreview() && value.isValid()) {
            // A 12 px square 3 px from the left, centred vertically; the text then moves 16 px
            // right: 3 margin, 12 swatch and 1 px gap.
            const QRect swatch(rect.left() + 3, rect.top() + (rect.height() - 12) / 2, 12, 12);
            painter.fillRect(swatch, value);
            painter.setPen(Qt::black);
            painter.drawRect(swatch.adjusted(0, 0, -1, -1));
            offset = 16;
        }
        TTextualItemDisplay::Paint(row, painter, rect.adjusted(offset, 0, 0, 0), option);
    }
};

// The family's name in its own face.
class TFontNameItemDisplay : public TTextualItemDisplay
{
public:
    void Paint(const TCustomPropertyItem& row, QPainter& painter, const QRect& rect,
               const QStyleOptionViewItem& option) const override
    {
        // A copy of the option, so only this paint uses the row's family as its font.
        QStyleOptionViewItem own = option;
        if (!row.Value().isEmpty())
            own.font.setFamily(ShownPart(row.Value(), WidestLine()));
        TTextualItemDisplay::Paint(row, painter, rect, own);
    }
};

// The text, and the glyph at the right.
class TExecuteItemDisplay : public TTextualItemDisplay
{
public:
    void Paint(const TCustomPropertyItem& row, QPainter& painter, const QRect& rect,
               const QStyleOptionViewItem& option) const override
    {
        const auto& execute = static_cast<const TExecuteItem&>(row);
        const QPixmap& glyph = execute.Glyph();
        // Room for the glyph: its width plus 4 px; with no glyph the text takes the whole cell.
        const int glyphWidth = glyph.isNull() ? 0 : glyph.width() + 4;
        TTextualItemDisplay::Paint(row, painter, rect.adjusted(0, 0, -glyphWidth, 0), option);
        // The glyph is right-aligned 1 px inside the cell's right edge and centred vertically.
        if (!glyph.isNull())
            painter.drawPixmap(rect.right() - glyph.width() - 1, rect.top() + (rect.height() - glyph.height()) / 2, glyph);
    }
};

// Splits set text into elements: trims it, drops one surrounding pair of brackets, splits on
// commas, skipping empty parts, and trims each; "[bold,,italic]" gives {"bold", "italic"}, "[]"
// gives an empty list, and a part of only spaces stays as an empty string.
QStringList SetElements(const QString& text)
{
    QString inner = text.trimmed();
    if (inner.startsWith(QLatin1Char('[')) && inner.endsWith(QLatin1Char(']')))
        inner = inner.mid(1, inner.size() - 2);
    QStringList result;
    for (const QString& part : inner.split(QLatin1Char(','), Qt::SkipEmptyParts))
        result << part.trimmed();
    return result;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TCustomPropertyItem

TCustomPropertyItem::TCustomPropertyItem(const QString& caption)
{
    // Column 0 holds the caption; column 1 gets the shown value through SetValue.
    setText(0, caption);
    // Every row starts editable; the delegate still creates no editor when HasEditor is false.
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
}

TCustomPropertyItem::~TCustomPropertyItem() = default;

TPropertiesView* TCustomPropertyItem::View() const
{
    // The cast holds only while rows live in a TPropertiesView; outside a tree treeWidget() is
    // null and so is the result.
    return static_cast<TPropertiesView*>(treeWidget());
}

void TCustomPropertyItem::SetCaptionColor(const QColor& value)
{
    // An invalid colour clears the foreground role, so paint falls back to the palette's text
    // colour.
    m_CaptionColor = value;
    if (value.isValid())
        setForeground(0, value);
    else
        setData(0, Qt::ForegroundRole, QVariant());
}

void TCustomPropertyItem::SetValue(const QString& value)
{
    m_Value = value;
    // The counter lets CommitEdit see whether its OnEdit handler already set a value of its own.
    ++m_ValueSets;
    // Kinds update their derived state (checked, pressed buttons) from the new value before column
    // 1's text is redone.
    ValueChanged();
    // What views and styles measure of the item: never more than a line can show.
    setText(1, ShownPart(DisplayText(), WidestLine()));
}

void TCustomPropertyItem::SetValueFont(const QFont& font)
{
    // Each call replaces the previous font; ValueFont() stays null until the first call, and
    // TExecuteItem::ValueNeeds measures with it once set.
    m_ValueFont = std::make_unique<QFont>(font);
}

TCustomPropertyItem* TCustomPropertyItem::SubItem(int index) const
{
    // Children are taken to be property items; an index out of range gives null from child().
    return static_cast<TCustomPropertyItem*>(child(index));
}

// Base rows ask for no extra value width; kinds with buttons, swatches or glyphs return their own
// minimum.
int TCustomPropertyItem::ValueNeeds(const QWidget& /*view*/) const
{
    return 0;
}

QWidget* TCustomPropertyItem::CreateEditor(QWidget* parent)
{
    // Frameless, so that once placed by updateEditorGeometry it fills the cell like the painted
    // text.
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    return edit;
}

void TCustomPropertyItem::SetEditorData(QWidget* editor) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // A line editor holds at most maxLength characters: a longer value shows its beginning,
        // read-only, so that no edit can cut it.
        edit->setText(m_Value);
        // With QLineEdit's default limit of 32767 characters, a 40000-character value is shown cut
        // and cannot be edited.
        edit->setReadOnly(m_Value.size() > edit->maxLength());
    }
}

QString TCustomPropertyItem::EditorText(QWidget* editor) const
{
    // Untouched by the user, the editor gives the value back whole.
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        return edit->isModified() ? edit->text() : m_Value;
    return m_Value;
}

const TTextualItemDisplay& TCustomPropertyItem::Display() const
{
    return TextualDisplay();
}

// ---------------------------------------------------------------------------------------------
// TSpinItem

QWidget* TSpinItem::CreateEditor(QWidget* parent)
{
    // The limits come from the row; OnCommit pushes the text through CommitFromEditor, commitData,
    // setModelData and then CommitEdit.
    auto* editor = new TSpinCellEditor(parent);
    editor->SetLimits(m_Min, m_Max);
    TPropertiesView* view = View();
    // The lambda holds the view and editor pointers and is owned by the editor, so it runs only
    // while the editor exists.
    editor->OnCommit = [view, editor] { view->CommitFromEditor(editor); };
    return editor;
}

void TSpinItem::SetEditorData(QWidget* editor) const
{
    if (auto* spin = qobject_cast<TSpinCellEditor*>(editor))
        spin->SetText(Value());
}

QString TSpinItem::EditorText(QWidget* editor) const
{
    if (auto* spin = qobject_cast<TSpinCellEditor*>(editor))
        return spin->Text();
    return Value();
}

// ---------------------------------------------------------------------------------------------
// TComboBoxItem

QWidget* TComboBoxItem::CreateEditor(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setFrame(false);
    // Only the drop-down style lets the user type; NoInsert keeps typed text out of the list.
    combo->setEditable(m_Style == cbDropDown);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 0; i < m_Lines.size(); ++i) {
        // Pictures are matched by index; lines past the end of the image list, or all lines
        // without one, get none.
        if (m_Images && i < int(m_Images->size()))
            combo->addItem(QIcon((*m_Images)[std::size_t(i)]), m_Lines[i]);
        else
            combo->addItem(m_Lines[i]);
    }
    TPropertiesView* view = View();
    // activated fires on a user's choice, so a pick commits at once instead of waiting for focus
    // loss.
    QObject::connect(combo, &QComboBox::activated, combo, [view, combo] { view->CommitFromEditor(combo); });
    return combo;
}

void TComboBoxItem::SetEditorData(QWidget* editor) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return;
    // findText gives -1 when no line matches; in a list-only combo that leaves no current item,
    // and EditorText then returns the row's value.
    const int index = combo->findText(Value(), Qt::MatchExactly);
    if (combo->isEditable())
        combo->setEditText(Value());
    else
        combo->setCurrentIndex(index);
}

QString TComboBoxItem::EditorText(QWidget* editor) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A list-only combo with nothing chosen gives back the old value, so CommitEdit sees no
        // change and does nothing.
        if (!combo->isEditable() && combo->currentIndex() < 0)
            return Value();
        return combo->currentText();
    }
    return Value();
}

// ---------------------------------------------------------------------------------------------
// TCheckBoxItem

void TCheckBoxItem::SetTextKind(TCheckBoxTextKind value)
{
    // Each text setting re-runs ValueChanged, so Checked is recomputed against the new true text.
    m_TextKind = value;
    ValueChanged();
}

void TCheckBoxItem::SetFalseText(const QString& value)
{
    m_FalseText = value;
    ValueChanged();
}

void TCheckBoxItem::SetTrueText(const QString& value)
{
    m_TrueText = value;
    ValueChanged();
}

// Text for a state: fixed words for two kinds, the custom pair otherwise; tkYesNo and checked give
// "yes".
QString TCheckBoxItem::StateText(bool checked) const
{
    switch (m_TextKind) {
    case tkTrueFalse:
        return checked ? QStringLiteral("true") : QStringLiteral("false");
    case tkYesNo:
        return checked ? QStringLiteral("yes") : QStringLiteral("no");
    case tkCustom:
        break;
    }
    return checked ? m_TrueText : m_FalseText;
}

bool TCheckBoxItem::IsTrueText(const QString& text) const
{
    // Compared case-insensitively: with tkTrueFalse, "TRUE" and "True" check the box, while "yes"
    // does not.
    return text.compare(StateText(true), Qt::CaseInsensitive) == 0;
}

void TCheckBoxItem::ValueChanged()
{
    m_Checked = IsTrueText(Value());
}

bool TCheckBoxItem::ValuePressed(const QPoint& /*position*/, const QRect& /*cell*/)
{
    // A press anywhere in the value cell toggles; the other state's text goes through CommitEdit
    // with no editor, so OnEdit can still refuse it.
    if (ReadOnly() || !View())
        return false;
    View()->CommitEdit(*this, StateText(!m_Checked), nullptr);
    return true;
}

const TTextualItemDisplay& TCheckBoxItem::Display() const
{
    static const TCheckBoxItemDisplay display;
    return display;
}

// ---------------------------------------------------------------------------------------------
// TToolbarItem

void TToolbarItem::AddButton(const QString& caption, const QPixmap& picture, const QString& valueText)
{
    // An empty valueText makes the caption stand for the button in the value; ValueChanged then
    // sets Down from the current value.
    m_Buttons.push_back({caption, valueText.isEmpty() ? caption : valueText, picture, false});
    ValueChanged();
}

// The widest button decides: a 16 px picture and a 40 px caption with text shown give 6 + 16 + 3 +
// 40 + 3 = 68; no buttons give 0.
int TToolbarItem::ButtonWidth(const QFontMetrics& metrics) const
{
    // Frame and margins, the picture and the gap after it, the text and the room after it.
    int width = 0;
    for (const TToolbarButton& button : m_Buttons) {
        int w = 6;
        if (!button.Picture.isNull())
            w += button.Picture.width() + 3;
        if (m_ShowText)
            w += metrics.horizontalAdvance(button.Caption) + 3;
        width = std::max(width, w);
    }
    return width;
}

int TToolbarItem::ButtonWidth() const
{
    // Without a view the application font is measured.
    return ButtonWidth(QFontMetrics(View() ? View()->font() : QApplication::font()));
}

// Five 68 px buttons need 68 * 2 + 2 = 138; a single button needs 70, none need 2.
int TToolbarItem::ValueNeeds(const QWidget& view) const
{
    // Two buttons whole on a line; the others go to further lines.
    return ButtonWidth(view.fontMetrics()) * std::min(int(m_Buttons.size()), 2) + 2;
}

int TToolbarItem::ButtonsPerLine(int cellWidth) const
{
    // Count is at least 1 so clamp's bounds stay ordered with no buttons, and a zero ButtonWidth
    // divides by 1.
    const int count = std::max(1, int(m_Buttons.size()));
    // A 200 px cell with 68 px buttons fits (200 - 1) / 68 = 2 per line, kept between 1 and the
    // button count.
    return std::clamp((cellWidth - 1) / std::max(1, ButtonWidth()), 1, count);
}

int TToolbarItem::ValueLines(int cellWidth) const
{
    const int perLine = ButtonsPerLine(cellWidth);
    // Five buttons at 2 per line take (5 + 1) / 2 = 3 lines; no buttons still take 1, so sizeHint
    // never goes below one row.
    return std::max(1, (int(m_Buttons.size()) + perLine - 1) / perLine);
}

std::vector<QRect> TToolbarItem::ButtonRects(const QRect& cell) const
{
    std::vector<QRect> rects;
    if (m_Buttons.empty())
        return rects;
    // Uniform buttons: every button as wide as the widest; a cell narrower than one squeezes it
    // rather than hide it.
    const int width = std::max(1, std::min(ButtonWidth(), cell.width() - 1));
    const int count = int(m_Buttons.size());
    const int perLine = ButtonsPerLine(cell.width());
    const int lines = (count + perLine - 1) / perLine;
    // Integer split of the height: a 50 px cell with 3 lines gives 16, 16 and, for the last line,
    // the remainder 18.
    const int lineHeight = cell.height() / lines;
    for (int line = 0; line < lines; ++line) {
        const int first = line * perLine;
        const int onLine = std::min(perLine, count - first);
        // Right-justified lines end at the cell's right edge; others start 1 px in from its left
        // edge.
        int x = m_Alignment == baRightJustify ? cell.right() + 1 - width * onLine : cell.left() + 1;
        for (int i = 0; i < onLine; ++i, x += width)
            rects.emplace_back(x, cell.top() + line * lineHeight, width,
                               line + 1 == lines ? cell.height() - line * lineHeight : lineHeight);
    }
    return rects;
}

QString TToolbarItem::StateText() const
{
    // The toolbar's value: ValueTexts of the pressed buttons, comma-joined in button order, such
    // as "bold,italic"; with none pressed, nothing.
    QStringList down;
    for (const TToolbarButton& button : m_Buttons)
        if (button.Down)
            down << button.ValueText;
    return down.join(QLatin1Char(','));
}

void TToolbarItem::ValueChanged()
{
    // A grouped bar takes the whole trimmed value as one element, others read it as a set; "BOLD"
    // presses a button whose ValueText is "bold".
    const QStringList elements = m_Grouped ? QStringList{Value().trimmed()} : SetElements(Value());
    for (TToolbarButton& button : m_Buttons)
        button.Down = elements.contains(button.ValueText, Qt::CaseInsensitive);
}

void TToolbarItem::ClickButton(int index)
{
    // An index out of range or a read-only row changes nothing.
    if (index < 0 || index >= int(m_Buttons.size()) || ReadOnly())
        return;
    TToolbarButton& clicked = m_Buttons[std::size_t(index)];
    if (m_Grouped) {
        // Grouped: at most one stays down, and clicking the down one releases it only with
        // AllowAllUp; ungrouped without AllowAllUp, the button keeps its state.
        const bool release = clicked.Down && m_AllowAllUp;
        for (TToolbarButton& button : m_Buttons)
            button.Down = false;
        clicked.Down = !release;
    } else if (m_AllowAllUp) {
        clicked.Down = !clicked.Down;
    }
    // The new value goes straight to SetValue, not through CommitEdit, so OnEdit is not asked;
    // OnToolbarClick is told instead.
    SetValue(StateText());
    if (TPropertiesView* view = View()) {
        // Repaints so the sunken states show at once.
        view->viewport()->update();
        view->ToolbarClick(*this, index);
    }
}

bool TToolbarItem::ValuePressed(const QPoint& position, const QRect& cell)
{
    // The same layout as painting; the first rectangle holding the point wins, and a press between
    // buttons returns false so the delegate's default handling runs.
    const std::vector<QRect> rects = ButtonRects(cell);
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(position)) {
            ClickButton(int(i));
            return true;
        }
    return false;
}

const TTextualItemDisplay& TToolbarItem::Display() const
{
    static const TToolbarItemDisplay display;
    return display;
}

// ---------------------------------------------------------------------------------------------
// TColorItem

const QStringList& TColorItem::WebColors()
{
    // Built once and handed to each colour editor as its list.
    static const QStringList colors{
        QStringLiteral("#000000"), QStringLiteral("#808080"), QStringLiteral("#C0C0C0"), QStringLiteral("#FFFFFF"),
        QStringLiteral("#800000"), QStringLiteral("#FF0000"), QStringLiteral("#800080"), QStringLiteral("#FF00FF"),
        QStringLiteral("#008000"), QStringLiteral("#00FF00"), QStringLiteral("#808000"), QStringLiteral("#FFFF00"),
        QStringLiteral("#000080"), QStringLiteral("#0000FF"), QStringLiteral("#008080"), QStringLiteral("#00FFFF")};
    return colors;
}

QWidget* TColorItem::CreateEditor(QWidget* parent)
{
    // The colour editor commits through commitData, like the other kinds.
    auto* editor = new TColorCellEditor(WebColors(), parent);
    TPropertiesView* view = View();
    editor->OnCommit = [view, editor] { view->CommitFromEditor(editor); };
    return editor;
}

void TColorItem::SetEditorData(QWidget* editor) const
{
    if (auto* color = qobject_cast<TColorCellEditor*>(editor))
        color->SetText(Value());
}

QString TColorItem::EditorText(QWidget* editor) const
{
    if (auto* color = qobject_cast<TColorCellEditor*>(editor))
        return color->Text();
    return Value();
}

int TColorItem::ValueNeeds(const QWidget& view) const
{
    // The value column is to fit the editor's whole "#RRGGBB" text.
    return TColorCellEditor::WidthFor(view);
}

const TTextualItemDisplay& TColorItem::Display() const
{
    static const TColorItemDisplay display;
    return display;
}

// ---------------------------------------------------------------------------------------------
// TFontNameItem

TFontNameItem::TFontNameItem(const QString& caption)
    : TComboBoxItem(caption)
{
    // Families are picked from the list only, never typed.
    SetStyle(cbDropDownList);
}

QWidget* TFontNameItem::CreateEditor(QWidget* parent)
{
    // The system's families, read when the list opens.
    SetLines(QFontDatabase::families());
    // The base fills the combo from these lines and any images.
    return TComboBoxItem::CreateEditor(parent);
}

const TTextualItemDisplay& TFontNameItem::Display() const
{
    // Without preview the plain combo display is used.
    if (!ShowPreview())
        return TComboBoxItem::Display();
    static const TFontNameItemDisplay display;
    return display;
}

// ---------------------------------------------------------------------------------------------
// TExecuteItem

QWidget* TExecuteItem::CreateEditor(QWidget* parent)
{
    auto* editor = new TExecuteCellEditor(m_Glyph, parent);
    // m_ListOnly makes the text read-only; the glyph button still executes.
    editor->Edit()->setReadOnly(m_ListOnly);
    TPropertiesView* view = View();
    // OnExecute hands the row itself to the view, which passes it to OnExecute.
    editor->OnExecute = [view, this] { view->Execute(*this); };
    editor->OnCommit = [view, editor] { view->CommitFromEditor(editor); };
    return editor;
}

void TExecuteItem::SetEditorData(QWidget* editor) const
{
    if (auto* execute = qobject_cast<TExecuteCellEditor*>(editor))
        execute->Edit()->setText(Value());
}

QString TExecuteItem::EditorText(QWidget* editor) const
{
    if (auto* execute = qobject_cast<TExecuteCellEditor*>(editor))
        return execute->Edit()->text();
    return Value();
}

int TExecuteItem::ValueNeeds(const QWidget& view) const
{
    // As the display paints it: the text's margins, the text, the glyph with its gap.
    const QFontMetrics metrics(ValueFont() ? *ValueFont() : view.font());
    // Measured on m_EmptyValue: 60 px of text and a 16 px glyph give 3 + 60 + 2 + 20 = 85.
    return 3 + metrics.horizontalAdvance(m_EmptyValue) + 2 + (m_Glyph.isNull() ? 0 : m_Glyph.width() + 4);
}

const TTextualItemDisplay& TExecuteItem::Display() const
{
    static const TExecuteItemDisplay display;
    return display;
}

// ---------------------------------------------------------------------------------------------
// TPropertyItemDelegate

TPropertyItemDelegate::TPropertyItemDelegate(TPropertiesView& view)
    : QStyledItemDelegate(&view), m_View(view)
{
}

QWidget* TPropertyItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                             const QModelIndex& index) const
{
    auto* row = static_cast<TCustomPropertyItem*>(m_View.itemFromIndex(index));
    // Only the value column of a row with HasEditor gets an editor; null leaves the cell without
    // one.
    if (!row || index.column() != 1 || !row->HasEditor())
        return nullptr;
    QWidget* editor = row->CreateEditor(parent);
    // Fills its background so the painted cell text does not show through.
    if (editor)
        editor->setAutoFillBackground(true);
    return editor;
}

void TPropertyItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* row = static_cast<TCustomPropertyItem*>(m_View.itemFromIndex(index)))
        row->SetEditorData(editor);
}

void TPropertyItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* /*model*/, const QModelIndex& index) const
{
    if (auto* row = static_cast<TCustomPropertyItem*>(m_View.itemFromIndex(index)))
        m_View.CommitEdit(*row, row->EditorText(editor), editor);
}

void TPropertyItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                 const QModelIndex& /*index*/) const
{
    // One pixel short at the bottom, leaving visible the grid line paint draws along the row's
    // bottom edge.
    editor->setGeometry(option.rect.adjusted(0, 0, 0, -1));
}

void TPropertyItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    auto* row = static_cast<TCustomPropertyItem*>(m_View.itemFromIndex(index));
    if (!row) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A row with children paints as a category: shaded across both columns with a bold caption.
    const bool category = row->childCount() > 0;
    painter->save();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // Selection is shown on the caption only; the value cell keeps its own background.
    if (category)
        painter->fillRect(option.rect, QColor(0xEC, 0xEE, 0xF2));
    else if (selected && index.column() == 0)
        painter->fillRect(option.rect, option.palette.color(QPalette::Highlight));
    if (index.column() == 0) {
        QFont font = option.font;
        font.setBold(category);
        painter->setFont(font);
        QColor pen = row->CaptionColor().isValid() ? row->CaptionColor() : option.palette.color(QPalette::Text);
        // A row's own caption colour stays even when selected.
        if (selected && !category && !row->CaptionColor().isValid())
            pen = option.palette.color(QPalette::HighlightedText);
        painter->setPen(pen);
        // On the row's first line, beside the first line of its value.
        QRect textRect = option.rect.adjusted(2, 0, -2, 0);
        // A three-line toolbar row has a cell three RowHeights high; the caption stays in the
        // first RowHeight.
        textRect.setHeight(std::min(textRect.height(), TPropertiesView::RowHeight));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(row->Caption(), Qt::ElideRight, textRect.width()));
    } else if (!category || !row->Value().isEmpty()) {
        row->Display().Paint(*row, *painter, option.rect, option);
    }
    // The grid's lines.
    painter->setPen(QColor(0xD8, 0xDC, 0xE2));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    // The caption cell's right edge gets a vertical line that marks the splitter.
    if (index.column() == 0)
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

QSize TPropertyItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const auto* row = static_cast<const TCustomPropertyItem*>(m_View.itemFromIndex(index));
    // Height is RowHeight times the lines the value takes at column 1's current width;
    // ApplyColumnWidths relays the items out when that width changes, so this is asked again.
    size.setHeight(TPropertiesView::RowHeight * (row ? row->ValueLines(m_View.columnWidth(1)) : 1));
    return size;
}

bool TPropertyItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                        const QModelIndex& index)
{
    // Left presses on the value cell of rows without an editor, such as check boxes and tool bars,
    // are handled here, since no editor opens for them.
    if (event->type() == QEvent::MouseButtonPress && index.column() == 1) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* row = static_cast<TCustomPropertyItem*>(m_View.itemFromIndex(index));
        if (row && mouse->button() == Qt::LeftButton && !row->HasEditor() && !row->ReadOnly()) {
            // The cell becomes current before the value changes, so the row is selected first.
            m_View.setCurrentItem(row, 1);
            if (row->ValuePressed(mouse->position().toPoint(), option.rect))
                return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ---------------------------------------------------------------------------------------------
// TPropertiesView

TPropertiesView::TPropertiesView(QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setIndentation(10);
    // Rows whose buttons wrap are higher.
    setUniformRowHeights(false);
    // The value column always ends at the view's edge.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // CurrentChanged opens the editor as the current cell moves; edit() sends caption cells to
    // their value cell.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // The delegate takes the view as parent, which deletes it.
    setItemDelegate(new TPropertyItemDelegate(*this));
    setMouseTracking(true);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(10);
    // Fixed sections: widths come only from ApplyColumnWidths, which the splitter drag in
    // viewportEvent drives.
    header()->setSectionResizeMode(QHeaderView::Fixed);
    ApplyColumnWidths();
}

TPropertiesView::~TPropertiesView() = default;

void TPropertiesView::SetSplitterPosition(int value)
{
    // The 10 px floor matches the header's minimum section size.
    value = std::max(10, value);
    if (value == m_SplitterPosition)
        return;
    m_SplitterPosition = value;
    ApplyColumnWidths();
}

void TPropertiesView::ApplyColumnWidths()
{
    setColumnWidth(0, m_SplitterPosition);
    // The value column ends at the view's edge, so that the cells' buttons stay in sight.
    const int valueWidth = std::max(20, viewport()->width() - m_SplitterPosition);
    setColumnWidth(1, valueWidth);
    // The rows' heights follow the lines their values take at the new width.
    if (valueWidth != m_LaidOutValueWidth) {
        m_LaidOutValueWidth = valueWidth;
        // Row heights depend on column 1's width through sizeHint, so the layout is redone only
        // when that width changed.
        scheduleDelayedItemsLayout();
    }
}

int TPropertiesView::CaptionNeeds(const QString& caption, int depth, bool category) const
{
    // The branch column of every level above the row and its own, the text with the margins the
    // delegate leaves on both sides, and the grid's line.
    QFont bold = font();
    bold.setBold(category);
    const int levels = depth + (rootIsDecorated() ? 1 : 0);
    // Depth 1 with root decoration and 10 px indentation: 2 * 10 + a 50 px caption + 5 = 75.
    return levels * indentation() + QFontMetrics(category ? bold : font()).horizontalAdvance(caption) + 4 + 1;
}

int TPropertiesView::FrameNeeds() const
{
    // Room outside the viewport: both frame edges and a vertical scroll bar.
    return 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

TCustomPropertyItem* TPropertiesView::Item(int index) const
{
    return static_cast<TCustomPropertyItem*>(topLevelItem(index));
}

void TPropertiesView::Clear()
{
    // The new generation tells a CommitEdit in progress that the rows it holds were deleted.
    ++m_Generation;
    clear();
}

TCustomPropertyItem* TPropertiesView::SelectedItem() const
{
    return static_cast<TCustomPropertyItem*>(currentItem());
}

void TPropertiesView::SetSelectedItem(TCustomPropertyItem* row)
{
    if (!row) {
        setCurrentItem(nullptr);
        return;
    }
    // Selecting a row opens its editor: the value column is the current cell.
    setCurrentItem(row, 1);
    scrollToItem(row);
    // CurrentChanged may already have opened the editor; editItem runs only when none is open.
    if (row->HasEditor() && !OpenEditor(*row))
        editItem(row, 1);
}

TCustomPropertyItem* TPropertiesView::FindItemByTag(const QString& tag) const
{
    // Depth-first, a row before its children, so the first match in display order wins;
    // std::function lets the lambda call itself.
    std::function<TCustomPropertyItem*(QTreeWidgetItem*)> search = [&](QTreeWidgetItem* parent) -> TCustomPropertyItem* {
        for (int i = 0; i < parent->childCount(); ++i) {
            auto* row = static_cast<TCustomPropertyItem*>(parent->child(i));
            if (row->TagString() == tag)
                return row;
            if (TCustomPropertyItem* found = search(row))
                return found;
        }
        return nullptr;
    };
    return search(invisibleRootItem());
}

QRect TPropertiesView::CaptionRect(const TCustomPropertyItem& row) const
{
    return visualRect(indexFromItem(&row, 0));
}

QRect TPropertiesView::ValueRect(const TCustomPropertyItem& row) const
{
    return visualRect(indexFromItem(&row, 1));
}

QWidget* TPropertiesView::OpenEditor(const TCustomPropertyItem& row) const
{
    // Null when no editor is open in the row's value cell.
    return indexWidget(indexFromItem(&row, 1));
}

void TPropertiesView::CommitEdit(TCustomPropertyItem& row, const QString& value, QWidget* editor)
{
    // Re-entry guard: a commit arriving while OnEdit runs, such as the editor's focus loss, is
    // dropped; an unchanged value does nothing.
    if (m_Committing || value == row.Value())
        return;
    m_Committing = true;
    // QPointer becomes null if the editor is deleted while OnEdit runs.
    QPointer<QWidget> openEditor(editor);
    const quint64 generation = m_Generation;
    const QString oldValue = row.Value();
    const quint64 sets = row.ValueSets();
    bool accept = true;
    {
        // The guard clears m_Committing when the block is left, before the value is set, so later
        // commits are heard.
        auto committed = MakeScopeGuard([this] { m_Committing = false; });
        if (OnEdit)
            OnEdit(row, value, accept);
    }
    if (generation != m_Generation)
        return; // the rows were rebuilt meanwhile
    // Refused: the old value comes back, undoing any value OnEdit set; accepted with ValueSets
    // unchanged: the new value is set; if OnEdit called SetValue, its value stands.
    if (!accept)
        row.SetValue(oldValue);
    else if (row.ValueSets() == sets)
        row.SetValue(value);
    // The editor shows what was kept, so that its focus loss does not commit the same text again.
    if (openEditor)
        row.SetEditorData(openEditor);
    viewport()->update();
}

void TPropertiesView::CommitFromEditor(QWidget* editor)
{
    // commitData asks the delegate's setModelData, which reads EditorText and calls CommitEdit.
    commitData(editor);
}

void TPropertiesView::Execute(TCustomPropertyItem& row)
{
    if (OnExecute)
        OnExecute(row);
}

void TPropertiesView::ToolbarClick(TCustomPropertyItem& row, int buttonIndex)
{
    if (OnToolbarClick)
        OnToolbarClick(row, buttonIndex);
}

bool TPropertiesView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Whichever cell of a row is hit, its value is edited.
    if (index.isValid() && index.column() == 0 && trigger != QAbstractItemView::AllEditTriggers) {
        const QModelIndex value = index.siblingAtColumn(1);
        // On a caption only CurrentChanged and EditKeyPressed open the value's editor; clicks and
        // typed keys there do nothing, and AllEditTriggers passes to the base unchanged.
        if (trigger == QAbstractItemView::CurrentChanged || trigger == QAbstractItemView::EditKeyPressed)
            return QTreeWidget::edit(value, trigger, event);
        return false;
    }
    return QTreeWidget::edit(index, trigger, event);
}

bool TPropertiesView::NearSplitter(int x) const
{
    // Within 3 px on either side of the splitter.
    return std::abs(x - m_SplitterPosition) <= 3;
}

bool TPropertiesView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A left press near the splitter starts a drag and is consumed, so no row gets selected.
        if (mouse->button() == Qt::LeftButton && NearSplitter(int(mouse->position().x()))) {
            m_DraggingSplitter = true;
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int x = int(mouse->position().x());
        if (m_DraggingSplitter) {
            // The splitter stays 10 px from both edges; a viewport of 20 px or less pins it at 10.
            SetSplitterPosition(std::clamp(x, 10, std::max(10, viewport()->width() - 10)));
            return true;
        }
        // Mouse tracking delivers moves without a button, so the cursor shows the splitter on
        // hover.
        viewport()->setCursor(NearSplitter(x) ? Qt::SplitHCursor : Qt::ArrowCursor);
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_DraggingSplitter) {
            m_DraggingSplitter = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QTreeWidget::viewportEvent(event);
}

void TPropertiesView::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    // After the base resize the value column is refit to the new viewport width.
    ApplyColumnWidths();
}

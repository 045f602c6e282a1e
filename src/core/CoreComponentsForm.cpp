// The button, edit and memo page kinds, on the base that every form control's appearance shares.

#include "CoreComponentsForm.h"

#include "CoreActionsUtils.h"
#include "CoreBitmapUtils.h"
#include "CoreComponentLoad.h"
#include "CoreItemDescription_Utils.h"
#include "CoreScriptGenerator.h"
#include "CoreUtils.h"
#include "VEBitmap.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

namespace
{
constexpr const char* TrContext = "CoreComponentsForm";

// The strings are translated in this file's own context, separate from the check and radio kinds.
QString Tr(const char* text)
{
    return QCoreApplication::translate(TrContext, text);
}


QString BorderStyleOf(const TVLControlLook& look)
{
    // This maps an unknown border style to "default" through ControlBorderStyleOf, so callers
    // compare only against known names.
    return ControlBorderStyleOf(look.BorderStyle);
}

void RegisterEvents(TVLEventContainer& events, bool withChange)
{
    for (const TKnownEvent event : {TKnownEvent::OnBlur, TKnownEvent::OnChange, TKnownEvent::OnClick,
                                    TKnownEvent::OnDblClick, TKnownEvent::OnFocus, TKnownEvent::OnMouseOver,
                                    TKnownEvent::OnMouseOut}) {
        // The button passes false and gets six events without change. The edit and memo pass true
        // and get all seven.
        if (withChange || event != TKnownEvent::OnChange)
            events.AddKnownEvent(event);
    }
}

// Border, then (memo) the scroll bars, the background and the text inside what is left.
void PaintControl(TVEBitmap& buffer, CoreBitmapUtils::TDefaultBorder defaultBorder, const TVLControlLook& look, int x,
                  int y, int width, int height, bool scrollBars, uint32_t textFlags, const QString& text)
{
    // rect starts empty, and DrawComponentBorder sets it to the area inside the border. Everything
    // after the border draws into that area.
    TRect rect;
    CoreBitmapUtils::DrawComponentBorder(buffer, defaultBorder, BorderStyleOf(look), rect, height, width, x, y,
                                         look.BorderColor, look.BorderWidth);
    if (scrollBars) {
        TRect content = rect;
        // For the memo, the scroll bars take space from the inner area. content receives what is
        // left and replaces rect.
        CoreBitmapUtils::DrawScrollBars(buffer, rect, content);
        rect = content;
    }
    // A control too small to have any room inside its border stops here, with neither background
    // nor text.
    if (rect.IsEmpty())
        return;
    buffer.FillRectR(rect, look.BackColor);
    QFont font(look.FontFamily);
    // The size is clamped to 1 through 5000, the same range the FontSize row allows, so a bad
    // stored value cannot give a zero-point or huge font.
    font.setPointSize(std::clamp(look.FontSize, 1, 5000));
    buffer.Font() = FontStylesOf(look.FontStyle, font);
    buffer.SetFontColor(ArgbToColor(look.FontColor));
    // textFlags decide the layout. The button centres its text on one line, and the memo adds word
    // wrapping.
    buffer.DrawText(rect, textFlags, text);
}

// Width or height inside the border as the browser lays out an input field.
int InnerSize(int size, const TVLControlLook& look)
{
    const QString style = BorderStyleOf(look);
    // The "default" style takes four pixels, two per side. "none" takes nothing. Any other style
    // takes twice BorderWidth, so a 100-pixel edit with a 3-pixel solid border gets 94.
    if (style == u"default")
        return size - 4;
    if (style == u"none")
        return size;
    return size - 2 * look.BorderWidth;
}

// The kind's style rule. Inner: the edit's and memo's sizes less their border; Alignment empty for
// the button (no text-align declaration); Margin: the memo's "margin: 0px".
void WriteControlRule(TScriptGenerator& generator, const TCoreComponentBase& component, const TVLControlLook& look,
                      bool inner, bool margin, const QString& alignment)
{
    generator.AddLine(QStringLiteral(".Cl") + component.Name());
    generator.BeginBlock(true);
    generator.AddAttrIfNotEmpty(QStringLiteral("background-color"), CoreBitmapUtils::ArgbToHTML(look.BackColor));
    const QString style = BorderStyleOf(look);
    // The default style writes no border declaration. Any other style writes width, style and
    // colour, such as "2px solid" followed by the HTML colour.
    if (style != u"default")
        generator.AddAttrIfNotEmpty(QStringLiteral("border"), QString::number(look.BorderWidth) + QStringLiteral("px ") +
                                                                  style + QLatin1Char(' ') +
                                                                  CoreBitmapUtils::ArgbToHTML(look.BorderColor));
    generator.AddAttrIfNotEmpty(QStringLiteral("font-family"), CSSFontFamily(look.FontFamily));
    generator.AddAttrIfNotEmpty(QStringLiteral("color"), CoreBitmapUtils::ArgbToHTML(look.FontColor));
    // The size is written in points, the same unit PaintControl gives QFont::setPointSize, so the
    // page and the designer agree.
    generator.AddAttrIfNotEmpty(QStringLiteral("font-size"), QString::number(look.FontSize) + QStringLiteral("pt"));
    generator.AddAttrIfNotEmpty(QStringLiteral("font-style"), CSSFontStyle(look.FontStyle));
    generator.AddAttrIfNotEmpty(QStringLiteral("font-weight"), CSSFontWeight(look.FontStyle));
    if (margin)
        generator.AddAttrIfNotEmpty(QStringLiteral("margin"), QStringLiteral("0px"));
    generator.AddAttrIfNotEmpty(QStringLiteral("padding"), QStringLiteral("0px"));
    generator.AddAttrIfNotEmpty(QStringLiteral("position"), QStringLiteral("absolute"));
    // The button uses its outer size. The edit and memo use the size inside the border, because
    // CSS width and height cover only the content box, and padding is 0px here.
    const int height = inner ? InnerSize(component.Height(), look) : component.Height();
    const int width = inner ? InnerSize(component.Width(), look) : component.Width();
    generator.AddAttrIfNotEmpty(QStringLiteral("height"), QString::number(height) + QStringLiteral("px"));
    generator.AddAttrIfNotEmpty(QStringLiteral("width"), QString::number(width) + QStringLiteral("px"));
    generator.AddAttrIfNotEmpty(QStringLiteral("left"), QString::number(component.Left()) + QStringLiteral("px"));
    generator.AddAttrIfNotEmpty(QStringLiteral("top"), QString::number(component.Top()) + QStringLiteral("px"));
    // The button passes an empty alignment, so no text-align is written for it.
    if (!alignment.isEmpty())
        generator.AddAttrIfNotEmpty(QStringLiteral("text-align"), ControlAlignmentOf(alignment));
    generator.AddAttrIfNotEmpty(QStringLiteral("visibility"),
                                component.Visible() ? QStringLiteral("inherit") : QStringLiteral("hidden"));
    generator.EndBlock(true);
}

// The element's start: tag, id and class.
void StartElement(TScriptGenerator& generator, const QString& tag, const QString& name)
{
    // Only the tag is opened here. The caller adds type and value and closes the tag with the
    // event attributes.
    generator.AddLine(QLatin1Char('<') + tag);
    generator.AddAttrIfNotEmpty(QStringLiteral("id"), name);
    generator.AddAttrIfNotEmpty(QStringLiteral("class"), QStringLiteral("Cl") + name);
}

// A caption as an attribute value: trimmed as every attribute, then escaped for its quotes.
void AddCaptionValue(TScriptGenerator& generator, const QString& caption)
{
    // The caption is trimmed before it is escaped, so trimming never cuts into an entity that
    // EscapeAttribute produced.
    generator.AddAttrIfNotEmpty(QStringLiteral("value"), EscapeAttribute(TrimBlanks(caption)));
}

// Element text of a textarea: markup characters as entities, line breaks kept.
QString EscapeElementText(const QString& text)
{
    QString result;
    // A little room is reserved past the text's length because every escaped character grows by
    // several characters.
    result.reserve(text.size() + 16);
    // Only &, < and > are replaced, and line breaks pass through, so the textarea shows the memo's
    // lines. For example, "a<b" becomes "a&lt;b".
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': result += QLatin1String("&amp;"); break;
        case u'<': result += QLatin1String("&lt;"); break;
        case u'>': result += QLatin1String("&gt;"); break;
        default: result += c;
        }
    }
    return result;
}

// A text field's reset: its value as the page loaded it.
QString DefaultValueReset(const QString& object)
{
    // For an object expression F this yields "F.value = F.defaultValue", which brings back the
    // text the page was loaded with.
    return object + QStringLiteral(".value = ") + object + QStringLiteral(".defaultValue");
}

void AddFormRow(TVLItemDescriptionList& list)
{
    // This adds the form-name row, picked from a fixed list under the "Form" category, for the
    // edit and the memo.
    list.AddItem<TVLItemDescription>(QStringLiteral("FormName"), Tr("Form"), Tr("Name"), TVLItemEditorKind::FixedList,
                                     true);
}

void AddControlLoadRules(TCoreLoadRules& rules, bool alignment)
{
    // The border style is checked against ControlBorderStyles with "default" as fallback, and
    // width and font size are clamped. Only the edit and memo add the TextAlignement keyword, with
    // "left" as fallback.
    rules.Keyword(QStringLiteral("BorderStyle"), ControlBorderStyles(), QStringLiteral("default"));
    rules.Clamp(QStringLiteral("BorderWidth"));
    rules.Clamp(QStringLiteral("FontSize"));
    if (alignment)
        rules.Keyword(QStringLiteral("TextAlignement"), ControlTextAlignments(), QStringLiteral("left"));
}

} // namespace

const QStringList& ControlBorderStyles()
{
    // This list is shared by the load rules and ControlBorderStyleOf, so both accept the same five
    // styles.
    static const QStringList styles{QStringLiteral("default"), QStringLiteral("inset"), QStringLiteral("none"),
                                    QStringLiteral("outset"), QStringLiteral("solid")};
    return styles;
}

const QStringList& ControlTextAlignments()
{
    static const QStringList alignments{QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")};
    return alignments;
}

QString ControlBorderStyleOf(const QString& style)
{
    // AllowedValue checks the style against ControlBorderStyles with "default" as its fallback.
    return AllowedValue(style, ControlBorderStyles(), QStringLiteral("default"));
}

QString ControlAlignmentOf(const QString& alignment)
{
    return AllowedValue(alignment, ControlTextAlignments(), QStringLiteral("left"));
}

// "center" maps to DT_CENTER and "right" to DT_RIGHT. Left, or anything ControlAlignmentOf turns
// into left, gives 0, which adds no flag.
uint32_t ControlAlignmentFlag(const QString& alignment)
{
    const QString value = ControlAlignmentOf(alignment);
    if (value == u"center")
        return DT_CENTER;
    if (value == u"right")
        return DT_RIGHT;
    return 0;
}

// ---- the shared look -------------------------------------------------------------------------

const TVEComponentClassInfo& TVEComponentFormControl::StaticClassInfo()
{
    using T = TVEComponentFormControl;
    // The three colours are bound through string getters and setters, so the property holds HTML
    // colour text while the fields keep TArgb. All other properties bind their fields directly.
    static const TVEComponentClassInfo info(TrtClassBuilder<T, TCoreComponentBase>("TVEComponentFormControl")
                                                .Property("BackColor", &T::BackColor, &T::SetBackColor)
                                                .Property("BorderColor", &T::BorderColor, &T::SetBorderColor)
                                                .Property("BorderStyle", &T::m_BorderStyle)
                                                .Property("BorderWidth", &T::m_BorderWidth)
                                                .Property("Caption", &T::m_Caption)
                                                .Property("FontColor", &T::FontColor, &T::SetFontColor)
                                                .Property("FontFamily", &T::m_FontFamily)
                                                .Property("FontSize", &T::m_FontSize)
                                                .Property("FontStyle", &T::m_FontStyle));
    return info;
}

// Each kind passes its own starting background: the button one value, and the edit and memo
// another.
TVEComponentFormControl::TVEComponentFormControl(TVEDocument* document, TArgb backColor)
    : TCoreComponentBase(document), m_BackColor(backColor)
{
}

void TVEComponentFormControl::Assign(const TVEPersistent& source)
{
    const auto* other = VEAssignSource(source, *this);
    // The kinds share these fields but are not copies of each other.
    if (other && &other->ClassType() == &ClassType() && other != this) {
        m_BackColor = other->m_BackColor;
        m_BorderColor = other->m_BorderColor;
        m_BorderStyle = other->m_BorderStyle;
        m_BorderWidth = other->m_BorderWidth;
        VEAssignShared(m_Caption, other->m_Caption);
        m_FontColor = other->m_FontColor;
        VEAssignShared(m_FontFamily, other->m_FontFamily);
        m_FontSize = other->m_FontSize;
        m_FontStyle = other->m_FontStyle;
    }
    TCoreComponentBase::Assign(source);
}

// The HTML text is converted to and from TArgb on every get and set, so the fields always hold
// TArgb.
QString TVEComponentFormControl::BackColor() const { return CoreBitmapUtils::ArgbToHTML(m_BackColor); }
void TVEComponentFormControl::SetBackColor(const QString& value) { m_BackColor = CoreBitmapUtils::HTMLToArgb(value); }
QString TVEComponentFormControl::BorderColor() const { return CoreBitmapUtils::ArgbToHTML(m_BorderColor); }
void TVEComponentFormControl::SetBorderColor(const QString& value) { m_BorderColor = CoreBitmapUtils::HTMLToArgb(value); }
QString TVEComponentFormControl::FontColor() const { return CoreBitmapUtils::ArgbToHTML(m_FontColor); }
void TVEComponentFormControl::SetFontColor(const QString& value) { m_FontColor = CoreBitmapUtils::HTMLToArgb(value); }

TVLControlLook TVEComponentFormControl::Look() const
{
    // The values are given by position, so their order must stay in step with the field order of
    // TVLControlLook.
    return {m_BackColor, m_BorderColor, m_BorderStyle, m_BorderWidth, m_FontColor, m_FontFamily, m_FontSize, m_FontStyle};
}

void TVEComponentFormControl::AddAppearanceRows(TVLItemDescriptionList& list, const QString& fontCategory,
                                                const QString& alignmentCategory, const QString& alignmentCaption)
{
    list.AddItem<TVLItemDescription>(QStringLiteral("BackColor"), Tr("Background"), Tr("Color"),
                                     TVLItemEditorKind::Color, true);
    AddBorderRows(list);
    // The alignment row appears only when a category is given. The button passes an empty one.
    if (!alignmentCategory.isEmpty())
        list.AddItem<TVLItemDescription>(QStringLiteral("TextAlignement"), alignmentCategory, alignmentCaption,
                                         TVLItemEditorKind::Alignment, true);
    list.AddItem<TVLItemDescription>(QStringLiteral("FontColor"), fontCategory, Tr("Color"), TVLItemEditorKind::Color,
                                     true);
    list.AddItem<TVLItemDescription>(QStringLiteral("FontFamily"), fontCategory, Tr("Family"),
                                     TVLItemEditorKind::FontName, true);
    auto& size = list.AddItem<TVLIntegerItemDescription>(QStringLiteral("FontSize"), fontCategory, Tr("Size"),
                                                         TVLItemEditorKind::Integer, true);
    // The limits 1 and 5000 match the clamp that PaintControl applies when painting.
    size.SetMinValue(1);
    size.SetMaxValue(5000);
    list.AddItem<TVLItemDescription>(QStringLiteral("FontStyle"), fontCategory, Tr("Style"),
                                     TVLItemEditorKind::FontStyle, true);
}

// ---- button ---------------------------------------------------------------------------------

const TVEComponentClassInfo& TVEComponentButton::StaticClassInfo()
{
    static const TVEComponentClassInfo info(
        TrtClassBuilder<TVEComponentButton, TVEComponentFormControl>("TVEComponentButton"));
    return info;
}

// The caption starts as the kind's type name.
TVEComponentButton::TVEComponentButton(TVEDocument* document) : TVEComponentFormControl(document, 0xFFC0C0C0)
{
    SetCaption(GetTypeName());
    SetAllowedActions(InitButtonActionClasses());
}

void TVEComponentButton::Paint(TVEBitmap& buffer, const TVERect& /*viewRect*/, int x, int y)
{
    // The text is centred on one line. DT_NOPREFIX draws an ampersand as itself rather than as an
    // underline marker.
    PaintControl(buffer, DefaultBorder(), Look(), x, y, Width(), Height(), false,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Caption());
}

void TVEComponentButton::CreateEvents()
{
    RegisterEvents(Events(), false);
}

void TVEComponentButton::WriteHTML(TScriptGenerator& generator, const QString& /*basePath*/,
                                   const TVEComponentList& /*components*/, const TVEComponentClassArray& excludedClasses)
{
    if (IsInstanceOfAny(excludedClasses))
        return;
    StartElement(generator, QStringLiteral("input"), Name());
    generator.AddAttrIfNotEmpty(QStringLiteral("type"), QStringLiteral("button"));
    AddCaptionValue(generator, Caption());
    // A button has no value to reset, so it writes no form state beyond its caption value.
    generator.AddText(EventAttributes() + QLatin1Char('>'));
}

void TVEComponentButton::WriteCSS(TScriptGenerator& generator)
{
    TVEComponentFormControl::WriteCSS(generator);
    // The button rule uses the outer size, with no margin and no text-align.
    WriteControlRule(generator, *this, Look(), false, false, QString());
}

void TVEComponentButton::WriteScript(TScriptGenerator& generator, const TVEComponentList& /*components*/,
                                     const QString& basePath)
{
    WriteEventFunctions(generator, basePath);
}

void TVEComponentButton::FillItemDescriptions(TVLItemDescriptionList& list)
{
    TVEComponentFormControl::FillItemDescriptions(list);
    // The button has no alignment row. Its caption and font rows share one category.
    AddAppearanceRows(list, Tr("Caption,Font"), QString(), QString());
    list.AddItem<TVLItemDescription>(QStringLiteral("Caption"), Tr("Caption"), Tr("Text"), TVLItemEditorKind::Text, true);
    SetMainPropertyName(QStringLiteral("Caption"));
}

void TVEComponentButton::GetLoadRules(TCoreLoadRules& rules) const
{
    AddControlLoadRules(rules, false);
}

// ---- edit -----------------------------------------------------------------------------------

const TVEComponentClassInfo& TVEComponentEdit::StaticClassInfo()
{
    using T = TVEComponentEdit;
    static const TVEComponentClassInfo info(TrtClassBuilder<T, TVEComponentFormControl>("TVEComponentEdit")
                                                .Property("FormName", &T::FormFieldName, &T::SetFormFieldName)
                                                .Property("Password", &T::m_Password)
                                                .Property("TextAlignement", &T::m_TextAlignement));
    return info;
}

TVEComponentEdit::TVEComponentEdit(TVEDocument* document) : TVEComponentFormControl(document, 0xFFFFFFFF)
{
    SetCaption(GetTypeName());
    MakeFormField();
    SetAllowedActions(InitEditActionClasses());
}

void TVEComponentEdit::Assign(const TVEPersistent& source)
{
    if (const auto* other = VEAssignSource(source, *this)) {
        SetFormFieldName(other->FormFieldName());
        m_Password = other->m_Password;
        m_TextAlignement = other->m_TextAlignement;
    }
    TVEComponentFormControl::Assign(source);
}

void TVEComponentEdit::Paint(TVEBitmap& buffer, const TVERect& /*viewRect*/, int x, int y)
{
    // Password mode paints one asterisk per caption character, so "secret" shows as six asterisks.
    // The exported value is still the caption itself.
    const QString text = m_Password ? QString(Caption().size(), QLatin1Char('*')) : Caption();
    PaintControl(buffer, DefaultBorder(), Look(), x, y, Width(), Height(), false,
                 DT_NOPREFIX | ControlAlignmentFlag(m_TextAlignement), text);
}

void TVEComponentEdit::CreateEvents()
{
    RegisterEvents(Events(), true);
}

void TVEComponentEdit::WriteHTML(TScriptGenerator& generator, const QString& /*basePath*/,
                                 const TVEComponentList& /*components*/, const TVEComponentClassArray& excludedClasses)
{
    if (IsInstanceOfAny(excludedClasses))
        return;
    StartElement(generator, QStringLiteral("input"), Name());
    // Only the input type depends on m_Password. The value is the caption in both cases.
    generator.AddAttrIfNotEmpty(QStringLiteral("type"), m_Password ? QStringLiteral("password") : QStringLiteral("text"));
    AddCaptionValue(generator, Caption());
    generator.AddText(EventAttributes() + QLatin1Char('>'));
}

void TVEComponentEdit::WriteCSS(TScriptGenerator& generator)
{
    TVEComponentFormControl::WriteCSS(generator);
    // The edit rule uses the inner size and no margin, and it takes text-align from the alignment.
    WriteControlRule(generator, *this, Look(), true, false, ControlAlignmentOf(m_TextAlignement));
}

void TVEComponentEdit::WriteScript(TScriptGenerator& generator, const TVEComponentList& /*components*/,
                                   const QString& basePath)
{
    WriteEventFunctions(generator, basePath);
}

void TVEComponentEdit::FillItemDescriptions(TVLItemDescriptionList& list)
{
    TVEComponentFormControl::FillItemDescriptions(list);
    AddAppearanceRows(list, Tr("Caption,Font"), Tr("Caption"), Tr("Alignment"));
    list.AddItem<TVLItemDescription>(QStringLiteral("Caption"), Tr("Caption"), Tr("Text"), TVLItemEditorKind::Text, true);
    list.AddItem<TVLBinaryItemDescription>(QStringLiteral("Password"), Tr("Caption"), Tr("Password"),
                                           TVLItemEditorKind::Binary, true);
    AddFormRow(list);
    SetMainPropertyName(QStringLiteral("Caption"));
}

QString TVEComponentEdit::FormResetStatement() const
{
    return DefaultValueReset(ScriptObject());
}

void TVEComponentEdit::GetLoadRules(TCoreLoadRules& rules) const
{
    AddControlLoadRules(rules, true);
}

// ---- memo -----------------------------------------------------------------------------------

const TVEComponentClassInfo& TVEComponentMemo::StaticClassInfo()
{
    using T = TVEComponentMemo;
    static const TVEComponentClassInfo info(TrtClassBuilder<T, TVEComponentFormControl>("TVEComponentMemo")
                                                .Property("FormName", &T::FormFieldName, &T::SetFormFieldName)
                                                .Property("TextAlignement", &T::m_TextAlignement));
    return info;
}

TVEComponentMemo::TVEComponentMemo(TVEDocument* document) : TVEComponentFormControl(document, 0xFFFFFFFF)
{
    SetCaption(GetTypeName());
    MakeFormField();
    SetAllowedActions(InitMemoActionClasses());
}

void TVEComponentMemo::Assign(const TVEPersistent& source)
{
    if (const auto* other = VEAssignSource(source, *this)) {
        SetFormFieldName(other->FormFieldName());
        m_TextAlignement = other->m_TextAlignement;
    }
    TVEComponentFormControl::Assign(source);
}

void TVEComponentMemo::Paint(TVEBitmap& buffer, const TVERect& /*viewRect*/, int x, int y)
{
    // The memo is the only kind that passes scrollBars as true, and it adds DT_WORDBREAK so long
    // captions wrap.
    PaintControl(buffer, DefaultBorder(), Look(), x, y, Width(), Height(), true,
                 DT_WORDBREAK | DT_NOPREFIX | ControlAlignmentFlag(m_TextAlignement), Caption());
}

void TVEComponentMemo::CreateEvents()
{
    RegisterEvents(Events(), true);
}

void TVEComponentMemo::WriteHTML(TScriptGenerator& generator, const QString& /*basePath*/,
                                 const TVEComponentList& /*components*/, const TVEComponentClassArray& excludedClasses)
{
    if (IsInstanceOfAny(excludedClasses))
        return;
    StartElement(generator, QStringLiteral("textarea"), Name());
    // The caption is written twice: once as the value attribute, escaped by EscapeAttribute, and
    // once as the element content, escaped by EscapeElementText.
    AddCaptionValue(generator, Caption());
    generator.AddText(EventAttributes() + QLatin1Char('>') + EscapeElementText(Caption()) +
                      QStringLiteral("</textarea>"));
}

void TVEComponentMemo::WriteCSS(TScriptGenerator& generator)
{
    TVEComponentFormControl::WriteCSS(generator);
    // Only the memo rule sets margin to 0px. It also uses the inner size and the alignment.
    WriteControlRule(generator, *this, Look(), true, true, ControlAlignmentOf(m_TextAlignement));
}

void TVEComponentMemo::WriteScript(TScriptGenerator& generator, const TVEComponentList& /*components*/,
                                   const QString& basePath)
{
    WriteEventFunctions(generator, basePath);
}

void TVEComponentMemo::FillItemDescriptions(TVLItemDescriptionList& list)
{
    TVEComponentFormControl::FillItemDescriptions(list);
    AddAppearanceRows(list, Tr("Caption,Font"), Tr("Caption"), Tr("Alignment"));
    auto& text = list.AddItem<TVLEditorItemDescription>(QStringLiteral("Caption"), Tr("Caption"), Tr("Text"),
                                                        TVLItemEditorKind::EditorButton, true);
    // The caption is edited through an editor button that opens the long-text editor.
    text.SetEditorTag(VLEditorTag::LongStringEditor);
    AddFormRow(list);
    // The long-text editor opens when a memo is selected.
    SetMainPropertyName(QStringLiteral("esLongStringEditor"));
}

QString TVEComponentMemo::FormResetStatement() const
{
    return DefaultValueReset(ScriptObject());
}

void TVEComponentMemo::GetLoadRules(TCoreLoadRules& rules) const
{
    AddControlLoadRules(rules, true);
}

namespace {

// The palette glyphs.

void DrawButtonGlyph(QPainter& p)
{
    // The button glyph is a rounded outline with a bar across the middle. The half-pixel offsets
    // keep the lines sharp.
    p.drawRoundedRect(QRectF(1.5, 5.5, 17, 9), 2.5, 2.5);
    p.drawLine(QPointF(6, 10), QPointF(14, 10));
}

void DrawEditGlyph(QPainter& p)
{
    p.drawRect(QRectF(1.5, 5.5, 17, 9));
    // The edit glyph is a field outline with a short vertical line, like a text cursor.
    p.drawLine(QPointF(5, 7.5), QPointF(5, 12.5));
}

void DrawMemoGlyph(QPainter& p)
{
    p.drawRect(QRectF(2.5, 1.5, 15, 17));
    // Rows at y 5, 8 and 11 run to x 15, and the last row at y 14 stops at x 11, so the lines look
    // like ragged text.
    for (qreal y : {5.0, 8.0, 11.0, 14.0})
        p.drawLine(QPointF(5, y), QPointF(y < 13 ? 15 : 11, y));
}

} // namespace

void RegisterFormControlKinds()
{
    // Each of the three kinds is registered with its palette colour and glyph.
    RegisterComponentClass<TVEComponentButton>(TComponentKindLook{QColor(128, 128, 0), &DrawButtonGlyph});
    RegisterComponentClass<TVEComponentEdit>(TComponentKindLook{QColor(0, 128, 0), &DrawEditGlyph});
    RegisterComponentClass<TVEComponentMemo>(TComponentKindLook{QColor(0, 0, 255), &DrawMemoGlyph});
}

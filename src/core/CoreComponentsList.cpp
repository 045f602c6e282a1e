// The combo box and list box page kinds, whose value lists are the options of a select element.

#include "CoreComponentsList.h"

#include "CoreActionsUtils.h"
#include "CoreBitmapUtils.h"
#include "CoreComponentLoad.h"
#include "CoreItemDescription_Utils.h"
#include "CoreScriptGenerator.h"
#include "CoreUtils.h"
#include "VEBitmap.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <vector>

namespace
{
constexpr const char* TrContext = "CoreComponentsList";

// Looks up each inspector caption of this file under the "CoreComponentsList" context, so
// FillItemDescriptions shows the translated Form, Font and Alignement texts.
QString Tr(const char* text)
{
    return QCoreApplication::translate(TrContext, text);
}

// The key of the value container itself: it is built with this value and set back to it after
// every load, so its bound actions are the ones run on any change.
const QString AnythingValue = QStringLiteral("Anything");

// The highlighted line of a list box on the design surface.
constexpr TArgb SelectedLineColor = 0xFF0A246A;

// What the browser reports as the value of an option: its text without the blanks around it, with
// one kind of line end, so that the option's attribute and the change function's test agree.
QString OptionValue(const QString& text)
{
    // Trimming comes first and "\r\n" is folded before a lone "\r", so that "a\r\nb" gives "a\nb"
    // and not "a\n\nb"; " Red " gives "Red".
    QString value = TrimBlanks(text);
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    value.replace(u'\r', u'\n');
    return value;
}

// A value list lives as long as its component and always answers to "Anything".
std::unique_ptr<TVLValueContainer> MakeChangeValues()
{
    // The container's own actions are described as an OnChange event, which is how the inspector
    // offers them for the list as a whole.
    auto values = std::make_unique<TVLValueContainer>(AnythingValue);
    values->BoundActions().SetDescription(EventDescription(QStringLiteral("OnChange")));
    return values;
}
} // namespace

// ---- shared part ------------------------------------------------------------------------------

const TVEComponentClassInfo& TVEComponentSelectBase::StaticClassInfo()
{
    using T = TVEComponentSelectBase;
    // These three follow the form control's published properties: FormName goes through its
    // accessors, SelectedIndex and TextAlignement are read and written as raw fields.
    static const TVEComponentClassInfo info(TrtClassBuilder<T, TVEComponentFormControl>("TVEComponentSelectBase")
                                                .Property("FormName", &T::FormFieldName, &T::SetFormFieldName)
                                                .Property("SelectedIndex", &T::m_SelectedIndex)
                                                .Property("TextAlignement", &T::m_TextAlignement));
    return info;
}

// A select starts with a white background; the value container exists before the constructor body
// runs.
TVEComponentSelectBase::TVEComponentSelectBase(TVEDocument* document)
    : TVEComponentFormControl(document, 0xFFFFFFFF), m_Values(MakeChangeValues())
{
    MakeFormField();
}

TVEComponentSelectBase::~TVEComponentSelectBase() = default;

void TVEComponentSelectBase::Assign(const TVEPersistent& source)
{
    const auto* other = VEAssignSource(source, *this);
    // A combo box and a list box share their fields but are not copies of each other.
    if (other && &other->ClassType() == &ClassType() && other != this) {
        // The select fields and the value lists are copied only from a source of exactly this
        // class, and never from itself.
        SetFormFieldName(other->FormFieldName());
        m_SelectedIndex = other->m_SelectedIndex;
        m_TextAlignement = other->m_TextAlignement;
        m_Values->Assign(*other->m_Values);
    }
    // The base part runs in every case, after the select fields.
    TVEComponentFormControl::Assign(source);
}

bool TVEComponentSelectBase::HasPreselection() const
{
    // True only for an index inside the value list: with three values, 0 to 2 qualify, while -1
    // and 3 do not.
    return m_SelectedIndex >= 0 && m_SelectedIndex < m_Values->Count();
}

QString TVEComponentSelectBase::FormResetStatement() const
{
    // A list box given an index it does not have shows none by itself.
    const int option = IsListBox() || HasPreselection() ? m_SelectedIndex : -1;
    // Example: a combo box with three values and SelectedIndex 5 writes ".selectedIndex = "-1"",
    // while a list box keeps 5 as stored.
    return ScriptObject() + QStringLiteral(".selectedIndex = \"%1\"").arg(option);
}

void TVEComponentSelectBase::Paint(TVEBitmap& buffer, const TVERect& /*viewRect*/, int x, int y)
{
    // rect comes back as the area inside the drawn border; the scroll bar or combo button is then
    // cut from it into content.
    TRect rect;
    CoreBitmapUtils::DrawComponentBorder(buffer, DefaultBorder(), ControlBorderStyleOf(BorderStyle()), rect,
                                         Height(), Width(), x, y, BorderColorValue(), BorderWidth());
    TRect content = rect;
    if (IsListBox())
        CoreBitmapUtils::DrawVertScrollBar(buffer, rect, content);
    else
        CoreBitmapUtils::DrawComboButton(buffer, rect, content);
    // When the border and the scroll bar or button leave no room, neither background nor text is
    // drawn.
    if (content.IsEmpty())
        return;
    buffer.FillRectR(content, BackColorValue());

    QFont font(FontFamily());
    // A stored size of zero or less, or a huge one, is clamped to 1 to 5000 so the font stays
    // usable.
    font.setPointSize(std::clamp(FontSize(), 1, 5000));
    buffer.Font() = FontStylesOf(FontStyle(), font);
    const TVLValueList& values = m_Values->Values();

    // A combo box shows only its preselected text, or an empty field, matching the reset the
    // exported page runs.
    if (!IsListBox()) {
        if (!HasPreselection())
            return;
        buffer.SetFontColor(ArgbToColor(FontColorValue()));
        buffer.DrawText(content, DT_NOPREFIX | ControlAlignmentFlag(m_TextAlignement), values.GetItem(m_SelectedIndex)->Value());
        return;
    }

    // Lines as far apart as "Ap" is wide: the look of the exported list at a glance.
    const int pitch = buffer.TextWidth(QStringLiteral("Ap")) + 2;
    // The visible lines are limited by both room and values: a content height of 100 with a pitch
    // of 18 gives 5 lines, or fewer if fewer values exist; the max guards against dividing by
    // zero.
    const int lines = std::min(content.Height() / std::max(pitch, 1), values.Count());
    const uint32_t flags = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | ControlAlignmentFlag(m_TextAlignement);
    for (int i = 0; i < lines; ++i) {
        const TRect line{content.Left, content.Top + i * pitch, content.Right, content.Top + (i + 1) * pitch};
        // Only the line at SelectedIndex is highlighted, in white text; an index outside the drawn
        // lines highlights none.
        if (i == m_SelectedIndex) {
            buffer.FillRectR(line, SelectedLineColor);
            buffer.SetFontColor(ArgbToColor(CoreBitmapUtils::WhiteColor));
        } else {
            buffer.SetFontColor(ArgbToColor(FontColorValue()));
        }
        buffer.DrawText(line, flags, values.GetItem(i)->Value());
    }
}

void TVEComponentSelectBase::CreateEvents()
{
    // Only blur and focus are plain events; a change is handled through the value container's
    // actions.
    for (const TKnownEvent event : {TKnownEvent::OnBlur, TKnownEvent::OnFocus})
        Events().AddKnownEvent(event);
}

void TVEComponentSelectBase::WriteHTML(TScriptGenerator& generator, const QString& /*basePath*/,
                                       const TVEComponentList& /*components*/,
                                       const TVEComponentClassArray& excludedClasses)
{
    // An excluded class writes no markup at all.
    if (IsInstanceOfAny(excludedClasses))
        return;
    QString attributes;
    // Builds one handler attribute: for a component named List1, "OnBlur" gives `
    // onBlur="FnList1OnBlur()"`.
    const auto attribute = [this, &attributes](const QString& event) {
        attributes += QLatin1Char(' ') + event.left(1).toLower() + event.mid(1) + QStringLiteral("=\"Fn") + Name() +
                      event + QStringLiteral("()\"");
    };
    const auto hasActions = [this](const char* event) {
        const TVLEvent* found = Events().FindEvent(QString::fromLatin1(event));
        // A blur or focus attribute is written only when that event has at least one action.
        return found && found->ActionList().Count() > 0;
    };
    if (hasActions("OnBlur"))
        attribute(QStringLiteral("OnBlur"));
    // Same test as the one that writes the change function in WriteScript, so the attribute never
    // names a function that is not emitted.
    if (m_Values->BoundActions().ActionList().Count() > 0 || m_Values->Count() > 0)
        attribute(ChangeEventName());
    if (hasActions("OnFocus"))
        attribute(QStringLiteral("OnFocus"));

    generator.AddLine(QStringLiteral("<select"));
    generator.AddAttrIfNotEmpty(QStringLiteral("id"), Name());
    generator.AddAttrIfNotEmpty(QStringLiteral("class"), QStringLiteral("Cl") + Name());
    generator.AddAttrIfNotEmpty(QStringLiteral("size"), SelectSize());
    generator.AddText(attributes + QLatin1Char('>'));
    generator.BeginBlock(true);
    const TVLValueList& values = m_Values->Values();
    for (int i = 0; i < values.Count(); ++i) {
        const QString& text = values.GetItem(i)->Value();
        generator.AddLine(QStringLiteral("<option"));
        // The value attribute holds OptionValue so it equals the text the change function tests; a
        // text that is blank after trimming writes no value attribute.
        generator.AddAttrIfNotEmpty(QStringLiteral("value"), EscapeAttribute(OptionValue(text)));
        // Only the option at SelectedIndex is marked; an index outside the list marks none.
        if (i == m_SelectedIndex)
            generator.AddText(QStringLiteral("selected>"), true);
        else
            generator.AddText(QStringLiteral(">"));
        // The visible text is escaped but not trimmed, unlike the value attribute.
        generator.AddText(EscapeAttribute(text), true);
        generator.AddText(QStringLiteral("</option>"), true);
    }
    generator.EndBlock(true);
    generator.AddLine(QStringLiteral("</select>"));
    // A drop-down list would show and select its first option; without a preselected one it shows
    // none, as on the design surface, so that choosing the first option is a change too.
    if (!IsListBox() && values.Count() > 0 && !HasPreselection())
        generator.AddLine(QStringLiteral("<script language=\"JavaScript\" type=\"text/JavaScript\">") +
                          FormResetStatement() + QStringLiteral("</script>"));
}

void TVEComponentSelectBase::WriteCSS(TScriptGenerator& generator)
{
    // The base's rules come first, then this component's .Cl<Name> rule, the class WriteHTML gives
    // the select.
    TVEComponentFormControl::WriteCSS(generator);
    const auto px = [](int value) { return QString::number(value) + QStringLiteral("px"); };
    generator.AddLine(QStringLiteral(".Cl") + Name());
    generator.BeginBlock(true);
    generator.AddAttrIfNotEmpty(QStringLiteral("background-color"), BackColor());
    // Example: width 2, style "solid" and colour "#999999" give "2px solid #999999".
    generator.AddAttrIfNotEmpty(QStringLiteral("border"),
                                px(BorderWidth()) + QLatin1Char(' ') + ControlBorderStyleOf(BorderStyle()) +
                                    QLatin1Char(' ') + BorderColor());
    generator.AddAttrIfNotEmpty(QStringLiteral("font-family"), CSSFontFamily(FontFamily()));
    generator.AddAttrIfNotEmpty(QStringLiteral("color"), FontColor());
    // Font size is written in points, while position and size use pixels.
    generator.AddAttrIfNotEmpty(QStringLiteral("font-size"), QString::number(FontSize()) + QStringLiteral("pt"));
    generator.AddAttrIfNotEmpty(QStringLiteral("font-style"), CSSFontStyle(FontStyle()));
    generator.AddAttrIfNotEmpty(QStringLiteral("font-weight"), CSSFontWeight(FontStyle()));
    generator.AddAttrIfNotEmpty(QStringLiteral("position"), QStringLiteral("absolute"));
    generator.AddAttrIfNotEmpty(QStringLiteral("height"), px(Height()));
    generator.AddAttrIfNotEmpty(QStringLiteral("width"), px(Width()));
    generator.AddAttrIfNotEmpty(QStringLiteral("left"), px(Left()));
    generator.AddAttrIfNotEmpty(QStringLiteral("top"), px(Top()));
    generator.AddAttrIfNotEmpty(QStringLiteral("text-align"), ControlAlignmentOf(m_TextAlignement));
    generator.AddAttrIfNotEmpty(QStringLiteral("visibility"),
                                Visible() ? QStringLiteral("inherit") : QStringLiteral("hidden"));
    generator.EndBlock(true);
}

void TVEComponentSelectBase::WriteScript(TScriptGenerator& generator, const TVEComponentList& /*components*/,
                                         const QString& basePath)
{
    // The functions follow the order of the attributes in WriteHTML: blur, change, focus.
    if (TVLEvent* blur = Events().FindEvent(QStringLiteral("OnBlur")))
        WriteEventFunction(generator, Name(), *blur, basePath);

    TVLActionIDContainer& own = m_Values->BoundActions();
    if (own.ActionList().Count() > 0 || m_Values->Count() > 0) {
        // The change function is named like the attribute WriteHTML writes for ChangeEventName.
        generator.AddLine(QStringLiteral("function Fn") + Name() + ChangeEventName() + QStringLiteral("()"));
        generator.BeginBlock(true);
        // The list's own actions run on every change, before any per-value test.
        own.WriteScript(generator, basePath);
        // Each list once: a value that finds the list's own actions ("Anything", an empty text) or
        // those of an earlier value of the same text would run them a second time.
        // One index of the texts and a set of the lists written keep this linear in the options.
        QSet<const TVLActionIDContainer*> written{&own};
        const QHash<QString, TVLValue*> byText = m_Values->ValuesByText();
        const TVLValueList& values = m_Values->Values();
        for (int i = 0; i < values.Count(); ++i) {
            const QString& text = values.GetItem(i)->Value();
            TVLActionIDContainer* actions = m_Values->ActionsOfValue(text, &byText);
            // A value is skipped when it has no action list, an empty one, or one already written.
            if (!actions || actions->ActionList().Count() == 0 || written.contains(actions))
                continue;
            written.insert(actions);
            // Each test compares the live value read through getObject with the same escaped
            // OptionValue text the option carries.
            generator.AddLine(QStringLiteral("if (getObject(\"") + Name() + QStringLiteral("\").value == \"") +
                              EscapeText(OptionValue(text), true) + QStringLiteral("\")"));
            generator.BeginBlock(true);
            actions->WriteScript(generator, basePath);
            generator.EndBlock(true);
        }
        generator.EndBlock(true);
    }

    if (TVLEvent* focus = Events().FindEvent(QStringLiteral("OnFocus")))
        WriteEventFunction(generator, Name(), *focus, basePath);
}

void TVEComponentSelectBase::AddRequiredFunctions(TVLRequiredFunctions& functions,
                                                  const TVEComponentList& /*components*/) const
{
    // getObject is needed only by the per-value tests, and there are none without options.
    if (m_Values->Count() > 0)
        functions.Include(rfGetObject);
}

void TVEComponentSelectBase::FillItemDescriptions(TVLItemDescriptionList& list)
{
    TVEComponentFormControl::FillItemDescriptions(list);
    // The alignment row is placed under the Font category, after the shared appearance rows.
    AddAppearanceRows(list, Tr("Font"), Tr("Font"), Tr("Alignement"));
    // The form name is picked from a fixed list.
    list.AddItem<TVLItemDescription>(QStringLiteral("FormName"), Tr("Form"), Tr("Name"), TVLItemEditorKind::FixedList,
                                     true);
    auto& values = list.AddItem<TVLEditorItemDescription>(QStringLiteral("Values"), Tr("Form"), Tr("Values"),
                                                          TVLItemEditorKind::EditorButton, true);
    values.SetEditorTag(VLEditorTag::ValuesEditor);
    // The values editor opens when a combo or list box is selected.
    SetMainPropertyName(QStringLiteral("esValuesEditor"));
}

void TVEComponentSelectBase::GetLoadRules(TCoreLoadRules& rules) const
{
    // An unknown border style or alignment in a file loads as "default" or "left"; the width and
    // the size are clamped.
    rules.Keyword(QStringLiteral("BorderStyle"), ControlBorderStyles(), QStringLiteral("default"));
    rules.Clamp(QStringLiteral("BorderWidth"));
    rules.Clamp(QStringLiteral("FontSize"));
    rules.Keyword(QStringLiteral("TextAlignement"), ControlTextAlignments(), QStringLiteral("left"));
}

void TVEComponentSelectBase::LoadFromXML(const TVLXMLDocument& doc, TVLXMLElement element, bool readRoot,
                                         bool loadID, bool loadName)
{
    // With readRoot the element of this class is found first, and the base is then told not to
    // search again.
    if (readRoot)
        element = TVLXMLReader::FindElement(element, ClassName());
    TVEComponentFormControl::LoadFromXML(doc, element, false, loadID, loadName);
    const TVLXMLElement values = TVLXMLReader::FindElement(element, QStringLiteral("TVLValueContainer"));
    // A file without a value container leaves the current values and actions as they are.
    if (!values)
        return;
    // Values and bound actions are emptied first, so loaded lists replace rather than add to what
    // is there.
    m_Values->Values().Clear();
    m_Values->BoundActions().Clear();
    m_Values->LoadFromXML(doc, values, false);
    // The list's own actions are found by "Anything", whatever the file says.
    m_Values->SetValue(AnythingValue);
}

TVLXMLElement TVEComponentSelectBase::SaveToXML(TVLXMLDocument& doc, TVLXMLElement parent, TPropFormat format,
                                                quint8 mode)
{
    TVLXMLElement own = TVEComponentFormControl::SaveToXML(doc, parent, format, mode);
    // The value container is saved inside the component's own element, where LoadFromXML looks for
    // it.
    m_Values->SaveToXML(doc, own, format, mode);
    return own;
}

// ---- combo box and list box -------------------------------------------------------------------

const TVEComponentClassInfo& TVEComponentComboBox::StaticClassInfo()
{
    static const TVEComponentClassInfo info(
        TrtClassBuilder<TVEComponentComboBox, TVEComponentSelectBase>("TVEComponentComboBox"));
    return info;
}

TVEComponentComboBox::TVEComponentComboBox(TVEDocument* document) : TVEComponentSelectBase(document)
{
    // The two kinds differ only in the actions they allow.
    SetAllowedActions(InitComboBoxActionClasses());
}

const TVEComponentClassInfo& TVEComponentListBox::StaticClassInfo()
{
    static const TVEComponentClassInfo info(
        TrtClassBuilder<TVEComponentListBox, TVEComponentSelectBase>("TVEComponentListBox"));
    return info;
}

TVEComponentListBox::TVEComponentListBox(TVEDocument* document) : TVEComponentSelectBase(document)
{
    SetAllowedActions(InitListBoxActionClasses());
}

namespace {

// The palette glyphs.

void DrawComboBoxGlyph(QPainter& p)
{
    // A one-line field with the accent drop-down arrow at its right.
    p.drawRect(QRectF(1.5, 5.5, 17, 9));
    p.setBrush(KindGlyph::Accent);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(12, 8.5), QPointF(17, 8.5), QPointF(14.5, 12)}));
}

void DrawListBoxGlyph(QPainter& p)
{
    // A tall box with one highlighted row between plain lines.
    p.drawRect(QRectF(2.5, 1.5, 15, 17));
    p.fillRect(QRectF(4, 7.5, 12, 3), KindGlyph::Accent);
    for (qreal y : {5.0, 13.0, 16.0})
        p.drawLine(QPointF(5, y), QPointF(15, y));
}

} // namespace

void RegisterListKinds()
{
    // Each kind is registered with its palette colour and glyph.
    RegisterComponentClass<TVEComponentComboBox>(TComponentKindLook{QColor(128, 0, 128), &DrawComboBoxGlyph});
    RegisterComponentClass<TVEComponentListBox>(TComponentKindLook{QColor(0, 255, 0), &DrawListBoxGlyph});
}

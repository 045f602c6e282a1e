// The check box and radio button page kinds, with the rule of one checked radio button per group.

#include "CoreComponentsCheck.h"

#include "CoreActionsUtils.h"
#include "CoreBitmapUtils.h"
#include "CoreComponentLoad.h"
#include "CoreItemDescription_Utils.h"
#include "CoreScriptGenerator.h"
#include "CoreUtils.h"
#include "VEBitmap.h"
#include "VEDocument.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSet>

#include <memory>
#include <vector>

namespace
{
// The context groups this file's strings for QCoreApplication::translate, so the "Form", "Name",
// "Checked", "Value" and "Group" rows of both kinds are translated under one name.
constexpr const char* TrContext = "CoreComponentsCheck";

QString Tr(const char* text)
{
    return QCoreApplication::translate(TrContext, text);
}

// Both kinds register the same six events: blur, click, double click, focus, mouse over and mouse
// out. Unlike the edit and memo, there is no change event.
void RegisterEvents(TVLEventContainer& events)
{
    for (const TKnownEvent event : {TKnownEvent::OnBlur, TKnownEvent::OnClick, TKnownEvent::OnDblClick,
                                    TKnownEvent::OnFocus, TKnownEvent::OnMouseOver, TKnownEvent::OnMouseOut})
        events.AddKnownEvent(event);
}

// The same rule for both kinds: a bare control placed absolutely without margin or padding.
void WriteOptionRule(TScriptGenerator& generator, const TCoreComponentBase& component)
{
    // The selector and the class attribute that WriteHTML writes are both built from Name() with
    // the same "Cl" prefix, so the rule follows the element through a rename.
    generator.AddLine(QStringLiteral(".Cl") + component.Name());
    generator.BeginBlock(true);
    generator.AddAttrIfNotEmpty(QStringLiteral("margin"), QStringLiteral("0px"));
    generator.AddAttrIfNotEmpty(QStringLiteral("padding"), QStringLiteral("0px"));
    generator.AddAttrIfNotEmpty(QStringLiteral("position"), QStringLiteral("absolute"));
    // Size and position come straight from the component with no border taken off. A 13 x 13 box
    // at (40, 20) gives height: 13px, width: 13px, left: 40px and top: 20px.
    generator.AddAttrIfNotEmpty(QStringLiteral("height"), QString::number(component.Height()) + QStringLiteral("px"));
    generator.AddAttrIfNotEmpty(QStringLiteral("width"), QString::number(component.Width()) + QStringLiteral("px"));
    generator.AddAttrIfNotEmpty(QStringLiteral("left"), QString::number(component.Left()) + QStringLiteral("px"));
    generator.AddAttrIfNotEmpty(QStringLiteral("top"), QString::number(component.Top()) + QStringLiteral("px"));
    // An invisible component is always hidden. A visible one inherits, so a hidden parent element
    // still hides it.
    generator.AddAttrIfNotEmpty(QStringLiteral("visibility"),
                                component.Visible() ? QStringLiteral("inherit") : QStringLiteral("hidden"));
    generator.EndBlock(true);
}

// Free text as a trimmed attribute value with its quotes and markup as entities.
void AddTextAttribute(TScriptGenerator& generator, const QString& name, const QString& text)
{
    // The text is trimmed before it is escaped, so trimming works on the user's text and never
    // cuts into an entity that EscapeAttribute produced.
    generator.AddAttrIfNotEmpty(name, EscapeAttribute(TrimBlanks(text)));
}

// " Checked" when checked, the event attributes, then the end of the tag.
void EndOptionElement(TScriptGenerator& generator, bool checked, const QString& eventAttributes)
{
    // The caller has already opened the tag with AddLine("<input") and its attributes. This call
    // closes the tag, so it must come after every other attribute. The leading space keeps "
    // Checked" apart from the attribute before it.
    generator.AddText((checked ? QStringLiteral(" Checked") : QString()) + eventAttributes + QLatin1Char('>'));
}

// An option field's reset: checked as the page loaded it.
QString DefaultCheckedReset(const QString& object)
{
    // For an object expression F this yields "F.checked = F.defaultChecked". defaultChecked
    // reflects the Checked attribute written into the page, so a form reset brings back the state
    // set in the designer.
    return object + QStringLiteral(".checked = ") + object + QStringLiteral(".defaultChecked");
}

void PaintPicture(TVEBitmap& buffer, const TVEBitmap& picture, int x, int y, int width, int height)
{
    // A zero or negative width or height draws nothing, so StretchDrawTo never receives an empty
    // or inverted rectangle.
    if (width <= 0 || height <= 0)
        return;
    // TRect takes right and bottom, not width and height. The picture is stretched to the
    // component's size, so a 26 x 26 box shows the 13 x 13 picture at double scale.
    picture.StretchDrawTo(buffer, TRect{x, y, x + width, y + height});
}

// The drawing function and the checked flag are captured by value. Antialiasing is switched off
// before every drawing so the one-pixel bevel lines stay crisp at this tiny size.
std::unique_ptr<TVEBitmap> MakePicture(int width, int height, void (*draw)(QPainter&, bool), bool checked)
{
    return CoreBitmapUtils::MakeDesignerGlyph(width, height, [draw, checked](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        draw(painter, checked);
    });
}

// A sunken 13 x 13 box with a white face, ticked when checked.
void DrawCheckBox(QPainter& p, bool checked)
{
    using namespace CoreBitmapUtils;
    p.fillRect(0, 0, 13, 13, QColor::fromRgb(WhiteColor));
    // The grey and dark lines along the top and left, and the light lines along the bottom and
    // right, give the sunken look. Each later fillRect paints over the earlier ones where they
    // overlap.
    p.fillRect(0, 0, 12, 1, QColor::fromRgb(GreyColor));
    p.fillRect(0, 0, 1, 12, QColor::fromRgb(GreyColor));
    p.fillRect(1, 1, 10, 1, QColor::fromRgb(DarkColor));
    p.fillRect(1, 1, 1, 10, QColor::fromRgb(DarkColor));
    p.fillRect(1, 11, 11, 1, QColor::fromRgb(LightColor));
    p.fillRect(11, 1, 1, 11, QColor::fromRgb(LightColor));
    // An unchecked box ends with its frame and white face.
    if (!checked)
        return;
    // The tick: seven columns, each three pixels high.
    const int tops[] = {5, 6, 7, 6, 5, 4, 3};
    // Column i is at x = 3 + i and covers rows tops[i] to tops[i] + 2. For i = 2 that is x = 5
    // with rows 7 to 9, the lowest point of the tick.
    for (int i = 0; i < 7; ++i)
        p.fillRect(3 + i, tops[i], 1, 3, Qt::black);
}

// A sunken 12 x 12 circle with a white face, with a dot when checked; magenta around it.
void DrawRadioButton(QPainter& p, bool checked)
{
    using namespace CoreBitmapUtils;
    // The face is drawn as a grey outlined ellipse with a white fill inside the 12 x 12 picture
    // that RadioButtonPicture builds.
    p.setPen(QColor::fromRgb(GreyColor));
    p.setBrush(QColor::fromRgb(WhiteColor));
    p.drawEllipse(0, 0, 11, 11);
    p.setPen(QColor::fromRgb(DarkColor));
    p.setBrush(Qt::NoBrush);
    // Qt measures arc angles in sixteenths of a degree. This arc starts at 45 degrees and sweeps
    // 180 degrees counter-clockwise across the upper-left half, giving the dark inner shadow.
    p.drawArc(1, 1, 9, 9, 45 * 16, 180 * 16);
    if (!checked)
        return;
    // The two crossing rectangles, 4 x 2 and 2 x 4, form a dot with cut corners inside x 4 to 7
    // and y 4 to 7.
    p.fillRect(4, 5, 4, 2, Qt::black);
    p.fillRect(5, 4, 2, 4, Qt::black);
}
} // namespace

const TVEBitmap& CheckBoxPicture(bool checked)
{
    // Both pictures are built once, on the first call, and live until the program ends. Index 0
    // holds the unchecked picture and index 1 the checked one, so the returned reference stays
    // valid for every caller.
    static const std::unique_ptr<TVEBitmap> pictures[2] = {MakePicture(13, 13, DrawCheckBox, false),
                                                           MakePicture(13, 13, DrawCheckBox, true)};
    return *pictures[checked ? 1 : 0];
}

const TVEBitmap& RadioButtonPicture(bool checked)
{
    // This uses the same scheme as CheckBoxPicture, with 12 x 12 pictures drawn by
    // DrawRadioButton.
    static const std::unique_ptr<TVEBitmap> pictures[2] = {MakePicture(12, 12, DrawRadioButton, false),
                                                           MakePicture(12, 12, DrawRadioButton, true)};
    return *pictures[checked ? 1 : 0];
}

// ---- check box ------------------------------------------------------------------------------

const TVEComponentClassInfo& TVEComponentCheckBox::StaticClassInfo()
{
    // Checked and Value are bound directly to their fields, so setting them involves no setter
    // logic. FormName goes through FormFieldName and SetFormFieldName.
    static const TVEComponentClassInfo info(
        TrtClassBuilder<TVEComponentCheckBox, TCoreComponentBase>("TVEComponentCheckBox")
            .Property("Checked", &TVEComponentCheckBox::m_Checked)
            .Property("FormName", &TVEComponentCheckBox::FormFieldName, &TVEComponentCheckBox::SetFormFieldName)
            .Property("Value", &TVEComponentCheckBox::m_Value));
    return info;
}

TVEComponentCheckBox::TVEComponentCheckBox(TVEDocument* document) : TCoreComponentBase(document)
{
    MakeFormField();
    SetAllowedActions(InitCheckBoxActionClasses());
}

void TVEComponentCheckBox::Assign(const TVEPersistent& source)
{
    // The check box's own fields are copied only when VEAssignSource yields a pointer. The base
    // Assign runs in every case afterwards.
    if (const auto* other = VEAssignSource(source, *this)) {
        m_Checked = other->m_Checked;
        SetFormFieldName(other->FormFieldName());
        m_Value = other->m_Value;
    }
    TCoreComponentBase::Assign(source);
}

void TVEComponentCheckBox::Paint(TVEBitmap& buffer, const TVERect& /*viewRect*/, int x, int y)
{
    // viewRect is not used. The whole picture for the current m_Checked is drawn at (x, y) in the
    // component's size.
    PaintPicture(buffer, CheckBoxPicture(m_Checked), x, y, Width(), Height());
}

void TVEComponentCheckBox::CreateEvents()
{
    RegisterEvents(Events());
}

void TVEComponentCheckBox::WriteHTML(TScriptGenerator& generator, const QString& /*basePath*/,
                                     const TVEComponentList& /*components*/,
                                     const TVEComponentClassArray& excludedClasses)
{
    // A component whose class is in excludedClasses writes no markup at all.
    if (IsInstanceOfAny(excludedClasses))
        return;
    generator.AddLine(QStringLiteral("<input"));
    generator.AddAttrIfNotEmpty(QStringLiteral("id"), Name());
    generator.AddAttrIfNotEmpty(QStringLiteral("class"), QStringLiteral("Cl") + Name());
    generator.AddAttrIfNotEmpty(QStringLiteral("type"), QStringLiteral("checkbox"));
    AddTextAttribute(generator, QStringLiteral("value"), m_Value);
    // The value attribute comes before the checked flag and the event attributes, and this call
    // closes the input tag.
    EndOptionElement(generator, m_Checked, EventAttributes());
}

void TVEComponentCheckBox::WriteCSS(TScriptGenerator& generator)
{
    // The base rules are written first, then this kind's own absolute-position rule.
    TCoreComponentBase::WriteCSS(generator);
    WriteOptionRule(generator, *this);
}

void TVEComponentCheckBox::WriteScript(TScriptGenerator& generator, const TVEComponentList& /*components*/,
                                       const QString& basePath)
{
    // Only the event handler functions are written, because the control needs no script of its
    // own.
    WriteEventFunctions(generator, basePath);
}

void TVEComponentCheckBox::FillItemDescriptions(TVLItemDescriptionList& list)
{
    TCoreComponentBase::FillItemDescriptions(list);
    const QString form = Tr("Form");
    // All three rows are grouped under the translated "Form" category. The form name is picked
    // from a fixed list rather than typed.
    list.AddItem<TVLItemDescription>(QStringLiteral("FormName"), form, Tr("Name"), TVLItemEditorKind::FixedList, true);
    list.AddItem<TVLBinaryItemDescription>(QStringLiteral("Checked"), form, Tr("Checked"), TVLItemEditorKind::Binary,
                                           true);
    list.AddItem<TVLItemDescription>(QStringLiteral("Value"), form, Tr("Value"), TVLItemEditorKind::Text, true);
    // Value is set as the main property, the same choice the radio button makes.
    SetMainPropertyName(QStringLiteral("Value"));
}

QString TVEComponentCheckBox::FormResetStatement() const
{
    // The check box and the radio button share this reset through DefaultCheckedReset.
    return DefaultCheckedReset(ScriptObject());
}

// ---- radio button ---------------------------------------------------------------------------

const TVEComponentClassInfo& TVEComponentRadioButton::StaticClassInfo()
{
    // Unlike the check box, Checked and GroupName go through setters, so setting either property
    // runs ApplyGroupRule. Value still binds its field directly.
    static const TVEComponentClassInfo info(
        TrtClassBuilder<TVEComponentRadioButton, TCoreComponentBase>("TVEComponentRadioButton")
            .Property("Checked", &TVEComponentRadioButton::m_Checked, &TVEComponentRadioButton::SetChecked)
            .Property("FormName", &TVEComponentRadioButton::FormFieldName, &TVEComponentRadioButton::SetFormFieldName)
            .Property("GroupName", &TVEComponentRadioButton::m_GroupName, &TVEComponentRadioButton::SetGroupName)
            .Property("Value", &TVEComponentRadioButton::m_Value));
    return info;
}

TVEComponentRadioButton::TVEComponentRadioButton(TVEDocument* document) : TCoreComponentBase(document)
{
    MakeFormField();
    SetAllowedActions(InitRadioButtonActionClasses());
}

void TVEComponentRadioButton::Assign(const TVEPersistent& source)
{
    if (const auto* other = VEAssignSource(source, *this)) {
        // Because the fields are written directly, two buttons of one group can both be checked
        // after Assign until a setter runs for one of them.
        m_Checked = other->m_Checked;
        SetFormFieldName(other->FormFieldName());
        m_GroupName = other->m_GroupName;
        m_Value = other->m_Value;
    }
    TCoreComponentBase::Assign(source);
}

void TVEComponentRadioButton::SetChecked(bool value)
{
    // An unchanged value returns early. Setting Checked to true on a button that is already
    // checked leaves the rest of its group alone.
    if (m_Checked == value)
        return;
    m_Checked = value;
    // When ApplyGroupRule calls SetChecked(false) on another button, that call reaches
    // ApplyGroupRule again but returns at once because the button is now unchecked. The recursion
    // therefore stops after one level.
    ApplyGroupRule();
}

void TVEComponentRadioButton::SetGroupName(const QString& value)
{
    if (m_GroupName == value)
        return;
    m_GroupName = value;
    // Moving a checked button into a group unchecks that group's checked button, just as checking
    // it there would.
    ApplyGroupRule();
}

// The group rule of a whole read, applied once at its end: in each group where the read checked a
// button, the last one it checked stays checked and every other checked button of that group in
// the tree is unchecked, as checking them one after the other would leave them.
class TVEComponentRadioButton::TGroupsAfterRead : public TCoreTreeLoad::TDeferred
{
public:
    // Buttons are listed per root, so a read that fills several trees settles each tree
    // separately. A button checked twice appears twice, which does no harm because only the last
    // entry for a group is kept.
    void Add(TVEComponentRadioButton& button) { m_Checked[button.GetRoot()].push_back(&button); }

    void Run() override
    {
        // Run makes one pass for each root that the read touched.
        for (auto it = m_Checked.cbegin(); it != m_Checked.cend(); ++it) {
            TVEComponentList buttons(false);
            // Every radio button under the root is collected, not only the ones read, because
            // buttons already on the page must also be unchecked.
            it.key()->CollectComponents(&StaticClassInfo(), buttons);
            // Only buttons still in the tree count (a failed read may have lost some).
            QSet<const TVEComponent*> present;
            for (const TVEComponent* c : buttons)
                present.insert(c);
            QHash<QString, const TVEComponentRadioButton*> kept;
            QSet<const TVEComponent*> read;
            for (const TVEComponentRadioButton* button : it.value()) {
                read.insert(button);
                // QHash::insert replaces any earlier entry, so the last checked button in read
                // order wins its group. If the read checks A and then B in group g, kept["g"] is
                // B. Buttons in no group are never entered.
                if (present.contains(button) && button->m_Checked && button->m_GroupName != NoneEntry())
                    kept.insert(button->m_GroupName, button);
            }
            for (TVEComponent* c : buttons) {
                auto* button = static_cast<TVEComponentRadioButton*>(c);
                const auto winner = kept.constFind(button->m_GroupName);
                // A button is skipped when it is unchecked, when its group has no winner, or when
                // it is the winner itself. Buttons in no group find no winner and stay as they
                // are.
                if (!button->m_Checked || winner == kept.cend() || winner.value() == button)
                    continue;
                // The field is written directly rather than through SetChecked, so ending the read
                // triggers no further group rule and no new deferral.
                button->m_Checked = false;
                // A button the read did not check was there before it (a paste into a page): its
                // change goes with the paste. What the read checked is in the read's own record.
                if (!read.contains(button))
                    button->UncheckedByGroup();
            }
        }
    }

private:
    // The map is keyed by root component. Each value keeps the buttons in the order the read
    // checked them, and that order decides each group's winner.
    QHash<TVEComponent*, std::vector<TVEComponentRadioButton*>> m_Checked;
};

void TVEComponentRadioButton::ApplyGroupRule()
{
    // A button in no group, or one that was just unchecked, has no rule to enforce.
    if (m_GroupName == NoneEntry() || !m_Checked)
        return;
    // A read resolves the groups once at its end instead of walking the page for every button.
    if (TCoreTreeLoad* load = TCoreTreeLoad::Current()) {
        // The button is added to the read's TGroupsAfterRead, whose Run settles all groups of that
        // read together.
        load->Deferred<TGroupsAfterRead>(&StaticClassInfo()).Add(*this);
        return;
    }
    TVEComponentList buttons(false);
    // The whole tree under the root is searched, so buttons in different containers of one page
    // can share a group.
    GetRoot()->CollectComponents(&StaticClassInfo(), buttons);
    // From the last to the first: the group holds at most one other checked button.
    for (int i = buttons.Count() - 1; i >= 0; --i) {
        auto* other = static_cast<TVEComponentRadioButton*>(buttons[i]);
        if (other != this && other->m_GroupName == m_GroupName && other->m_Checked) {
            // Unchecking goes through SetChecked, and UncheckedByGroup then records it as an
            // implied change from true to false.
            other->SetChecked(false);
            other->UncheckedByGroup();
            return;
        }
    }
}

void TVEComponentRadioButton::UncheckedByGroup()
{
    // With no owner document or no editing session, nothing is recorded and the change lives only
    // in the field.
    if (TVEDocumentEditing* editing = m_OwnerDocument ? m_OwnerDocument->Editing() : nullptr)
        editing->ImpliedChange(*this, QStringLiteral("Checked"), QVariant(true), QVariant(false));
}

QString TVEComponentRadioButton::FormResetStatement() const
{
    return DefaultCheckedReset(ScriptObject());
}

void TVEComponentRadioButton::Paint(TVEBitmap& buffer, const TVERect& /*viewRect*/, int x, int y)
{
    // viewRect is not used, as for the check box. The picture is chosen by m_Checked and stretched
    // to the component's size.
    PaintPicture(buffer, RadioButtonPicture(m_Checked), x, y, Width(), Height());
}

void TVEComponentRadioButton::CreateEvents()
{
    RegisterEvents(Events());
}

void TVEComponentRadioButton::WriteHTML(TScriptGenerator& generator, const QString& /*basePath*/,
                                        const TVEComponentList& /*components*/,
                                        const TVEComponentClassArray& excludedClasses)
{
    // A component whose class is in excludedClasses writes no markup at all.
    if (IsInstanceOfAny(excludedClasses))
        return;
    generator.AddLine(QStringLiteral("<input"));
    generator.AddAttrIfNotEmpty(QStringLiteral("type"), QStringLiteral("radio"));
    generator.AddAttrIfNotEmpty(QStringLiteral("id"), Name());
    generator.AddAttrIfNotEmpty(QStringLiteral("class"), QStringLiteral("Cl") + Name());
    // A button in no group gets no name attribute, so the browser does not tie it to any other
    // button. Buttons with the same group share a name, which is what makes the browser keep one
    // of them checked.
    if (m_GroupName != NoneEntry())
        AddTextAttribute(generator, QStringLiteral("name"), m_GroupName);
    AddTextAttribute(generator, QStringLiteral("value"), m_Value);
    // The value attribute comes before the checked flag and the events, and this call closes the
    // tag.
    EndOptionElement(generator, m_Checked, EventAttributes());
}

void TVEComponentRadioButton::WriteCSS(TScriptGenerator& generator)
{
    // The base rules come first, then the same absolute-position rule the check box uses.
    TCoreComponentBase::WriteCSS(generator);
    WriteOptionRule(generator, *this);
}

void TVEComponentRadioButton::WriteScript(TScriptGenerator& generator, const TVEComponentList& /*components*/,
                                          const QString& basePath)
{
    WriteEventFunctions(generator, basePath);
}

void TVEComponentRadioButton::FillItemDescriptions(TVLItemDescriptionList& list)
{
    TCoreComponentBase::FillItemDescriptions(list);
    const QString form = Tr("Form");
    list.AddItem<TVLItemDescription>(QStringLiteral("FormName"), form, Tr("Name"), TVLItemEditorKind::FixedList, true);
    list.AddItem<TVLItemDescription>(QStringLiteral("Value"), form, Tr("Value"), TVLItemEditorKind::Text, true);
    SetMainPropertyName(QStringLiteral("Value"));
    // Unlike the form name, the group is an editable list, so a new group name can be typed as
    // well as chosen.
    list.AddItem<TVLItemDescription>(QStringLiteral("GroupName"), form, Tr("Group"), TVLItemEditorKind::EditableList,
                                     true);
    list.AddItem<TVLBinaryItemDescription>(QStringLiteral("Checked"), form, Tr("Checked"), TVLItemEditorKind::Binary,
                                           true);
}

namespace {

// The palette glyphs.

void DrawCheckBoxGlyph(QPainter& p)
{
    // The half-pixel offsets place the one-pixel outline on pixel centres, so the 13 x 13 box
    // stays sharp.
    p.drawRect(QRectF(3.5, 3.5, 13, 13));
    p.setPen(QPen(KindGlyph::Accent, 2));
    // The tick is a two-pixel polyline in the accent colour, drawn over the box.
    p.drawPolyline(QPolygonF({QPointF(6, 10), QPointF(9, 13), QPointF(14, 6)}));
}

void DrawRadioButtonGlyph(QPainter& p)
{
    // The outer ring uses the current pen. The inner dot is then filled with the accent colour and
    // no outline.
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    p.setBrush(KindGlyph::Accent);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(10, 10), 3, 3);
}

} // namespace

void RegisterCheckControlKinds()
{
    // Each kind is registered with its palette colour and the glyph function defined above.
    RegisterComponentClass<TVEComponentCheckBox>(TComponentKindLook{QColor(128, 128, 255), &DrawCheckBoxGlyph});
    RegisterComponentClass<TVEComponentRadioButton>(TComponentKindLook{QColor(255, 177, 100), &DrawRadioButtonGlyph});
}

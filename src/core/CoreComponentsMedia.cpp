// The media page kinds: the library picture with its roll-over, the Flash movie and the inline frame.

#include "CoreComponentsMedia.h"

#include "CoreActions_Kinds.h"
#include "CoreActionsUtils.h"
#include "CoreBitmapUtils.h"
#include "CoreComponentLoad.h"
#include "CoreItemDescription_Utils.h"
#include "CoreLibrary.h"
#include "CoreScriptGenerator.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "VEBitmap.h"
#include "VEScopeGuard.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

namespace
{
// Context under which Tr looks up translations, so every label this file shows in the property
// list shares one translation group.
constexpr const char* TrContext = "CoreComponentsMedia";

// Qt's translate returns the source text itself when no translation is loaded, so labels always
// have text.
QString Tr(const char* text)
{
    return QCoreApplication::translate(TrContext, text);
}

// Colours of the placeholder drawn where a kind has no content to show. The dashed frame
// alternates its two colours every PlaceholderDashLength pixels. Each kind has its own cross
// colour so the three placeholders can be told apart on the design surface.
constexpr TArgb PlaceholderFrameColor = 0xFF666666;
constexpr TArgb PlaceholderDashColor = 0xFFDDDDDD;
constexpr int PlaceholderDashLength = 6;
constexpr TArgb FlashCrossColor = 0xFFFF0000;
constexpr TArgb IFrameCrossColor = 0xFF009900;
constexpr TArgb ImageCrossColor = 0xFF0000FF;

// The border keyword that means no border. It is the fallback for styles read or stored, the value
// "default" is rewritten to, and the style Flash always paints with.
const QString NoBorder = QStringLiteral("none");

// The item of that ID when it is of class T; nothing for an empty ID, another class, or without a
// running program's library.
template <typename T>
const T* LibraryItemOf(const QString& id)
{
    // An empty ID returns before the library is touched, and GlobalLibrary is only reached while
    // TCoreServices exists, so this can run outside a running program.
    if (id.isEmpty() || !TCoreServices::Exists())
        return nullptr;
    // dynamic_cast gives null both when the found item is of another class and when FindByID
    // itself gives null, so callers need only one check.
    return dynamic_cast<const T*>(GlobalLibrary().FindByID(id));
}

// The style written to CSS and used for painting: one of the offered styles, "default" (which has
// no CSS meaning on these elements and draws nothing on the design surface) taken as "none".
QString EffectiveBorderStyle(const QString& style)
{
    // AllowedValue gets NoBorder as its fallback. Example: "default" comes back as "default" and
    // is then turned into "none", so the CSS and the painted border agree.
    const QString value = AllowedValue(style, MediaBorderStyles(), NoBorder);
    return value == u"default" ? NoBorder : value;
}

// A listed style with a width of 0 or less also counts as borderless. For example, "solid" at
// width 0 shows nothing, so callers add the dashed frame to keep the component's extent visible.
bool DrawsNoBorder(const QString& effectiveStyle, int borderWidth)
{
    return effectiveStyle == NoBorder || borderWidth <= 0;
}

// Skipped for an empty rectangle, e.g. a component so small that its border consumes it.
void PaintDashedFrame(TVEBitmap& buffer, const TRect& rect)
{
    if (!rect.IsEmpty())
        buffer.FrameRectDashed(rect, PlaceholderFrameColor, PlaceholderDashColor, PlaceholderDashLength);
}

// The cross through Rect (end points included) and the kind's designer picture 5 pixels inside it.
void PaintPlaceholder(TVEBitmap& buffer, const TRect& rect, TArgb crossColor, const TVEBitmap& glyph)
{
    // An empty rectangle gets neither cross nor glyph.
    if (rect.IsEmpty())
        return;
    // Right and Bottom lie just outside the rectangle, so the -1 puts the diagonals' ends on its
    // last pixels.
    buffer.Line(rect.Left, rect.Bottom - 1, rect.Right - 1, rect.Top, crossColor, true);
    buffer.Line(rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1, crossColor, true);
    // Computed in 64 bits so extreme coordinates cannot overflow. The 10 is the 5-pixel margin on
    // each side. Example: a 100x40 rectangle leaves 90x30, and the glyph is clipped to the smaller
    // of that and its own size. A 10x10 rectangle leaves 0, so only the cross is drawn.
    const qint64 width = qint64(rect.Right) - rect.Left - 10;
    const qint64 height = qint64(rect.Bottom) - rect.Top - 10;
    if (width > 0 && height > 0)
        glyph.DrawRectToPos(buffer, rect.Left + 5, rect.Top + 5,
                            TRect{0, 0, int(std::min<qint64>(width, glyph.Width())),
                                  int(std::min<qint64>(height, glyph.Height()))});
}

// Draws the component's border and gives the rectangle inside it.
TRect PaintBorder(TVEBitmap& buffer, const QString& style, TArgb color, int borderWidth,
                  const TCoreComponentBase& component, int x, int y)
{
    // The default border is None, so only the kind's own style and width decide what is drawn.
    // Note that Height is passed before Width.
    TRect rect;
    CoreBitmapUtils::DrawComponentBorder(buffer, CoreBitmapUtils::TDefaultBorder::None, style, rect, component.Height(),
                                         component.Width(), x, y, color, borderWidth);
    return rect;
}

// Example: 12 gives "12px"; negative values keep their sign.
QString Pixels(int value)
{
    return QString::number(value) + QStringLiteral("px");
}

// Height and width are parameters so callers can pass the size left inside a border. A hidden
// component gets "hidden"; a visible one gets "inherit", so a hidden container still hides it.
void AddPositionDeclarations(TScriptGenerator& generator, const TCoreComponentBase& component, int height, int width)
{
    // Every value written here is non-empty, so each declaration always appears.
    generator.AddAttrIfNotEmpty(QStringLiteral("position"), QStringLiteral("absolute"));
    generator.AddAttrIfNotEmpty(QStringLiteral("height"), Pixels(height));
    generator.AddAttrIfNotEmpty(QStringLiteral("width"), Pixels(width));
    generator.AddAttrIfNotEmpty(QStringLiteral("left"), Pixels(component.Left()));
    generator.AddAttrIfNotEmpty(QStringLiteral("top"), Pixels(component.Top()));
    generator.AddAttrIfNotEmpty(QStringLiteral("visibility"),
                                component.Visible() ? QStringLiteral("inherit") : QStringLiteral("hidden"));
}

// The rule of the picture and the inline frame: the border, then the position with the size inside
// a drawn border (never below 0).
void WriteBorderedRule(TScriptGenerator& generator, const TCoreComponentBase& component, TArgb color,
                       const QString& style, int borderWidth)
{
    // Negative border widths are written as 0.
    const QString effective = EffectiveBorderStyle(style);
    const int width = std::max(borderWidth, 0);
    generator.AddLine(QStringLiteral(".Cl") + component.Name());
    // The scope guard closes the rule's block however the rest of the function leaves.
    generator.BeginBlock(true);
    auto close = MakeScopeGuard([&generator] { generator.EndBlock(true); });
    // The shorthand declaration: width, effective style and the colour, e.g. "3px solid " followed
    // by the colour's HTML form.
    generator.AddAttrIfNotEmpty(QStringLiteral("border"), Pixels(width) + QLatin1Char(' ') + effective +
                                                              QLatin1Char(' ') + CoreBitmapUtils::ArgbToHTML(color));
    // Both sides of a drawn border are taken off so that border plus size equals the component's
    // size. Example: 100x50 at 3px solid gives 94x44; with "none" or "default" it stays 100x50
    // whatever the width. A 4x4 component at 3px is clamped to 0x0 instead of going negative.
    const qint64 inset = effective == NoBorder ? 0 : 2 * qint64(width);
    AddPositionDeclarations(generator, component, int(std::max<qint64>(component.Height() - inset, 0)),
                            int(std::max<qint64>(component.Width() - inset, 0)));
}

// Leaves the start tag open so callers can add their attributes and then write ">". The class "Cl"
// plus the name matches the ".Cl" rule each kind writes in WriteCSS.
void StartElement(TScriptGenerator& generator, const QString& tag, const QString& name)
{
    generator.AddLine(QLatin1Char('<') + tag);
    generator.AddAttrIfNotEmpty(QStringLiteral("id"), name);
    generator.AddAttrIfNotEmpty(QStringLiteral("class"), QStringLiteral("Cl") + name);
}

// On load, BorderStyle is restricted to MediaBorderStyles with "none" as fallback, and BorderWidth
// gets a Clamp rule; both kinds with borders share these rules.
void AddBorderLoadRules(TCoreLoadRules& rules)
{
    rules.Keyword(QStringLiteral("BorderStyle"), MediaBorderStyles(), NoBorder);
    rules.Clamp(QStringLiteral("BorderWidth"));
}

// A function-local static, so all Flash components share one array that each constructor hands to
// SetAllowedActions. Flash allows only position actions.
TArrayActionsClass& InitFlashActionClasses()
{
    static TArrayActionsClass actions;
    return FillActionClasses(actions, {&TVLActionPosition::StaticClassInfo()});
}

TArrayActionsClass& InitIFrameActionClasses()
{
    // The inline frame allows border, location, position and visibility actions.
    static TArrayActionsClass actions;
    return FillActionClasses(actions, {&TVLActionBorder::StaticClassInfo(), &TVLActionLocation::StaticClassInfo(),
                                       &TVLActionPosition::StaticClassInfo(), &TVLActionVisibility::StaticClassInfo()});
}

TArrayActionsClass& InitImageActionClasses()
{
    // The picture allows border, image, position and visibility actions.
    static TArrayActionsClass actions;
    return FillActionClasses(actions, {&TVLActionBorder::StaticClassInfo(), &TVLActionImage::StaticClassInfo(),
                                       &TVLActionPosition::StaticClassInfo(), &TVLActionVisibility::StaticClassInfo()});
}

// The picture's events, in the order CreateEvents creates them and in which WriteHTML writes
// handler attributes and WriteScript writes functions.
constexpr TKnownEvent ImageEvents[] = {TKnownEvent::OnClick, TKnownEvent::OnDblClick,
                                       TKnownEvent::OnMouseOver, TKnownEvent::OnMouseOut};
} // namespace

const QStringList& MediaBorderStyles()
{
    // "default" is listed so stored values can keep it, but EffectiveBorderStyle turns it into
    // "none" for painting and CSS.
    static const QStringList styles{QStringLiteral("default"), QStringLiteral("inset"), QStringLiteral("none"),
                                    QStringLiteral("outset"), QStringLiteral("solid")};
    return styles;
}

const QStringList& FlashQualities()
{
    // The first entry, "high", is the fallback for Quality in both WriteHTML and the load rules.
    static const QStringList qualities{QStringLiteral("high"), QStringLiteral("low")};
    return qualities;
}

// ---- Flash ----------------------------------------------------------------------------------

const TVEComponentClassInfo& TVEComponentFlash::StaticClassInfo()
{
    // Built once on the first call. BackColor is persisted through its string accessors, so it is
    // saved as HTML colour text while held as ARGB. Quality and FlashID are persisted straight
    // from their fields.
    static const TVEComponentClassInfo info(
        TrtClassBuilder<TVEComponentFlash, TCoreComponentBase>("TVEComponentFlash")
            .Property("BackColor", &TVEComponentFlash::BackColor, &TVEComponentFlash::SetBackColor)
            .Property("Quality", &TVEComponentFlash::m_Quality)
            .Property("FlashID", &TVEComponentFlash::m_FlashID));
    return info;
}

TVEComponentFlash::TVEComponentFlash(TVEDocument* document) : TCoreComponentBase(document)
{
    SetAllowedActions(InitFlashActionClasses());
}

QString TVEComponentFlash::BackColor() const
{
    return CoreBitmapUtils::ArgbToHTML(m_BackColor);
}

void TVEComponentFlash::SetBackColor(const QString& value)
{
    m_BackColor = CoreBitmapUtils::HTMLToArgb(value);
}

QString TVEComponentFlash::MovieAddress() const
{
    // Empty when there is no ID, no running library, or the item is not a Flash movie; WriteHTML
    // then leaves out the data attribute and the movie parameter's value.
    const TLibFlash* movie = LibraryItemOf<TLibFlash>(m_FlashID);
    return movie ? movie->GetWebReference() : QString();
}

void TVEComponentFlash::Assign(const TVEPersistent& source)
{
    // Own fields are copied only when VEAssignSource yields a source of this class; the base
    // properties are assigned in every case, after the fields.
    if (const auto* other = VEAssignSource(source, *this)) {
        m_BackColor = other->m_BackColor;
        m_Quality = other->m_Quality;
        m_FlashID = other->m_FlashID;
    }
    TCoreComponentBase::Assign(source);
}

void TVEComponentFlash::Paint(TVEBitmap& buffer, const TVERect& /*viewRect*/, int x, int y)
{
    // Flash has no border properties, so it paints with NoBorder at width 0 and the rectangle is
    // the whole component.
    const TRect rect = PaintBorder(buffer, NoBorder, PlaceholderFrameColor, 0, *this, x, y);
    if (rect.IsEmpty())
        return;
    // The background colour first, then the dashed frame and the cross on top of it, since no
    // movie is previewed.
    buffer.FillRectR(rect, m_BackColor);
    PaintDashedFrame(buffer, rect);
    PaintPlaceholder(buffer, rect, FlashCrossColor, FlashBitmap());
}

void TVEComponentFlash::WriteHTML(TScriptGenerator& generator, const QString& /*basePath*/,
                                  const TVEComponentList& /*components*/, const TVEComponentClassArray& excludedClasses)
{
    // Excluded classes produce no markup at all.
    if (IsInstanceOfAny(excludedClasses))
        return;
    // The address is percent-encoded already; as an attribute it still needs its "&" escaped.
    const QString address = EscapeAttribute(MovieAddress());
    // The object's width and height attributes carry the full component size, since Flash has no
    // border to subtract.
    StartElement(generator, QStringLiteral("object"), Name());
    generator.AddAttrIfNotEmpty(QStringLiteral("data"), address);
    generator.AddAttrIfNotEmpty(QStringLiteral("type"), QStringLiteral("application/x-shockwave-flash"));
    generator.AddAttrIfNotEmpty(QStringLiteral("width"), Pixels(Width()));
    generator.AddAttrIfNotEmpty(QStringLiteral("height"), Pixels(Height()));
    // Closes the start tag opened by StartElement.
    generator.AddText(QStringLiteral(">"));
    {
        // The parameters sit in their own block; the guard closes it before the closing tag is
        // written.
        generator.BeginBlock(false);
        auto back = MakeScopeGuard([&generator] { generator.EndBlock(false); });
        // Each parameter is one line of the form <param name="..." value="...">; an empty value
        // leaves out the value attribute.
        const auto param = [&generator](const char* name, const QString& value) {
            generator.AddLine(QStringLiteral("<param"));
            generator.AddAttrIfNotEmpty(QStringLiteral("name"), QString::fromLatin1(name));
            generator.AddAttrIfNotEmpty(QStringLiteral("value"), value);
            generator.AddText(QStringLiteral(">"));
        };
        // The movie parameter repeats the escaped address given as data.
        param("movie", address);
        param("bgcolor", BackColor());
        // A stored quality outside FlashQualities is written as "high".
        param("quality", AllowedValue(m_Quality, FlashQualities(), FlashQualities().first()));
    }
    generator.AddLine(QStringLiteral("</object>"));
}

void TVEComponentFlash::WriteCSS(TScriptGenerator& generator)
{
    // The base rules come first, then this component's own rule at full size.
    TCoreComponentBase::WriteCSS(generator);
    generator.AddLine(QStringLiteral(".Cl") + Name());
    generator.BeginBlock(true);
    auto close = MakeScopeGuard([&generator] { generator.EndBlock(true); });
    AddPositionDeclarations(generator, *this, Height(), Width());
}

void TVEComponentFlash::FillItemDescriptions(TVLItemDescriptionList& list)
{
    TCoreComponentBase::FillItemDescriptions(list);
    const QString attribute = Tr("Attribute");
    list.AddItem<TVLItemDescription>(QStringLiteral("FlashID"), attribute, Tr("Location"),
                                     TVLItemEditorKind::LibraryFlash, true);
    // FlashID is registered as the main property.
    SetMainPropertyName(QStringLiteral("FlashID"));
    // The binary editor maps false to "high" and true to "low", each shown with its own picture.
    auto& quality = list.AddItem<TVLBinaryItemDescription>(QStringLiteral("Quality"), attribute, Tr("Quality"),
                                                           TVLItemEditorKind::Binary, true);
    quality.SetFalseText(QStringLiteral("high"));
    quality.SetTrueText(QStringLiteral("low"));
    quality.SetUsePictures(true);
    quality.SetFalsePicture(ValuePictures().Find(u"SWFHIGH"));
    quality.SetTruePicture(ValuePictures().Find(u"SWFLOW"));
    list.AddItem<TVLItemDescription>(QStringLiteral("BackColor"), Tr("Background"), Tr("Color"),
                                     TVLItemEditorKind::Color, true);
}

void TVEComponentFlash::GetLoadRules(TCoreLoadRules& rules) const
{
    // Only Quality needs a load rule, since Flash has no border properties.
    rules.Keyword(QStringLiteral("Quality"), FlashQualities(), FlashQualities().first());
}

// ---- inline frame ---------------------------------------------------------------------------

const TVEComponentClassInfo& TVEComponentIFrame::StaticClassInfo()
{
    // BorderColor is persisted as HTML text through its accessors; the other three properties
    // straight from their fields.
    static const TVEComponentClassInfo info(
        TrtClassBuilder<TVEComponentIFrame, TCoreComponentBase>("TVEComponentIFrame")
            .Property("BorderColor", &TVEComponentIFrame::BorderColor, &TVEComponentIFrame::SetBorderColor)
            .Property("BorderStyle", &TVEComponentIFrame::m_BorderStyle)
            .Property("BorderWidth", &TVEComponentIFrame::m_BorderWidth)
            .Property("Location", &TVEComponentIFrame::m_Location));
    return info;
}

TVEComponentIFrame::TVEComponentIFrame(TVEDocument* document) : TCoreComponentBase(document)
{
    SetAllowedActions(InitIFrameActionClasses());
}

QString TVEComponentIFrame::BorderColor() const
{
    return CoreBitmapUtils::ArgbToHTML(m_BorderColor);
}

void TVEComponentIFrame::SetBorderColor(const QString& value)
{
    m_BorderColor = CoreBitmapUtils::HTMLToArgb(value);
}

void TVEComponentIFrame::Assign(const TVEPersistent& source)
{
    if (const auto* other = VEAssignSource(source, *this)) {
        m_BorderColor = other->m_BorderColor;
        m_BorderStyle = other->m_BorderStyle;
        m_BorderWidth = other->m_BorderWidth;
        m_Location = other->m_Location;
    }
    TCoreComponentBase::Assign(source);
}

void TVEComponentIFrame::Paint(TVEBitmap& buffer, const TVERect& /*viewRect*/, int x, int y)
{
    // The effective style, so "default" paints like "none".
    const QString style = EffectiveBorderStyle(m_BorderStyle);
    const TRect rect = PaintBorder(buffer, style, m_BorderColor, m_BorderWidth, *this, x, y);
    // The dashed frame appears only when no border is drawn, so the frame's extent stays visible.
    if (DrawsNoBorder(style, m_BorderWidth))
        PaintDashedFrame(buffer, rect);
    // The cross is always drawn, since the frame's page is not previewed.
    PaintPlaceholder(buffer, rect, IFrameCrossColor, IFrameBitmap());
}

void TVEComponentIFrame::WriteHTML(TScriptGenerator& generator, const QString& /*basePath*/,
                                   const TVEComponentList& /*components*/, const TVEComponentClassArray& excludedClasses)
{
    if (IsInstanceOfAny(excludedClasses))
        return;
    StartElement(generator, QStringLiteral("iframe"), Name());
    // Blanks are trimmed and the address escaped; an empty location writes no src.
    generator.AddAttrIfNotEmpty(QStringLiteral("src"), EscapeAttribute(TrimBlanks(m_Location)));
    // The frame's own border is turned off because the border comes from the CSS rule.
    generator.AddAttrIfNotEmpty(QStringLiteral("frameborder"), QStringLiteral("0"));
    generator.AddAttrIfNotEmpty(QStringLiteral("scrolling"), QStringLiteral("auto"));
    // The element is closed at once and has no content.
    generator.AddText(QStringLiteral("></iframe>"));
}

void TVEComponentIFrame::WriteCSS(TScriptGenerator& generator)
{
    TCoreComponentBase::WriteCSS(generator);
    WriteBorderedRule(generator, *this, m_BorderColor, m_BorderStyle, m_BorderWidth);
}

void TVEComponentIFrame::FillItemDescriptions(TVLItemDescriptionList& list)
{
    TCoreComponentBase::FillItemDescriptions(list);
    list.AddItem<TVLItemDescription>(QStringLiteral("Location"), Tr("Attribute"), Tr("Location"),
                                     TVLItemEditorKind::Text, true);
    SetMainPropertyName(QStringLiteral("Location"));
    AddBorderRows(list);
}

void TVEComponentIFrame::GetLoadRules(TCoreLoadRules& rules) const
{
    AddBorderLoadRules(rules);
}

// ---- picture --------------------------------------------------------------------------------

const TVEComponentClassInfo& TVEComponentImage::StaticClassInfo()
{
    // PicID is set through SetPicID, so setting it through the class info can resize the
    // component; PicOverID is set directly and never resizes.
    static const TVEComponentClassInfo info(
        TrtClassBuilder<TVEComponentImage, TCoreComponentBase>("TVEComponentImage")
            .Property("BorderColor", &TVEComponentImage::BorderColor, &TVEComponentImage::SetBorderColor)
            .Property("BorderStyle", &TVEComponentImage::m_BorderStyle)
            .Property("BorderWidth", &TVEComponentImage::m_BorderWidth)
            .Property("PicID", &TVEComponentImage::m_PicID, &TVEComponentImage::SetPicID)
            .Property("PicOverID", &TVEComponentImage::m_PicOverID));
    return info;
}

TVEComponentImage::TVEComponentImage(TVEDocument* document) : TCoreComponentBase(document)
{
    SetAllowedActions(InitImageActionClasses());
}

QString TVEComponentImage::BorderColor() const
{
    return CoreBitmapUtils::ArgbToHTML(m_BorderColor);
}

void TVEComponentImage::SetBorderColor(const QString& value)
{
    m_BorderColor = CoreBitmapUtils::HTMLToArgb(value);
}

void TVEComponentImage::SetPicID(const QString& value)
{
    // The same ID changes nothing, so choosing the picture again keeps a size the user has
    // changed.
    if (value == m_PicID)
        return;
    m_PicID = value;
    // While LoadFromXML runs, the saved width and height stay as loaded.
    if (m_Loading)
        return;
    // Otherwise the component takes the picture's original size, e.g. a 320x200 picture gives
    // width 320, height 200. When no size is known, the current size stays.
    if (const std::optional<QSize> size = PictureSize()) {
        SetWidth(size->width());
        SetHeight(size->height());
    }
}

std::optional<QSize> TVEComponentImage::PictureSize() const
{
    // A picture whose size is unknown (unreadable, or of a kind without preview) would shrink the
    // component to nothing.
    const TLibImage* image = LibraryItemOf<TLibImage>(m_PicID);
    // Pictures loaded from a URL are treated like unknown sizes.
    if (!image || image->LoadFromURL() || image->OriginalWidth() <= 0 || image->OriginalHeight() <= 0)
        return std::nullopt;
    return QSize(image->OriginalWidth(), image->OriginalHeight());
}

QString TVEComponentImage::PictureAddress() const
{
    const TLibImage* image = LibraryItemOf<TLibImage>(m_PicID);
    return image ? image->GetWebReference() : QString();
}

QString TVEComponentImage::OverPictureAddress() const
{
    const TLibImage* image = LibraryItemOf<TLibImage>(m_PicOverID);
    return image ? image->GetWebReference() : QString();
}

bool TVEComponentImage::HasRollOver() const
{
    // A PicOverID naming a missing item, or one that is not a picture, gives an empty address and
    // so no roll-over.
    return !OverPictureAddress().isEmpty();
}

void TVEComponentImage::Assign(const TVEPersistent& source)
{
    if (const auto* other = VEAssignSource(source, *this)) {
        m_BorderColor = other->m_BorderColor;
        m_BorderStyle = other->m_BorderStyle;
        m_BorderWidth = other->m_BorderWidth;
        m_PicID = other->m_PicID;
        m_PicOverID = other->m_PicOverID;
    }
    TCoreComponentBase::Assign(source);
}

void TVEComponentImage::LoadFromXML(const TVLXMLDocument& doc, TVLXMLElement element, bool readRoot, bool loadID,
                                    bool loadName)
{
    // The guard clears m_Loading even when the base load throws, so later PicID changes resize
    // again.
    m_Loading = true;
    auto done = MakeScopeGuard([this] { m_Loading = false; });
    TCoreComponentBase::LoadFromXML(doc, element, readRoot, loadID, loadName);
}

void TVEComponentImage::Paint(TVEBitmap& buffer, const TVERect& /*viewRect*/, int x, int y)
{
    const QString style = EffectiveBorderStyle(m_BorderStyle);
    const TRect rect = PaintBorder(buffer, style, m_BorderColor, m_BorderWidth, *this, x, y);
    // When the picture has a non-empty preview, it is stretched into the area inside the border
    // instead of the placeholder; an empty area draws nothing.
    const TLibImage* image = LibraryItemOf<TLibImage>(m_PicID);
    const TVEBitmap* preview = image ? image->GetPreview() : nullptr;
    if (preview && !preview->IsEmpty()) {
        if (!rect.IsEmpty())
            preview->StretchDrawTo(buffer, rect);
        return;
    }
    if (DrawsNoBorder(style, m_BorderWidth))
        PaintDashedFrame(buffer, rect);
    PaintPlaceholder(buffer, rect, ImageCrossColor, ImageBitmap());
}

void TVEComponentImage::CreateEvents()
{
    // Only these four events are created, so the picture offers no others.
    for (const TKnownEvent event : ImageEvents)
        Events().AddKnownEvent(event);
}

void TVEComponentImage::WriteHTML(TScriptGenerator& generator, const QString& /*basePath*/,
                                  const TVEComponentList& /*components*/, const TVEComponentClassArray& excludedClasses)
{
    if (IsInstanceOfAny(excludedClasses))
        return;
    StartElement(generator, QStringLiteral("img"), Name());
    // No address, no src attribute.
    generator.AddAttrIfNotEmpty(QStringLiteral("src"), EscapeAttribute(PictureAddress()));
    const bool rollOver = HasRollOver();
    QString attributes;
    for (const TKnownEvent event : ImageEvents) {
        const QString& name = KnownEventName(event);
        // With a roll-over, the mouse-over and mouse-out handlers are needed even without actions,
        // because WriteScript writes the picture swap into them.
        const bool swaps = rollOver && (name == u"OnMouseOver" || name == u"OnMouseOut");
        if (GetEventActionCount(name, QString()) == 0 && !swaps)
            continue;
        // The event name with its first letter lowered, e.g. for a component named Pic1:
        // onMouseOver="FnPic1OnMouseOver()".
        attributes += QLatin1Char(' ') + name.left(1).toLower() + name.mid(1) + QStringLiteral("=\"Fn") + Name() +
                      name + QStringLiteral("()\"");
    }
    generator.AddText(attributes + QLatin1Char('>'));
}

void TVEComponentImage::WriteCSS(TScriptGenerator& generator)
{
    TCoreComponentBase::WriteCSS(generator);
    WriteBorderedRule(generator, *this, m_BorderColor, m_BorderStyle, m_BorderWidth);
}

void TVEComponentImage::WriteScript(TScriptGenerator& generator, const TVEComponentList& /*components*/,
                                    const QString& basePath)
{
    const QString overAddress = OverPictureAddress();
    // Relies on getObject, which AddRequiredFunctions requests whenever there is a roll-over.
    const QString element = QStringLiteral("getObject(\"") + EscapeText(Name(), true) + QStringLiteral("\")");
    for (const TKnownEvent event : ImageEvents) {
        const QString& name = KnownEventName(event);
        TVLEvent* found = Events().FindEvent(name);
        const bool hasActions = found && found->ActionList().Count() > 0;
        // The same three cases as in WriteHTML decide which functions are written: actions, the
        // over swap or the out swap.
        const bool over = !overAddress.isEmpty() && name == u"OnMouseOver";
        const bool out = !overAddress.isEmpty() && name == u"OnMouseOut";
        if (!hasActions && !over && !out)
            continue;
        // The name matches the one in the handler attribute: Fn, the component's name, then the
        // event name.
        generator.AddLine(QStringLiteral("function Fn") + Name() + name + QStringLiteral("()"));
        generator.BeginBlock(true);
        auto close = MakeScopeGuard([&generator] { generator.EndBlock(true); });
        // The swap is written before the event's actions, so the actions run with the new picture
        // in place.
        if (over)
            generator.AddLine(element + QStringLiteral(".src = \"") + EscapeText(overAddress, true) +
                              QStringLiteral("\";"));
        if (out) {
            const QString address = PictureAddress();
            // Without a picture of its own the element goes back to having no source (an empty
            // source would make the browser load the page itself as a picture).
            generator.AddLine(address.isEmpty()
                                  ? element + QStringLiteral(".removeAttribute(\"src\")")
                                  : element + QStringLiteral(".src = \"") + EscapeText(address, true) + u'"');
        }
        if (hasActions)
            found->WriteScript(generator, basePath);
    }
}

void TVEComponentImage::AddRequiredFunctions(TVLRequiredFunctions& functions, const TVEComponentList& components) const
{
    // getObject is only needed for the swap script; the actions' own needs come from the base.
    if (HasRollOver())
        functions.Include(rfGetObject);
    TCoreComponentBase::AddRequiredFunctions(functions, components);
}

void TVEComponentImage::FillItemDescriptions(TVLItemDescriptionList& list)
{
    // The layout row is added before the base's rows, with a reset button.
    auto& layout = list.AddItem<TVLLayoutExpertEditor>(QStringLiteral("Layout"), QString(), Tr("Layout"),
                                                       TVLItemEditorKind::LayoutExpert, true);
    layout.SetEditorTag(VLEditorTag::ExpertLayout);
    layout.SetShowResetButton(true);
    TCoreComponentBase::FillItemDescriptions(list);
    const QString attribute = Tr("Attribute");
    // PicOverID is added before PicID, and PicID becomes the main property.
    list.AddItem<TVLImageLocItemDescription>(QStringLiteral("PicOverID"), attribute, Tr("Image Over"),
                                             TVLItemEditorKind::LibraryImage, true);
    list.AddItem<TVLImageLocItemDescription>(QStringLiteral("PicID"), attribute, Tr("Image"),
                                             TVLItemEditorKind::LibraryImage, true);
    SetMainPropertyName(QStringLiteral("PicID"));
    AddBorderRows(list);
}

void TVEComponentImage::GetLoadRules(TCoreLoadRules& rules) const
{
    AddBorderLoadRules(rules);
}

namespace {

// The palette glyphs.

void DrawFlashGlyph(QPainter& p)
{
    // The palette glyphs draw straight onto the painter. Coordinates ending in .5 put one-pixel
    // lines on pixel centres.
    p.setBrush(QColor(0xE8, 0x3A, 0x2E));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(11, 1), QPointF(4, 11), QPointF(9, 11), QPointF(7, 19),
                             QPointF(15, 8), QPointF(10, 8)}));
}

void DrawIFrameGlyph(QPainter& p)
{
    // The outer frame uses whatever pen and brush the painter already has; only the inner window
    // is filled white.
    p.drawRect(QRectF(1.5, 2.5, 17, 15));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 6.5, 9, 7));
}

void DrawImageGlyph(QPainter& p)
{
    p.drawRect(QRectF(1.5, 3.5, 17, 13));
    p.setBrush(QColor(0x4C, 0xA0, 0x4C));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(2.5, 15.5), QPointF(8, 8), QPointF(12, 12.5), QPointF(14, 10.5),
                             QPointF(17.5, 15.5)}));
    p.setBrush(QColor(0xF2, 0xC0, 0x30));
    p.drawEllipse(QPointF(14, 7), 1.8, 1.8);
}

} // namespace

void RegisterMediaKinds()
{
    // Each kind is registered with its palette colour and glyph drawer; this registers three
    // classes.
    RegisterComponentClass<TVEComponentFlash>(TComponentKindLook{QColor(255, 0, 0), &DrawFlashGlyph});
    RegisterComponentClass<TVEComponentIFrame>(TComponentKindLook{QColor(185, 228, 184), &DrawIFrameGlyph});
    RegisterComponentClass<TVEComponentImage>(TComponentKindLook{QColor(0, 0, 128), &DrawImageGlyph});
}

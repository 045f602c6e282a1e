// The panel page kind: the one placeable container, exported as a div holding its children.

#include "CoreComponentsPanel.h"

#include "CoreActions_Kinds.h"
#include "CoreBitmapUtils.h"
#include "CoreComponentLoad.h"
#include "CoreItemDescription_Utils.h"
#include "CoreLibrary.h"
#include "CoreScriptGenerator.h"
#include "CoreServices.h"
#include "VEScopeGuard.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace
{
constexpr const char* TrContext = "CoreComponentsPanel";

// Looks up the translation of text under this file's context; QCoreApplication::translate gives
// back the text itself when no translation is installed.
QString Tr(const char* text)
{
    return QCoreApplication::translate(TrContext, text);
}

// The mouse events CreateEvents adds to every panel's event list, in this order.
constexpr TKnownEvent PanelEvents[] = {TKnownEvent::OnClick, TKnownEvent::OnDblClick,
                                       TKnownEvent::OnMouseOver, TKnownEvent::OnMouseOut};

// Takes qint64 so that WriteCSS can pass sizes such as Height() - 2 * frame, worked out in 64
// bits, without wrapping an int; 148 gives "148px".
QString Pixels(qint64 value)
{
    return QString::number(value) + QStringLiteral("px");
}
} // namespace

// Built once on first call and shared afterwards. EffectiveBorderStyle and GetLoadRules both check
// a style against it, with "solid" as the fallback in each.
const QStringList& PanelBorderStyles()
{
    static const QStringList styles{QStringLiteral("inset"), QStringLiteral("none"), QStringLiteral("outset"),
                                    QStringLiteral("solid")};
    return styles;
}


TArrayActionsClass& InitPanelActionClasses()
{
    // One static list serves every panel; the constructor hands it to SetAllowedActions.
    static TArrayActionsClass panel;
    return FillActionClasses(panel, {&TVLActionBackColor::StaticClassInfo(), &TVLActionBackImage::StaticClassInfo(),
                                     &TVLActionBorder::StaticClassInfo(), &TVLActionPosition::StaticClassInfo(),
                                     &TVLActionVisibility::StaticClassInfo()});
}

const TVEComponentClassInfo& TVEComponentPanel::StaticClassInfo()
{
    using T = TVEComponentPanel;
    // Built once: each persisted name maps to a reader (a getter or the field) and a setter, and
    // the colours pass through their "#RRGGBB" string forms.
    static const TVEComponentClassInfo info(
        TrtClassBuilder<T, TCoreComponentBase>("TVEComponentPanel")
            .Property("BackColor", &T::BackColor, &T::SetBackColor)
            .Property("BackTransparent", &T::m_BackTransparent, &T::SetBackTransparent)
            .Property("BackImageAttachement", &T::m_BackImageAttachement, &T::SetBackImageAttachement)
            .Property("BackImageID", &T::m_BackImageID, &T::SetBackImageID)
            .Property("BackImageRepeat", &T::m_BackImageRepeat, &T::SetBackImageRepeat)
            .Property("BorderColor", &T::BorderColor, &T::SetBorderColor)
            .Property("BorderStyle", &T::m_BorderStyle, &T::SetBorderStyle)
            .Property("BorderWidth", &T::m_BorderWidth, &T::SetBorderWidth));
    return info;
}

TVEComponentPanel::TVEComponentPanel(TVEDocument* document) : TCoreComponentBase(document)
{
    SetAllowedActions(InitPanelActionClasses());
}

void TVEComponentPanel::WatchCache()
{
    // Only a panel that has looked for its picture listens (also when it found none, so that a
    // picture arriving later renews it): before, it has no cache to renew, and a page, a paste or
    // their undo steps make thousands of panels (and copies of them) that never look.
    if (m_LibListToken.IsRegistered() || !TCoreServices::Exists())
        return;
    // The three tokens are registered together with LibListToken last, so its state stands for all
    // three in the check above.
    m_PositionToken = Disp_CompPositionUpdated().RegisterNew(this, &TVEComponentPanel::CompPositionUpdated);
    m_ViewRectToken = Disp_VEViewRectChanged().RegisterNew(this, &TVEComponentPanel::VEViewRectChanged);
    m_LibListToken = Disp_LibListUpdated().RegisterNew(this, &TVEComponentPanel::LibListUpdated);
}

TVEComponentPanel::~TVEComponentPanel()
{
    // The tokens are reset before the cache and the other members are destroyed, so the
    // registrations end while the panel is still whole.
    m_PositionToken.Reset();
    m_ViewRectToken.Reset();
    m_LibListToken.Reset();
}

void TVEComponentPanel::CompPositionUpdated(TVEComponent* sender)
{
    // Every component's move is reported here, but only this panel's own move changes the client
    // area its cache was made for.
    if (sender == this)
        m_Dirty = true;
}

void TVEComponentPanel::VEViewRectChanged(const QRect& /*rect*/)
{
    // A scroll or resize of the view can change which part of the client area is visible, and so
    // what the cache covers.
    m_Dirty = true;
}

void TVEComponentPanel::LibListUpdated(QObject* /*senderForm*/)
{
    // A library change can add, remove or replace the background picture, including one that was
    // not found before.
    m_Dirty = true;
}

// ---- properties -----------------------------------------------------------------------------

QString TVEComponentPanel::BackColor() const
{
    return CoreBitmapUtils::ArgbToHTML(m_BackColor);
}

void TVEComponentPanel::SetBackColor(const QString& value)
{
    // Unlike the other setters there is no equality check, so even the same colour asks for a
    // rebuild at the next paint.
    m_BackColor = CoreBitmapUtils::HTMLToArgb(value);
    m_Dirty = true;
}

void TVEComponentPanel::SetBackTransparent(bool value)
{
    if (value == m_BackTransparent)
        return;
    m_BackTransparent = value;
    m_Dirty = true;
}

void TVEComponentPanel::SetBackImageAttachement(const QString& value)
{
    if (value == m_BackImageAttachement)
        return;
    m_BackImageAttachement = value;
    m_Dirty = true;
}

void TVEComponentPanel::SetBackImageID(const QString& value)
{
    if (value == m_BackImageID)
        return;
    m_BackImageID = value;
    m_Dirty = true;
}

void TVEComponentPanel::SetBackImageRepeat(const QString& value)
{
    if (value == m_BackImageRepeat)
        return;
    m_BackImageRepeat = value;
    m_Dirty = true;
}

QString TVEComponentPanel::BorderColor() const
{
    return CoreBitmapUtils::ArgbToHTML(m_BorderColor);
}

void TVEComponentPanel::SetBorderColor(const QString& value)
{
    // Not marked dirty: Paint draws the border directly on each call, and the cache holds only the
    // picture's tiles.
    m_BorderColor = CoreBitmapUtils::HTMLToArgb(value);
}

void TVEComponentPanel::SetBorderStyle(const QString& value)
{
    if (value == m_BorderStyle)
        return;
    // The old style is read before the change, because the width is limited only on a move from no
    // border to a drawn one. Example: a 100×100 panel whose children span 90×80 has a limit of
    // min(5, 10) = 5, so a stored width of 8 becomes 5.
    const bool wasNone = EffectiveBorderStyle() == u"none";
    m_BorderStyle = value;
    m_Dirty = true;
    // Without a border the children may fill the whole panel; a border now takes room from them.
    if (wasNone && EffectiveBorderStyle() != u"none")
        m_BorderWidth = std::min(m_BorderWidth, BorderWidthLimit());
}

int TVEComponentPanel::BorderWidthLimit() const
{
    const TVERect children = GetChildrenBounds();
    // The sums are done in 64 bits so that extreme sizes cannot overflow. When the children are
    // larger than the panel the limit is negative, and the clamp turns it into 0.
    const qint64 limit = std::min((qint64(Width()) - children.Width()) / 2, (qint64(Height()) - children.Height()) / 2);
    return int(std::clamp<qint64>(limit, 0, std::numeric_limits<int>::max()));
}

void TVEComponentPanel::SetBorderWidth(int value)
{
    if (value == m_BorderWidth)
        return;
    // The equality test runs before the clamp. Example: with a limit of 5, a value of 20 stores 5
    // and a value of -3 stores 0.
    m_BorderWidth = std::clamp(value, 0, BorderWidthLimit());
    m_Dirty = true;
}

QString TVEComponentPanel::EffectiveBorderStyle() const
{
    return AllowedValue(m_BorderStyle, PanelBorderStyles(), QStringLiteral("solid"));
}

int TVEComponentPanel::FrameWidth() const
{
    // EffectiveBorderStyle() == "none" without making the style: every move or resize of a child
    // asks for the client area.
    if (m_BorderStyle.compare(u"none", Qt::CaseInsensitive) == 0)
        return 0;
    // The inner max keeps the upper bound at 0 or above, so std::clamp's rule low <= high holds
    // even for a negative size. Example: on a 30×10 panel a width of 8 gives min(30, 10) / 2 = 5.
    return std::clamp(m_BorderWidth, 0, std::max(std::min(Width(), Height()) / 2, 0));
}

// ---- geometry -------------------------------------------------------------------------------

TVERect TVEComponentPanel::GetClientArea() const
{
    const TVERect bounds = GetAbsoluteBounds();
    const int frame = FrameWidth();
    // Example: bounds (10, 20, 110, 70) with a frame of 2 give a client area of (12, 22, 108, 68).
    return {bounds.Left + frame, bounds.Top + frame, bounds.Right - frame, bounds.Bottom - frame};
}

void TVEComponentPanel::SetBounds(const TVERect& r)
{
    const TVERect before = GetBoundsRect();
    TCoreComponentBase::SetBounds(r);
    // The base may keep or adjust the requested bounds, so only a real change asks for a new
    // cache; SetHeight and SetWidth below follow the same rule.
    if (GetBoundsRect() != before)
        m_Dirty = true;
}

void TVEComponentPanel::SetHeight(int value)
{
    const int before = Height();
    TCoreComponentBase::SetHeight(value);
    if (Height() != before)
        m_Dirty = true;
}

void TVEComponentPanel::SetWidth(int value)
{
    const int before = Width();
    TCoreComponentBase::SetWidth(value);
    if (Width() != before)
        m_Dirty = true;
}

void TVEComponentPanel::Assign(const TVEPersistent& source)
{
    // The panel's own fields are copied only when the source is a panel. The base part is assigned
    // in every case, and the cache itself is never copied; it is only marked for rebuilding.
    if (const auto* other = VEAssignSource(source, *this)) {
        m_BackColor = other->m_BackColor;
        m_BackTransparent = other->m_BackTransparent;
        m_BackImageAttachement = other->m_BackImageAttachement;
        m_BackImageID = other->m_BackImageID;
        m_BackImageRepeat = other->m_BackImageRepeat;
        m_BorderColor = other->m_BorderColor;
        m_BorderStyle = other->m_BorderStyle;
        m_BorderWidth = other->m_BorderWidth;
        m_Dirty = true;
    }
    TCoreComponentBase::Assign(source);
}

// ---- design surface -------------------------------------------------------------------------

void TVEComponentPanel::Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y)
{
    const int frame = FrameWidth();
    TRect inside;
    // DrawComponentBorder fills inside with the area within the border, and the colour goes only
    // there. A transparent panel paints the border alone.
    CoreBitmapUtils::DrawComponentBorder(buffer, CoreBitmapUtils::TDefaultBorder::None, EffectiveBorderStyle(), inside,
                                         Height(), Width(), x, y, m_BorderColor, frame);
    if (!m_BackTransparent && !inside.IsEmpty())
        buffer.FillRectR(inside, m_BackColor);

    if (m_BackImageID.isEmpty()) {
        // Without a picture the cache is freed, and nothing more is drawn.
        m_Cache.reset();
        return;
    }
    const TVERect area = GetClientArea();
    // Besides the dispatcher's flag, the stored area and view are compared, which catches a move
    // or scroll that no handler reported.
    if (m_Dirty || area != m_CacheArea || viewRect != m_CacheView)
        RebuildCache(viewRect);
    // RebuildCache leaves no cache when nothing is visible or the picture has no preview.
    if (!m_Cache)
        return;
    // The cache covers the visible part of the client area, which starts OffX, OffY into it.
    const qint64 offX = std::max(area.Left, viewRect.Left) - area.Left;
    const qint64 offY = std::max(area.Top, viewRect.Top) - area.Top;
    m_Cache->DrawToPos(buffer, VEClampToInt32(qint64(x) + frame + offX), VEClampToInt32(qint64(y) + frame + offY));
}

void TVEComponentPanel::RebuildCache(const TVERect& viewRect)
{
    // WatchCache is called here so that only a panel that has looked for its picture listens, and
    // it then hears later changes even when this rebuild finds nothing.
    WatchCache();
    m_Dirty = false;
    const TVERect area = GetClientArea();
    m_CacheArea = area;
    m_CacheView = viewRect;
    // The visible part is the client area cut to the view. Example: area (100, 50, 300, 250) and
    // view (150, 0, 400, 200) give (150, 50, 300, 200), a 150×150 cache with offsets top 0 and
    // left 50.
    const TVERect visible{std::max(area.Left, viewRect.Left), std::max(area.Top, viewRect.Top),
                          std::min(area.Right, viewRect.Right), std::min(area.Bottom, viewRect.Bottom)};
    const TLibImage* image = FindLibraryItem<TLibImage>(m_BackImageID);
    const TVEBitmap* preview = image ? image->GetPreview() : nullptr;
    // Without a picture to tile the cache would stay fully transparent: none is kept.
    if (visible.IsEmpty() || preview == nullptr || preview->IsEmpty()) {
        m_Cache.reset();
        return;
    }
    if (!m_Cache)
        m_Cache = std::make_unique<TVEBitmap>();
    m_Cache->SetSize(int(visible.Width()), int(visible.Height()));
    // The bitmap is reused across rebuilds, so it is cleared to stop earlier tiles from showing
    // wherever the new tiling leaves pixels untouched.
    m_Cache->Clear(0);
    // The attachment only matters to the browser: on the design surface the tiles scroll with the panel.
    CoreBitmapUtils::TileBackground(m_Cache.get(), preview, QStringLiteral("scroll"),
                                    VEClampToInt32(visible.Top - area.Top), VEClampToInt32(visible.Left - area.Left),
                                    AllowedValue(m_BackImageRepeat, BackImageRepeatModes(), QStringLiteral("repeat")));
    m_Cache->SetBlend(true);
}

// ---- events, export and rows ----------------------------------------------------------------

void TVEComponentPanel::CreateEvents()
{
    for (const TKnownEvent event : PanelEvents)
        Events().AddKnownEvent(event);
}

void TVEComponentPanel::WriteHTML(TScriptGenerator& generator, const QString& basePath,
                                  const TVEComponentList& components, const TVEComponentClassArray& excludedClasses)
{
    // An excluded panel writes nothing, children included.
    if (IsInstanceOfAny(excludedClasses))
        return;
    generator.AddLine(QStringLiteral("<div"));
    generator.AddAttrIfNotEmpty(QStringLiteral("id"), Name());
    // The class "Cl" + Name matches the ".Cl" + Name rule in WriteCSS. It is never empty, whereas
    // id is left out when Name is empty.
    generator.AddAttrIfNotEmpty(QStringLiteral("class"), QStringLiteral("Cl") + Name());
    generator.AddText(EventAttributes() + QLatin1Char('>'));
    {
        generator.BeginBlock(false);
        // The guard ends the block however the children's writing leaves this scope, so the
        // indentation stays balanced before the closing tag.
        auto back = MakeScopeGuard([&generator] { generator.EndBlock(false); });
        TCoreComponentBase::WriteHTML(generator, basePath, components, excludedClasses);
    }
    generator.AddLine(QStringLiteral("</div>"));
}

QString TVEComponentPanel::BackImageAddress() const
{
    const TLibImage* image = FindLibraryItem<TLibImage>(m_BackImageID);
    return image ? image->GetWebReference() : QString();
}

void TVEComponentPanel::WriteCSS(TScriptGenerator& generator)
{
    TCoreComponentBase::WriteCSS(generator);
    const QString style = EffectiveBorderStyle();
    const int frame = FrameWidth();
    const QString address = BackImageAddress();
    generator.AddLine(QStringLiteral(".Cl") + Name());
    generator.BeginBlock(true);
    // Leaving out background-color for a transparent panel keeps CSS's default, transparent.
    if (!m_BackTransparent)
        generator.AddAttrIfNotEmpty(QStringLiteral("background-color"), BackColor());
    generator.AddAttrIfNotEmpty(QStringLiteral("background-attachment"),
                                AllowedValue(m_BackImageAttachement, BackImageAttachements(), QStringLiteral("scroll")));
    // url(none) would make the browser ask the server for a file called "none".
    generator.AddAttrIfNotEmpty(QStringLiteral("background-image"),
                                address.isEmpty() ? QStringLiteral("none") : QStringLiteral("url(") + address + u')');
    generator.AddAttrIfNotEmpty(QStringLiteral("background-repeat"),
                                AllowedValue(m_BackImageRepeat, BackImageRepeatModes(), QStringLiteral("repeat")));
    // Under "none" the browser draws no border whatever the width; the stored width is kept for a
    // later change of style.
    const int declared = style == u"none" ? std::max(m_BorderWidth, 0) : frame;
    generator.AddAttrIfNotEmpty(QStringLiteral("border"),
                                Pixels(declared) + u' ' + style + u' ' + BorderColor());
    generator.AddAttrIfNotEmpty(QStringLiteral("font-size"), QStringLiteral("0pt"));
    generator.AddAttrIfNotEmpty(QStringLiteral("position"), QStringLiteral("absolute"));
    // Under the default content-box sizing the border lies outside width and height, so the frame
    // is taken off twice. Example: Height 100 with a frame of 2 writes 96px, giving a total box of
    // 100.
    generator.AddAttrIfNotEmpty(QStringLiteral("height"), Pixels(qint64(Height()) - 2 * frame));
    generator.AddAttrIfNotEmpty(QStringLiteral("width"), Pixels(qint64(Width()) - 2 * frame));
    generator.AddAttrIfNotEmpty(QStringLiteral("left"), Pixels(Left()));
    generator.AddAttrIfNotEmpty(QStringLiteral("top"), Pixels(Top()));
    generator.AddAttrIfNotEmpty(QStringLiteral("visibility"),
                                Visible() ? QStringLiteral("inherit") : QStringLiteral("hidden"));
    generator.EndBlock(true);
}

void TVEComponentPanel::WriteScript(TScriptGenerator& generator, const TVEComponentList& components,
                                    const QString& basePath)
{
    // The panel's own event functions are written before the children's.
    WriteEventFunctions(generator, basePath);
    TCoreComponentBase::WriteScript(generator, components, basePath);
}

void TVEComponentPanel::FillItemDescriptions(TVLItemDescriptionList& list)
{
    TCoreComponentBase::FillItemDescriptions(list);
    const QString background = Tr("Background");
    list.AddItem<TVLImageLocItemDescription>(QStringLiteral("BackImageID"), background, Tr("Image"),
                                             TVLItemEditorKind::LibraryImage, true);
    SetMainPropertyName(QStringLiteral("BackImageID"));
    auto& attach = list.AddItem<TVLBinaryItemDescription>(QStringLiteral("BackImageAttachement"), background,
                                                          Tr("Attach Mode"), TVLItemEditorKind::Binary, true);
    // The stored value is the text "fixed" or "scroll", which matches what WriteCSS checks against
    // BackImageAttachements.
    attach.SetFalseText(QStringLiteral("fixed"));
    attach.SetTrueText(QStringLiteral("scroll"));
    attach.SetUsePictures(true);
    attach.SetFalsePicture(ValuePictures().Find(u"BTNFIXED"));
    attach.SetTruePicture(ValuePictures().Find(u"BTNSCROLL"));
    list.AddItem<TVLItemDescription>(QStringLiteral("BackImageRepeat"), background, Tr("Repeat Mode"),
                                     TVLItemEditorKind::RepeatMode, true);
    list.AddItem<TVLItemDescription>(QStringLiteral("BackColor"), background, Tr("Color"), TVLItemEditorKind::Color,
                                     true);
    list.AddItem<TVLBinaryItemDescription>(QStringLiteral("BackTransparent"), background, Tr("Transparency"),
                                           TVLItemEditorKind::Binary, true);
    AddBorderRows(list);
}

void TVEComponentPanel::GetLoadRules(TCoreLoadRules& rules) const
{
    // Each default here is the same as the one AllowedValue uses when painting and exporting, so a
    // loaded value and the value in use agree.
    rules.Keyword(QStringLiteral("BackImageAttachement"), BackImageAttachements(), QStringLiteral("scroll"));
    rules.Keyword(QStringLiteral("BackImageRepeat"), BackImageRepeatModes(), QStringLiteral("repeat"));
    rules.Keyword(QStringLiteral("BorderStyle"), PanelBorderStyles(), QStringLiteral("solid"));
    rules.Clamp(QStringLiteral("BorderWidth"));
}

namespace {

// The palette glyphs.

void DrawPanelGlyph(QPainter& p)
{
    p.setBrush(QColor(0xDD, 0xE3, 0xEE));
    p.drawRect(QRectF(1.5, 3.5, 17, 13));
    p.setBrush(KindGlyph::Fill);
    p.drawRect(QRectF(4.5, 6.5, 6, 4));
}

} // namespace

void RegisterPanelKinds()
{
    // The palette entry uses a yellow colour and the glyph drawn above.
    RegisterComponentClass<TVEComponentPanel>(TComponentKindLook{QColor(255, 255, 0), &DrawPanelGlyph});
}

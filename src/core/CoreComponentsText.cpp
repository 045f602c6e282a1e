// The Text page kind: a box of rich text, drawn on the design surface as the page will show it.

#include "CoreComponentsText.h"

#include "CoreActions.h"
#include "CoreActions_Kinds.h"
#include "CoreBitmapUtils.h"
#include "CoreComponentLoad.h"
#include "CoreComponentsPanel.h"
#include "CoreDispatcher.h"
#include "CoreItemDescription_Utils.h"
#include "CoreScriptGenerator.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "RichTextRender.h"
#include "RichTextStream.h"
#include "VEScopeGuard.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

namespace
{
constexpr const char* TrContext = "CoreComponentsText";

QString Tr(const char* text)
{
    return QCoreApplication::translate(TrContext, text);
}

constexpr TKnownEvent TextEvents[] = {TKnownEvent::OnClick, TKnownEvent::OnDblClick,
                                      TKnownEvent::OnMouseOver, TKnownEvent::OnMouseOut};

QString Pixels(qint64 value)
{
    return QString::number(value) + QStringLiteral("px");
}
} // namespace

// The array is a function-local static, so every call hands FillActionClasses the same object
// together with the five action kinds listed here.
TArrayActionsClass& InitTextActionClasses()
{
    static TArrayActionsClass text;
    return FillActionClasses(text, {&TVLActionBackColor::StaticClassInfo(), &TVLActionBorder::StaticClassInfo(),
                                    &TVLActionPosition::StaticClassInfo(), &TVLActionText::StaticClassInfo(),
                                    &TVLActionVisibility::StaticClassInfo()});
}

// Builds the property table once, as a function-local static. BackColor, BorderColor and RVText
// are read through their string accessors and the rest straight from their fields, while every
// property is written through its setter so the re-render flags and clamping apply.
const TVEComponentClassInfo& TVEComponentText::StaticClassInfo()
{
    using T = TVEComponentText;
    static const TVEComponentClassInfo info(
        TrtClassBuilder<T, TCoreComponentBase>("TVEComponentText")
            .Property("BackColor", &T::BackColor, &T::SetBackColor)
            .Property("BackTransparent", &T::m_BackTransparent, &T::SetBackTransparent)
            .Property("BorderColor", &T::BorderColor, &T::SetBorderColor)
            .Property("BorderStyle", &T::m_BorderStyle, &T::SetBorderStyle)
            .Property("BorderWidth", &T::m_BorderWidth, &T::SetBorderWidth)
            .Property("Margins", &T::m_Margins, &T::SetMargins)
            .Property("RVText", &T::RVText, &T::SetRVText));
    return info;
}

// Both buffers are opened ReadWrite here, so the setters, SetRichText and PrepareContent can seek,
// write and read them directly.
TVEComponentText::TVEComponentText(TVEDocument* document)
    : TCoreComponentBase(document), m_Rendering(std::make_unique<TVEBitmap>()),
      m_RVStream(std::make_unique<QBuffer>()), m_PreparedStream(std::make_unique<QBuffer>())
{
    m_RVStream->open(QIODevice::ReadWrite);
    m_PreparedStream->open(QIODevice::ReadWrite);
    SetAllowedActions(InitTextActionClasses());
}

TVEComponentText::~TVEComponentText() = default;

// ---- properties -----------------------------------------------------------------------------

QString TVEComponentText::BackColor() const
{
    return CoreBitmapUtils::ArgbToHTML(m_BackColor);
}

// Marks the rendering stale on every call, even for the same colour, while the flag and width
// setters return early when nothing changes.
void TVEComponentText::SetBackColor(const QString& value)
{
    m_BackColor = CoreBitmapUtils::HTMLToArgb(value);
    m_NeedsRender = true;
}

void TVEComponentText::SetBackTransparent(bool value)
{
    if (value == m_BackTransparent)
        return;
    m_BackTransparent = value;
    m_NeedsRender = true;
}

QString TVEComponentText::BorderColor() const
{
    return CoreBitmapUtils::ArgbToHTML(m_BorderColor);
}

void TVEComponentText::SetBorderColor(const QString& value)
{
    // Only the frame changes: the text keeps its rendering.
    m_BorderColor = CoreBitmapUtils::HTMLToArgb(value);
}

void TVEComponentText::SetBorderStyle(const QString& value)
{
    if (value == m_BorderStyle)
        return;
    m_BorderStyle = value;
    m_NeedsRender = true;
}

void TVEComponentText::SetBorderWidth(int value)
{
    if (value == m_BorderWidth)
        return;
    m_BorderWidth = value;
    m_NeedsRender = true;
}

// Leaves m_NeedsRender alone. Render compares m_LayoutMargins with m_Margins, so the next render
// lays the text out again with the new padding.
void TVEComponentText::SetMargins(int value)
{
    m_Margins = std::clamp(value, 0, 255);
}

QString TVEComponentText::RVText() const
{
    return StreamToBase64(m_RVStream.get());
}

// Decodes the Base64 into the stored stream. Only when the core services exist is the
// style-cleaning dispatch fired on that stream. The final rewind makes the next reader start at
// byte 0.
void TVEComponentText::SetRVText(const QString& value)
{
    Base64ToStream(value, *m_RVStream);
    if (TCoreServices::Exists())
        Disp_CompCleanStylesOfRVStream().Fire(TRichTextSender(static_cast<TVEComponent*>(this)), m_RVStream.get());
    m_RVStream->seek(0);
}

// Does not set m_NeedsRender. Render's cache compares m_LayoutSource with the stream's bytes, so
// different bytes are laid out again at the next render.
void TVEComponentText::SetRichText(const QByteArray& stream)
{
    ReplaceBufferData(*m_RVStream, stream);
}

// Parses the stored bytes only to test them; the parsed result is discarded.
bool TVEComponentText::RichTextReadable() const
{
    return ReadRichTextStream(m_RVStream->data()).has_value();
}

// Unlike SetRichText, this also marks the rendering stale, so the next Paint renders even at an
// unchanged size. It reports success on every call.
bool TVEComponentText::ReplaceRichText(const QByteArray& stream)
{
    SetRichText(stream);
    m_NeedsRender = true;
    return true;
}

QString TVEComponentText::EffectiveBorderStyle() const
{
    // The panel's styles: the ones the frame drawing knows besides "none".
    return AllowedValue(m_BorderStyle, PanelBorderStyles(), QStringLiteral("none"));
}

// Example: a 100 x 25 box with BorderWidth 20 and a style other than "none" gives the limit
// min(100, 25) / 2 = 12, so the frame is 12. A negative width gives 0, and a size of 0 or less
// caps the frame at 0.
int TVEComponentText::FrameWidth() const
{
    if (EffectiveBorderStyle() == u"none")
        return 0;
    return std::clamp(m_BorderWidth, 0, std::max(std::min(Width(), Height()) / 2, 0));
}

// ---- state ----------------------------------------------------------------------------------

void TVEComponentText::Assign(const TVEPersistent& source)
{
    // Own fields are copied only when VEAssignSource yields another object. Self-assignment goes
    // straight to the base.
    if (const auto* other = VEAssignSource(source, *this); other && other != this) {
        m_BackColor = other->m_BackColor;
        m_BackTransparent = other->m_BackTransparent;
        m_BorderColor = other->m_BorderColor;
        m_BorderStyle = other->m_BorderStyle;
        m_BorderWidth = other->m_BorderWidth;
        m_Margins = other->m_Margins;
        // Comparing the bytes first keeps the cached layout and rendering when both texts are
        // identical.
        if (m_RVStream->data() != other->m_RVStream->data()) {
            SetRichText(other->m_RVStream->data());
            m_NeedsRender = true;
        }
    }
    TCoreComponentBase::Assign(source);
}

void TVEComponentText::SetState(TVEComponentStates value)
{
    // The rendering is transparent and blended, so a move or a new z-order changes nothing in it;
    // the end of a resize lays the text out again.
    const bool wasResizing = State().Contains(vcsResizing);
    TCoreComponentBase::SetState(value);
    if (wasResizing && !State().Contains(vcsResizing))
        m_NeedsRender = true;
}

// ---- design surface -------------------------------------------------------------------------

void TVEComponentText::Render(int width, int height)
{
    // The flag is cleared and the count raised on every call, so RenderCount includes renders that
    // end with an empty bitmap.
    m_NeedsRender = false;
    ++m_RenderCount;
    if (!m_Layout || m_LayoutSource != m_RVStream->data() || m_LayoutMargins != m_Margins) {
        // The component's own tables: the shared table would only grow.
        auto stream = ReadRichTextStream(m_RVStream->data());
        // An unreadable stream is laid out as a default-constructed, empty one. The stored bytes
        // stay as they are, matching RichTextReadable returning false.
        if (!stream)
            stream.emplace();
        if (!stream->HasStyles)
            stream->Styles = TRTStyleSheet::Initial();
        m_Layout = LayoutRichText(stream->Document, stream->Styles, m_Margins);
        // The source bytes and margins become the cache key checked above.
        m_LayoutSource = m_RVStream->data();
        m_LayoutMargins = m_Margins;
    }
    // The layout is reused at any size; when only the size changed, this rasterising step is the
    // only one that runs again.
    const QImage image = RenderRichText(*m_Layout, QSize(width, height));
    // A null image empties the cached bitmap, so Paint then draws no text.
    if (image.isNull()) {
        m_Rendering->SetSize(0, 0);
        return;
    }
    // Converted to ARGB32 and blended, so the transparent parts of the text let the border and
    // background painted beneath show through.
    m_Rendering->Assign(image.convertToFormat(QImage::Format_ARGB32));
    m_Rendering->SetBlend(true);
}

void TVEComponentText::Paint(TVEBitmap& buffer, const TVERect& /*viewRect*/, int x, int y)
{
    // DrawComponentBorder fills inside with the area left within the frame. The background and the
    // text are placed there.
    TRect inside;
    CoreBitmapUtils::DrawComponentBorder(buffer, CoreBitmapUtils::TDefaultBorder::None, EffectiveBorderStyle(), inside,
                                         Height(), Width(), x, y, m_BorderColor, FrameWidth());
    if (!m_BackTransparent && !inside.IsEmpty())
        buffer.FillRectR(inside, m_BackColor);
    // Negative inner sizes count as 0. An emptied 0 x 0 bitmap therefore matches an empty inside,
    // and Paint does not render again on every call.
    const bool otherSize = m_Rendering->Width() != std::max(inside.Width(), 0) ||
                           m_Rendering->Height() != std::max(inside.Height(), 0);
    // While resizing, the old bitmap is drawn as it is, clipped to the inner rectangle, until
    // SetState sees the resize end.
    if ((m_NeedsRender || otherSize) && !State().Contains(vcsResizing))
        Render(std::max(inside.Width(), 0), std::max(inside.Height(), 0));
    if (!m_Rendering->IsEmpty())
        m_Rendering->DrawRectToPos(buffer, inside.Left, inside.Top,
                                   TRect{0, 0, std::max(inside.Width(), 0), std::max(inside.Height(), 0)});
}

// ---- events, export and rows ----------------------------------------------------------------

void TVEComponentText::CreateEvents()
{
    // Each Text gets the same four events from TextEvents: click, double click, mouse over and
    // mouse out.
    for (const TKnownEvent event : TextEvents)
        Events().AddKnownEvent(event);
}

void TVEComponentText::WriteHTML(TScriptGenerator& generator, const QString& basePath,
                                 const TVEComponentList& /*components*/, const TVEComponentClassArray& excludedClasses)
{
    // A Text whose class is among the excluded classes writes nothing.
    if (IsInstanceOfAny(excludedClasses))
        return;
    generator.AddLine(QStringLiteral("<div"));
    generator.AddAttrIfNotEmpty(QStringLiteral("id"), Name());
    // The class is "Cl" plus the name, matching the ".Cl" rule that WriteCSS writes.
    generator.AddAttrIfNotEmpty(QStringLiteral("class"), QStringLiteral("Cl") + Name());
    generator.AddText(EventAttributes() + QLatin1Char('>'));
    {
        generator.BeginBlock(true);
        // The guard closes the block on every exit from this scope, so the block stays balanced
        // when control leaves early.
        auto back = MakeScopeGuard([&generator] { generator.EndBlock(true); });
        QString html;
        // The HTML comes from m_PreparedStream, which PrepareContent fills. Without core services,
        // html stays empty and the div holds no text.
        if (TCoreServices::Exists()) {
            m_PreparedStream->seek(0);
            Disp_CompRVGetHTML().Fire(TRichTextSender(static_cast<TVEComponent*>(this)), m_PreparedStream.get(),
                                      basePath, html);
        }
        generator.AddCSSText(html);
    }
    generator.AddLine(QStringLiteral("</div>"));
}

void TVEComponentText::WriteCSS(TScriptGenerator& generator)
{
    // The base rules are written first, then this component's own ".Cl" rule.
    TCoreComponentBase::WriteCSS(generator);
    const QString style = EffectiveBorderStyle();
    const int frame = FrameWidth();
    generator.AddLine(QStringLiteral(".Cl") + Name());
    generator.BeginBlock(true);
    // A transparent Text writes no background-color, so whatever lies behind it on the page shows
    // through.
    if (!m_BackTransparent)
        generator.AddLine(QStringLiteral("background-color: ") + BackColor() + u';');
    // Under "none" the browser draws no border whatever the width; the width is written as stored.
    generator.AddAttrIfNotEmpty(QStringLiteral("border"),
                                Pixels(style == u"none" ? std::max(m_BorderWidth, 0) : frame) + u' ' + style + u' ' +
                                    BorderColor());
    generator.AddAttrIfNotEmpty(QStringLiteral("position"), QStringLiteral("absolute"));
    // The border box is the component's bounds: the padding (Margins) is inside it too.
    generator.AddAttrIfNotEmpty(QStringLiteral("height"),
                                Pixels(std::max<qint64>(qint64(Height()) - 2 * frame - 2 * m_Margins, 0)));
    // Example: width 100, frame 2 and margins 5 give 100 - 4 - 10 = 86px. The qint64 arithmetic
    // cannot overflow, and std::max stops tiny boxes at 0px.
    generator.AddAttrIfNotEmpty(QStringLiteral("width"),
                                Pixels(std::max<qint64>(qint64(Width()) - 2 * frame - 2 * m_Margins, 0)));
    generator.AddAttrIfNotEmpty(QStringLiteral("left"), Pixels(Left()));
    generator.AddAttrIfNotEmpty(QStringLiteral("top"), Pixels(Top()));
    const QString margin = Pixels(m_Margins);
    generator.AddAttrIfNotEmpty(QStringLiteral("padding"), margin + u' ' + margin + u' ' + margin + u' ' + margin);
    generator.AddAttrIfNotEmpty(QStringLiteral("overflow"), QStringLiteral("hidden"));
    // "inherit" lets a hidden parent hide the text too.
    generator.AddAttrIfNotEmpty(QStringLiteral("visibility"),
                                Visible() ? QStringLiteral("inherit") : QStringLiteral("hidden"));
    generator.EndBlock(true);
}

void TVEComponentText::PrepareContent(TVLReportRichView* reportRichView, TVLActionLibrary* library)
{
    // With a null view only the base preparation runs, and m_PreparedStream keeps its earlier
    // contents.
    TCoreComponentBase::PrepareContent(reportRichView, library);
    if (!reportRichView)
        return;
    // The shared view is cleared before and after, so no text carries over between components. The
    // stored stream is rewound on both sides of the insert.
    reportRichView->Clear();
    m_RVStream->seek(0);
    reportRichView->InsertStream(*m_RVStream);
    m_RVStream->seek(0);
    // Emptied before saving, so a shorter result leaves no trailing bytes from an earlier
    // preparation.
    ReplaceBufferData(*m_PreparedStream, QByteArray());
    reportRichView->SaveStream(*m_PreparedStream);
    m_PreparedStream->seek(0);
    reportRichView->Clear();
}

void TVEComponentText::WriteScript(TScriptGenerator& generator, const TVEComponentList& /*components*/,
                                   const QString& basePath)
{
    // A Text's script is only its event handler functions.
    WriteEventFunctions(generator, basePath);
}

void TVEComponentText::FillItemDescriptions(TVLItemDescriptionList& list)
{
    TCoreComponentBase::FillItemDescriptions(list);
    const QString background = Tr("Background");
    list.AddItem<TVLItemDescription>(QStringLiteral("BackColor"), background, Tr("Color"), TVLItemEditorKind::Color,
                                     true);
    list.AddItem<TVLBinaryItemDescription>(QStringLiteral("BackTransparent"), background, Tr("Transparency"),
                                           TVLItemEditorKind::Binary, true);
    AddBorderRows(list);
    auto& text = list.AddItem<TVLEditorItemDescription>(QStringLiteral("RVText"), Tr("Caption"), Tr("Text"),
                                                        TVLItemEditorKind::EditorButton, true);
    // The row edits RVText through the rich-text editor tag rather than a plain text field.
    text.SetEditorTag(VLEditorTag::TextEditor);
    // A double click on the design surface opens the rich-text editor.
    SetMainPropertyName(QStringLiteral("esTextEditor"));
}

void TVEComponentText::GetLoadRules(TCoreLoadRules& rules) const
{
    // On load, BorderStyle must be one of the panel's styles, with "none" as its fallback, and
    // BorderWidth gets a clamp rule.
    rules.Keyword(QStringLiteral("BorderStyle"), PanelBorderStyles(), QStringLiteral("none"));
    rules.Clamp(QStringLiteral("BorderWidth"));
}

namespace {

// The palette glyphs.

void DrawTextGlyph(QPainter& p)
{
    // The palette glyph is a bold 16-pixel "A" centred in a KindGlyph::Size square.
    QFont font = p.font();
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 0, KindGlyph::Size, KindGlyph::Size), Qt::AlignCenter, QStringLiteral("A"));
}

} // namespace

void RegisterTextKinds()
{
    // Registers the Text class with its palette look: a colour and the glyph drawer above.
    RegisterComponentClass<TVEComponentText>(TComponentKindLook{QColor(255, 0, 255), &DrawTextGlyph});
}

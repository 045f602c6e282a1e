// The Position and Text action kinds, the two with more logic than their parameters (CoreActions_Kinds.h).

#include "CoreActions_Kinds.h"

#include "CoreActions_Script.h"
#include "CoreDispatcher.h"
#include "CoreScriptGenerator.h"
#include "CoreServices.h"
#include "CoreUtils.h"

#include <QBuffer>

// The two kinds with more logic: Position (fixed values or clamped deltas) and Text (a rich text
// of its own, turned into HTML by the rich-text services at export).

using namespace ActionScript;

// ---------------------------------------------------------------------------------------------
// Position

const TVLActionClassInfo& TVLActionPosition::StaticClassInfo()
{
    using P = TVLActionPosition;
    static const TVLActionClassInfo info(TrtClassBuilder<P, TVLAction>("TVLActionPosition")
        .Property("DeltaHeight", &P::Get<pvDeltaHeight>, &P::Set<pvDeltaHeight>)
        .Property("DeltaLeft", &P::Get<pvDeltaLeft>, &P::Set<pvDeltaLeft>)
        .Property("DeltaTop", &P::Get<pvDeltaTop>, &P::Set<pvDeltaTop>)
        .Property("DeltaWidth", &P::Get<pvDeltaWidth>, &P::Set<pvDeltaWidth>)
        .Property("Fixed", &P::m_Fixed)
        .Property("Height", &P::Get<pvHeight>, &P::Set<pvHeight>)
        .Property("Left", &P::Get<pvLeft>, &P::Set<pvLeft>)
        .Property("Top", &P::Get<pvTop>, &P::Set<pvTop>)
        .Property("Width", &P::Get<pvWidth>, &P::Set<pvWidth>)
        .Property("MinHeight", &P::Get<pvMinHeight>, &P::Set<pvMinHeight>)
        .Property("MinLeft", &P::Get<pvMinLeft>, &P::Set<pvMinLeft>)
        .Property("MinTop", &P::Get<pvMinTop>, &P::Set<pvMinTop>)
        .Property("MinWidth", &P::Get<pvMinWidth>, &P::Set<pvMinWidth>)
        .Property("MaxHeight", &P::Get<pvMaxHeight>, &P::Set<pvMaxHeight>)
        .Property("MaxLeft", &P::Get<pvMaxLeft>, &P::Set<pvMaxLeft>)
        .Property("MaxTop", &P::Get<pvMaxTop>, &P::Set<pvMaxTop>)
        .Property("MaxWidth", &P::Get<pvMaxWidth>, &P::Set<pvMaxWidth>));
    return info;
}

TVLActionPosition::TVLActionPosition(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp)
{
    SetName(QStringLiteral("Position"));
}

void TVLActionPosition::SetValue(TValue which, const QString& value)
{
    VE_ASSERT(which < pvCount, "No such position value");
    m_Values[which] = NormalizeIntegerText(value);
}

void TVLActionPosition::Assign(const TVEPersistent& source)
{
    AssignParameters(*this, source);
    TVLAction::Assign(source);
}

void TVLActionPosition::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    // The base path is not used; the target name is escaped once and goes into every line written
    // below.
    const QString target = Esc(DstCmp());
    // Values are normalised again here: whatever reached the field, only integers are written.
    const auto value = [this](TValue which) { return NormalizeIntegerText(m_Values[which]); };
    // Fixed mode writes one assignment for each of Left, Top, Width and Height that is set, and
    // skips any that are empty. For example, Left "10" with the rest empty on target "p" gives
    // only getObjectStyle("p").left = "10px".
    if (m_Fixed) {
        const char* templates[] = {
            "getObjectStyle(\"%1\").left = \"%2px\"",
            "getObjectStyle(\"%1\").top = \"%2px\"",
            "getObjectStyle(\"%1\").width = \"%2px\"",
            "getObjectStyle(\"%1\").height = \"%2px\"",
        };
        for (int i = 0; i < 4; ++i) {
            // pvLeft + i walks Left, Top, Width, Height in that order, which must match the order
            // of the templates above.
            const QString v = value(TValue(pvLeft + i));
            if (!v.isEmpty())
                generator.AddLine(Fill(templates[i], target, v));
        }
        return;
    }
    // Each dimension has four templates: declare a script variable from the current value plus the
    // delta, clamp it from below, clamp it from above, then write it back.
    struct TDimension
    {
        const char* Declare;
        const char* Min;
        const char* Max;
        const char* Assign;
    };
    static const TDimension dimensions[] = {
        {"var leftpx = getObjectLeft(\"%1\") + %2", "if (leftpx < %1) { leftpx = %2 }",
         "if (leftpx > %1) { leftpx = %2 }", "getObjectStyle(\"%1\").left = leftpx + \"px\""},
        {"var toppx = getObjectTop(\"%1\") + %2", "if (toppx < %1) { toppx = %2 }", "if (toppx > %1) { toppx = %2 }",
         "getObjectStyle(\"%1\").top = toppx + \"px\" "},
        {"var widthpx = getObjectWidth(\"%1\") + %2", "if (widthpx < %1) { widthpx = %2 }",
         "if (widthpx > %1) { widthpx = %2 }", "getObjectStyle(\"%1\").width = widthpx + \"px\" "},
        {"var heightpx = getObjectHeight(\"%1\") + %2", "if (heightpx < %1) { heightpx = %2 }",
         "if (heightpx > %1) { heightpx = %2 }", "getObjectStyle(\"%1\").height = heightpx + \"px\""},
    };
    // Delta mode relies on the enum grouping the Delta, Min and Max values in the same dimension
    // order. A dimension with an empty delta writes nothing, even when its bounds are set. For
    // example, DeltaLeft "5", MinLeft "0" and MaxLeft "100" give four lines: leftpx is declared as
    // getObjectLeft("p") + 5, clamped to 0 and to 100, then assigned as leftpx + "px".
    for (int i = 0; i < 4; ++i) {
        const QString delta = value(TValue(pvDeltaLeft + i));
        if (delta.isEmpty())
            continue;
        const TDimension& d = dimensions[i];
        generator.AddLine(Fill(d.Declare, target, delta));
        const QString minimum = value(TValue(pvMinLeft + i));
        if (!minimum.isEmpty())
            generator.AddLine(Fill(d.Min, minimum, minimum));
        const QString maximum = value(TValue(pvMaxLeft + i));
        if (!maximum.isEmpty())
            generator.AddLine(Fill(d.Max, maximum, maximum));
        generator.AddLine(Fill(d.Assign, target));
    }
}

void TVLActionPosition::AddRequiredFunctions(TVLRequiredFunctions& functions) const
{
    // Fixed mode needs only the style accessor; delta mode also reads the four current values
    // through the getters named in the Declare templates.
    functions.Include(rfGetObjectStyle);
    if (!m_Fixed)
        functions = functions + TVLRequiredFunctions{rfGetObjectLeft, rfGetObjectTop, rfGetObjectWidth, rfGetObjectHeight};
}

QString TVLActionPosition::DetailLine() const
{
    // Shows the stored texts as they are, so a value that is not set appears as an empty slot.
    const QString* v = m_Values;
    if (m_Fixed)
        return Fill("Fixed (L:%1; T:%2; W:%3; H:%4)", v[pvLeft], v[pvTop], v[pvWidth], v[pvHeight]);
    // Each dimension's constraints are listed as minimum then maximum, and all twelve values fill
    // the template in one call.
    return QStringLiteral("Delta (L:%1; T:%2; W:%3; H:%4) - Constraints (L:[%5 %6]; T:[%7 %8]; W:[%9 %10]; H:[%11 %12])")
        .arg(v[pvDeltaLeft], v[pvDeltaTop], v[pvDeltaWidth], v[pvDeltaHeight], v[pvMinLeft], v[pvMaxLeft], v[pvMinTop],
             v[pvMaxTop], v[pvMinWidth], v[pvMaxWidth], v[pvMinHeight], v[pvMaxHeight]);
}

// ---------------------------------------------------------------------------------------------
// Text

const TVLActionClassInfo& TVLActionText::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionText, TVLAction>("TVLActionText")
        .Property("RVText", &TVLActionText::RVText, &TVLActionText::SetRVText));
    return info;
}

TVLActionText::TVLActionText(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp), m_RVStream(std::make_unique<QBuffer>()),
      m_PreparedStream(std::make_unique<QBuffer>())
{
    SetName(QStringLiteral("Text"));
    // Both buffers are opened read-write here, so that the seeks, reads and writes below work
    // without opening them again.
    m_RVStream->open(QIODevice::ReadWrite);
    m_PreparedStream->open(QIODevice::ReadWrite);
}

TVLActionText::~TVLActionText() = default;

void TVLActionText::Assign(const TVEPersistent& source)
{
    // The bytes are copied only when the source is a Text action other than this one; the base
    // class then assigns the shared parameters.
    if (const auto* text = VEAssignSource(source, *this); text && text != this)
        ReplaceBufferData(*m_RVStream, text->m_RVStream->data());
    TVLAction::Assign(source);
}

void TVLActionText::PrepareContent(TVLReportRichView* richView)
{
    // Without a view, the prepared copy keeps whatever an earlier preparation left in it.
    if (!richView)
        return;
    richView->Clear();
    // Loading starts from position 0, and the stream is rewound afterwards so that RVText and
    // later loads read it whole.
    m_RVStream->seek(0);
    richView->InsertStream(*m_RVStream);
    m_RVStream->seek(0);
    // The prepared copy is emptied before saving, so that bytes from a longer earlier save cannot
    // remain after the new content.
    ReplaceBufferData(*m_PreparedStream, QByteArray());
    richView->SaveStream(*m_PreparedStream);
    m_PreparedStream->seek(0);
    // The view is cleared again so that it holds nothing of this action once preparation ends.
    richView->Clear();
}

void TVLActionText::WriteScript(TScriptGenerator& generator, const QString& basePath)
{
    QString html;
    // Without the services, html stays empty and the line below still writes, so the target's
    // content becomes empty.
    if (TCoreServices::Exists()) {
        // The HTML conversion reads the prepared copy from its current position, so it is rewound
        // first.
        m_PreparedStream->seek(0);
        Disp_CompRVGetHTML().Fire(TRichTextSender(static_cast<TVLAction*>(this)), m_PreparedStream.get(), basePath,
                                  html);
    }
    generator.AddLine(Fill("getObject(\"%1\").innerHTML = \"%2\"", Esc(DstCmp()), TextToScriptLine(html)));
}

void TVLActionText::AddRequiredFunctions(TVLRequiredFunctions& functions) const
{
    functions.Include(rfGetObject);
}

QString TVLActionText::DetailLine() const
{
    return QStringLiteral("Double click to edit text content...");
}

QString TVLActionText::RVText() const
{
    return StreamToBase64(m_RVStream.get());
}

void TVLActionText::SetRVText(const QString& value)
{
    // Without the services, the decoded stream keeps its unused styles.
    Base64ToStream(value, *m_RVStream);
    if (TCoreServices::Exists())
        Disp_CompCleanStylesOfRVStream().Fire(TRichTextSender(static_cast<TVLAction*>(this)), m_RVStream.get());
}

// The timer page kind: a repeating script timer of the exported page.

#include "CoreComponentsTimer.h"

#include "CoreActionsUtils.h"
#include "CoreBitmapUtils.h"
#include "CoreComponentLoad.h"
#include "CoreScriptGenerator.h"
#include "VEBitmap.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace
{
constexpr const char* TrContext = "CoreComponentsTimer";

QString Tr(const char* text)
{
    return QCoreApplication::translate(TrContext, text);
}

// The fixed value text of the timer's container. LoadFromXML sets it again after loading, whatever
// the file holds.
const QString AnythingValue = QStringLiteral("Anything");
// Used by ScriptDelay when Delay is not a usable integer.
constexpr int DefaultDelay = 1000;

// The container's own BoundActions are the per-tick actions, described by the "OnTimer" event.
std::unique_ptr<TVLValueContainer> MakeTimerValues()
{
    auto values = std::make_unique<TVLValueContainer>(AnythingValue);
    values->BoundActions().SetDescription(EventDescription(QStringLiteral("OnTimer")));
    return values;
}

// A stop-watch on magenta (which becomes transparent): dial, hands and the crown on top.
std::unique_ptr<TVEBitmap> MakeTimerBitmap()
{
    return CoreBitmapUtils::MakeDesignerGlyph(20, 20, [](QPainter& p) {
        p.fillRect(8, 0, 4, 2, QColor(60, 60, 60));
        p.fillRect(9, 2, 2, 2, QColor(60, 60, 60));
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.setBrush(Qt::white);
        p.drawEllipse(2, 4, 15, 15);
        p.setPen(QPen(QColor(200, 30, 30), 1));
        p.drawLine(10, 11, 10, 6);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(10, 11, 14, 11);
    });
}
} // namespace

const TVEBitmap& TimerBitmap()
{
    // Built on first use and shared by every timer's Paint.
    static const std::unique_ptr<TVEBitmap> bitmap = MakeTimerBitmap();
    return *bitmap;
}

const TVEComponentClassInfo& TVEComponentTimer::StaticClassInfo()
{
    using T = TVEComponentTimer;
    // Delay and Enabled are stored raw with no setter. IterationsCount goes through
    // SetIterationsCount so the value list follows the count.
    static const TVEComponentClassInfo info(TrtClassBuilder<T, TCoreComponentBase>("TVEComponentTimer")
                                                .Property("Delay", &T::m_Delay)
                                                .Property("Enabled", &T::m_Enabled)
                                                .Property("IterationsCount", &T::m_IterationsCount,
                                                          &T::SetIterationsCount));
    return info;
}

TVEComponentTimer::TVEComponentTimer(TVEDocument* document)
    : TCoreComponentBase(document), m_Values(MakeTimerValues())
{
    SetAllowedActions(InitTimerActionClasses());
}

TVEComponentTimer::~TVEComponentTimer() = default;

void TVEComponentTimer::SetIterationsCount(const QString& value)
{
    // The text is kept as typed even when it is not an integer; in that case the list is left as
    // it was. Example: "3" on an empty list adds "Iteration 1" to "Iteration 3", a later "1"
    // deletes the last two, "-1" clamps to 0 and removes every one, and "9999" stops at 500.
    m_IterationsCount = value;
    qint64 count = 0;
    if (!SetterInteger(value, count))
        return;
    // The inspector offers at most MaxIterations; a larger number typed elsewhere must not make
    // millions of values.
    const int wanted = int(std::clamp<qint64>(count, 0, MaxIterations));
    TVLValueList& values = m_Values->Values();
    while (values.Count() > wanted)
        values.Delete(values.Count() - 1);
    while (values.Count() < wanted)
        m_Values->AddValue(QStringLiteral("Iteration ") + QString::number(values.Count() + 1));
}

int TVEComponentTimer::ScriptDelay() const
{
    // Example: "250" gives 250, "0" or "-5" give 1, while "abc" or "3000000000" fall back to 1000.
    qint64 delay = 0;
    if (!SetterInteger(m_Delay, delay) || delay > std::numeric_limits<int>::max())
        return DefaultDelay;
    return int(std::max<qint64>(delay, 1));
}

void TVEComponentTimer::Assign(const TVEPersistent& source)
{
    // Self-assignment skips the copy and goes straight to the base.
    if (const auto* other = VEAssignSource(source, *this); other && other != this) {
        m_Delay = other->m_Delay;
        m_Enabled = other->m_Enabled;
        m_IterationsCount = other->m_IterationsCount;
        m_Values->Assign(*other->m_Values);
    }
    TCoreComponentBase::Assign(source);
}

void TVEComponentTimer::Paint(TVEBitmap& buffer, const TVERect& /*viewRect*/, int x, int y)
{
    TRect rect;
    // A fixed 1-pixel grey outset frame, independent of any property. The timer bitmap is then
    // stretched over the face-coloured inside.
    CoreBitmapUtils::DrawComponentBorder(buffer, CoreBitmapUtils::TDefaultBorder::None, QStringLiteral("outset"), rect,
                                         Height(), Width(), x, y, CoreBitmapUtils::GreyColor, 1);
    if (rect.IsEmpty())
        return;
    buffer.FillRectR(rect, CoreBitmapUtils::FaceColor);
    TimerBitmap().StretchDrawTo(buffer, rect);
}

void TVEComponentTimer::CreateEvents()
{
}

TVLActionIDContainer* TVEComponentTimer::GetActionsFromEventStr(const QString& eventName, const QString& value)
{
    // "0" names the per-tick references too.
    if (eventName == TimerEventName() && value == QLatin1String("0"))
        return &m_Values->BoundActions();
    // Every other event name or value is resolved by the base class.
    return TCoreComponentBase::GetActionsFromEventStr(eventName, value);
}

void TVEComponentTimer::WriteScript(TScriptGenerator& generator, const TVEComponentList& /*components*/,
                                    const QString& basePath)
{
    // Every script name carries the component's name, so two timers on one page keep separate
    // variables and functions.
    const QString n = Name();
    const TVLValueList& values = m_Values->Values();
    generator.AddLine(QStringLiteral("var %1delay = new Number(%2)").arg(n).arg(ScriptDelay()));
    generator.AddLine(QStringLiteral("var %1id = new Number()").arg(n));
    generator.AddLine(QStringLiteral("var %1val = new Number(0)").arg(n));
    generator.AddLine(QStringLiteral("var %1max = new Number(%2)").arg(n).arg(values.Count()));
    generator.AddLine(QString());

    generator.AddLine(QStringLiteral("function %1Process()").arg(n));
    generator.BeginBlock(true);
    // The per-tick actions run first on each tick, before the actions of that tick's iteration.
    m_Values->BoundActions().WriteScript(generator, basePath);
    // Iterations are chosen by position: the n-th value runs on the n-th tick after a start.
    for (int i = 0; i < values.Count(); ++i) {
        TVLActionIDContainer& actions = values.GetItem(i)->BoundActions();
        // An iteration with no actions writes no branch, but its index still counts in the val
        // comparison.
        if (actions.ActionList().Count() == 0)
            continue;
        // Example: with 3 iterations, the ticks see val 0, 1 and 2. After the third tick val
        // equals max (3) and Stop runs. With no iterations, max is 0 and val is already 1 when
        // first compared, so the interval runs until Stop is called elsewhere.
        generator.AddLine(QStringLiteral("if (%1val == %2)").arg(n).arg(i));
        generator.BeginBlock(true);
        actions.WriteScript(generator, basePath);
        generator.EndBlock(true);
    }
    generator.AddLine(QStringLiteral("%1val += 1").arg(n));
    generator.AddLine(QStringLiteral("if (%1val == %1max) %1Stop()").arg(n));
    generator.EndBlock(true);
    generator.AddLine(QString());

    generator.AddLine(QStringLiteral("function %1Start()").arg(n));
    generator.BeginBlock(true);
    // Start stops any running interval first, so a second Start leaves one interval, and the
    // iterations restart from the first.
    generator.AddLine(QStringLiteral("%1Stop()").arg(n));
    generator.AddLine(QStringLiteral("%1val = 0").arg(n));
    // A Delay action may have set 0 or less; the interval stays at 1 ms or more.
    generator.AddLine(QStringLiteral("%1id = setInterval(\"%1Process()\", Math.max(1, %1delay))").arg(n));
    generator.EndBlock(true);
    generator.AddLine(QString());

    generator.AddLine(QStringLiteral("function %1Stop()").arg(n));
    generator.BeginBlock(true);
    // Clears the interval whose id Start stored.
    generator.AddLine(QStringLiteral("clearInterval(%1id)").arg(n));
    generator.EndBlock(true);
}

void TVEComponentTimer::FillItemDescriptions(TVLItemDescriptionList& list)
{
    const QString attribute = Tr("Attribute");
    auto& iterations = list.AddItem<TVLIntegerItemDescription>(QStringLiteral("IterationsCount"), attribute,
                                                               Tr("Iterations"), TVLItemEditorKind::Integer, true);
    // Both integer rows accept -1 at the bottom. The inspector caps Delay at 5000 and Iterations
    // at MaxIterations, while ScriptDelay itself accepts any int.
    iterations.SetMinValue(-1);
    iterations.SetMaxValue(MaxIterations);
    SetMainPropertyName(QStringLiteral("IterationsCount"));
    auto& delay = list.AddItem<TVLIntegerItemDescription>(QStringLiteral("Delay"), attribute, Tr("Delay"),
                                                          TVLItemEditorKind::Integer, true);
    delay.SetMinValue(-1);
    delay.SetMaxValue(5000);
    list.AddItem<TVLBinaryItemDescription>(QStringLiteral("Enabled"), attribute, Tr("Enabled"),
                                           TVLItemEditorKind::Binary, true);
    list.AddItem<TVLItemDescription>(QStringLiteral("Name"), Tr("Design"), Tr("Name"), TVLItemEditorKind::Text, false);
}

void TVEComponentTimer::GetLoadRules(TCoreLoadRules& rules) const
{
    // IterationsCount gets a clamp rule when a file is loaded.
    rules.Clamp(QStringLiteral("IterationsCount"));
}

void TVEComponentTimer::LoadFromXML(const TVLXMLDocument& doc, TVLXMLElement element, bool readRoot, bool loadID,
                                    bool loadName)
{
    // When readRoot is set, the timer's own element is looked up first, so the base is told not to
    // read a root again.
    if (readRoot)
        element = TVLXMLReader::FindElement(element, ClassName());
    TCoreComponentBase::LoadFromXML(doc, element, false, loadID, loadName);
    const TVLXMLElement values = TVLXMLReader::FindElement(element, QStringLiteral("TVLValueContainer"));
    // Without a stored value container, the placeholder iterations made from the loaded count
    // stay.
    if (!values)
        return;
    // Cleared first, so the stored list replaces the placeholders instead of being appended to
    // them.
    m_Values->Values().Clear();
    m_Values->BoundActions().Clear();
    m_Values->LoadFromXML(doc, values, false);
    // The per-tick actions are found by "Anything", whatever the file says.
    m_Values->SetValue(AnythingValue);
}

TVLXMLElement TVEComponentTimer::SaveToXML(TVLXMLDocument& doc, TVLXMLElement parent, TPropFormat format,
                                           quint8 mode)
{
    TVLXMLElement own = TVLXMLWriter::Write(*this, doc, parent, format);
    // When the writer returns no element, one is made under the parent, or as the root, so the
    // value list always has an element to be saved into.
    if (!own)
        own = parent ? parent.AppendElement(ClassName()) : doc.CreateRoot(ClassName());
    m_Values->SaveToXML(doc, own, format, mode);
    return own;
}

namespace {

// The palette glyphs.

void DrawTimerGlyph(QPainter& p)
{
    // The palette glyph is a dial with two hands and a crown line above it.
    p.drawEllipse(QPointF(10, 11), 7.5, 7.5);
    p.drawLine(QPointF(10, 11), QPointF(10, 6));
    p.drawLine(QPointF(10, 11), QPointF(13.5, 12.5));
    p.drawLine(QPointF(8, 1.5), QPointF(12, 1.5));
}

} // namespace

void RegisterTimerKinds()
{
    // Registers the timer class with its palette look: a colour and the glyph drawer above.
    RegisterComponentClass<TVEComponentTimer>(TComponentKindLook{QColor(0, 255, 255), &DrawTimerGlyph});
}

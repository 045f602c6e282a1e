// The action kinds other than Position and Text: parameters, detail lines and the script each writes.

#include "CoreActions_Kinds.h"

#include "CoreActions_Script.h"
#include "CoreLibrary.h"
#include "CoreScriptGenerator.h"
#include "CoreUtils.h"

#include <limits>

namespace ActionScript {

// Every value that a kind below writes between the double quotes of a script line goes through
// here. The target name is left unescaped only where it becomes part of an identifier (Delay,
// Enabled, and Submit's first line).
QString Esc(const QString& text)
{
    return EscapeText(text, true);
}

// Accepts blanks around one optional sign followed by decimal digits only; anything else returns
// false and leaves value untouched. For example " -2147483648 " yields -2147483648, "+2147483648"
// fails, "12a", "-" and "" fail.
bool TryTextToInt(const QString& text, int& value)
{
    const QString trimmed = TrimBlanks(text);
    if (trimmed.isEmpty())
        return false;
    qsizetype i = 0;
    const bool negative = trimmed[0] == u'-';
    if (trimmed[0] == u'-' || trimmed[0] == u'+')
        ++i;
    if (i == trimmed.size())
        return false;
    // The digits are gathered as an unsigned magnitude in 64 bits, so the sign is applied only
    // once, at the end.
    qint64 magnitude = 0;
    for (; i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        // The limit is int max + 1 so that the magnitude of the smallest int passes. Returning as
        // soon as it is exceeded keeps a long run of digits from overflowing the 64-bit
        // accumulator.
        if (magnitude > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    const qint64 result = negative ? -magnitude : magnitude;
    // Only the positive side can still be out of range here: 2147483648 without a minus sign ends
    // up exactly here and is refused.
    if (result > std::numeric_limits<int>::max())
        return false;
    value = int(result);
    return true;
}

// Copies a kind's own parameters from source to target, and nothing else. The caller then copies
// the common part through TVLAction::Assign. Source and target must be the very same kind;
// otherwise nothing is copied here.
void AssignParameters(TVLAction& target, const TVEPersistent& source)
{
    // Compares the class info objects by address, so a source of any other kind, even one with
    // equally named properties, is ignored.
    if (&source.ClassInfo() != &target.ClassInfo())
        return;
    const TrtClassInfo& info = target.ClassInfo();
    // Properties at indexes below TVLAction's own count are skipped. A kind's property list must
    // therefore start with the base properties, with its own ones after them, as
    // TrtClassBuilder<Kind, TVLAction> is used for every kind below.
    const std::size_t common = TVLAction::StaticClassInfo().Properties().size();
    for (std::size_t i = common; i < info.Properties().size(); ++i) {
        const TrtPropInfo* prop = info.Properties()[i];
        // Each property is read from source and written into target through its property info.
        // There is no per-kind code, so a property added to a kind's StaticClassInfo is copied
        // without further changes.
        prop->SetRaw(target, prop->GetRaw(source));
    }
}

} // namespace ActionScript

using namespace ActionScript;

namespace {

// The address of a library image in the page (file names percent-encoded), or nothing.
std::optional<QString> ImageAddress(const QString& picID)
{
    // An id that names no library image gives nullopt; BackImage then writes the keyword none and
    // Image writes nothing.
    const TLibImage* image = FindLibraryItem<TLibImage>(picID);
    if (!image)
        return std::nullopt;
    return image->GetWebReference();
}

QString ImageDetail(const QString& picID)
{
    // An image that is found shows its file name in parentheses; an unknown id shows the
    // placeholder "(Image)".
    const TLibImage* image = FindLibraryItem<TLibImage>(picID);
    return image ? u'(' + image->GetFileName() + u')' : QStringLiteral("(Image)");
}

} // namespace

// Turns text into the canonical decimal form of the int it stands for, or into an empty string
// when TryTextToInt refuses it. For example "  +007 " gives "7" and "7px" gives "". Each caller
// picks its own fallback for the empty case: Delay uses "0", Border leaves the width out.
QString NormalizeIntegerText(const QString& text)
{
    int value = 0;
    return TryTextToInt(text, value) ? QString::number(value) : QString();
}

// ---------------------------------------------------------------------------------------------
// BackColor

const TVLActionClassInfo& TVLActionBackColor::StaticClassInfo()
{
    // Built once on first call. The registered property names and their order are what
    // AssignParameters walks when it copies this kind.
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionBackColor, TVLAction>("TVLActionBackColor")
        .Property("NewColor", &TVLActionBackColor::m_NewColor));
    return info;
}

// The new action starts with black (#000000) as its color.
TVLActionBackColor::TVLActionBackColor(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp), m_NewColor(QStringLiteral("#000000"))
{
    SetName(QStringLiteral("BackColor"));
}

// The kind's own parameters are copied first, then the common action data through the base class.
void TVLActionBackColor::Assign(const TVEPersistent& source)
{
    AssignParameters(*this, source);
    TVLAction::Assign(source);
}

// For a target Button1 and color #FF0000 this writes setBGColor("Button1", "#FF0000"), provided
// neither value holds characters that Esc changes.
void TVLActionBackColor::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    generator.AddLine(Fill("setBGColor(\"%1\", \"%2\")", Esc(DstCmp()), Esc(m_NewColor)));
}

void TVLActionBackColor::AddRequiredFunctions(TVLRequiredFunctions& functions) const
{
    // Records the helper called by the line that WriteScript writes; the call and this entry have
    // to change together.
    functions.Include(rfSetBGColor);
}

QString TVLActionBackColor::DetailLine() const
{
    return QStringLiteral("New color = ") + m_NewColor;
}

// ---------------------------------------------------------------------------------------------
// BackImage

const TVLActionClassInfo& TVLActionBackImage::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionBackImage, TVLAction>("TVLActionBackImage")
        .Property("PicID", &TVLActionBackImage::m_PicID));
    return info;
}

TVLActionBackImage::TVLActionBackImage(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp)
{
    SetName(QStringLiteral("BackImage"));
}

void TVLActionBackImage::Assign(const TVEPersistent& source)
{
    AssignParameters(*this, source);
    TVLAction::Assign(source);
}

void TVLActionBackImage::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    // Without an image the value is the keyword none: url(none) would ask for a file named "none".
    const std::optional<QString> address = ImageAddress(m_PicID);
    // A found image gives url(<address>), with the address exactly as the library reports it; a
    // missing one gives none.
    const QString value = address ? QStringLiteral("url(") + *address + u')' : QStringLiteral("none");
    generator.AddLine(Fill("getObjectStyle(\"%1\").backgroundImage = \"%2\";", Esc(DstCmp()), Esc(value)));
}

void TVLActionBackImage::AddRequiredFunctions(TVLRequiredFunctions& functions) const
{
    functions.Include(rfGetObjectStyle);
}

QString TVLActionBackImage::DetailLine() const
{
    return ImageDetail(m_PicID);
}

// ---------------------------------------------------------------------------------------------
// Border

const TVLActionClassInfo& TVLActionBorder::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionBorder, TVLAction>("TVLActionBorder")
        .Property("NewColor", &TVLActionBorder::m_NewColor)
        .Property("NewStyle", &TVLActionBorder::m_NewStyle)
        .Property("NewWidth", &TVLActionBorder::m_NewWidth));
    return info;
}

TVLActionBorder::TVLActionBorder(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp), m_NewColor(QStringLiteral("#666666")), m_NewStyle(QStringLiteral("solid")),
      m_NewWidth(QStringLiteral("2"))
{
    SetName(QStringLiteral("Border"));
}

void TVLActionBorder::Assign(const TVEPersistent& source)
{
    AssignParameters(*this, source);
    TVLAction::Assign(source);
}

void TVLActionBorder::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    // "default" is no border style: an empty value drops the inline border and the element's own
    // style rule applies again. The width is written as the integer it stands for; one that stands
    // for none is left out, leaving the browser's own width.
    const QString width = NormalizeIntegerText(m_NewWidth);
    // Worked cases: width " 3 ", style solid, color #666666 give "3px solid #666666". Width "abc"
    // gives "solid #666666". Style default gives an empty value, whatever the width and color.
    const QString value = m_NewStyle == u"default"
        ? QString()
        : (width.isEmpty() ? QString() : width + QStringLiteral("px ")) + m_NewStyle + u' ' + m_NewColor;
    generator.AddLine(Fill("getObjectStyle(\"%1\").border = \"%2\";", Esc(DstCmp()), Esc(value)));
}

void TVLActionBorder::AddRequiredFunctions(TVLRequiredFunctions& functions) const
{
    functions.Include(rfGetObjectStyle);
}

QString TVLActionBorder::DetailLine() const
{
    // Shows the width text as stored, not normalized, so " 3 " appears with its blanks.
    return Fill("Color = %1 ; Style = %2 ; Width = %3", m_NewColor, m_NewStyle, m_NewWidth);
}

// ---------------------------------------------------------------------------------------------
// Caption

const TVLActionClassInfo& TVLActionCaption::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionCaption, TVLAction>("TVLActionCaption")
        .Property("NewCaption", &TVLActionCaption::m_NewCaption));
    return info;
}

TVLActionCaption::TVLActionCaption(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp)
{
    SetName(QStringLiteral("Caption"));
}

void TVLActionCaption::Assign(const TVEPersistent& source)
{
    AssignParameters(*this, source);
    TVLAction::Assign(source);
}

void TVLActionCaption::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    // The caption is written into the element's value property.
    generator.AddLine(Fill("getObject(\"%1\").value = \"%2\"", Esc(DstCmp()), Esc(m_NewCaption)));
}

void TVLActionCaption::AddRequiredFunctions(TVLRequiredFunctions& functions) const
{
    functions.Include(rfGetObject);
}

QString TVLActionCaption::DetailLine() const
{
    return QStringLiteral("New caption = \"") + m_NewCaption + u'"';
}

// ---------------------------------------------------------------------------------------------
// Checked

const TVLActionClassInfo& TVLActionChecked::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionChecked, TVLAction>("TVLActionChecked")
        .Property("Checked", &TVLActionChecked::m_Checked));
    return info;
}

TVLActionChecked::TVLActionChecked(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp)
{
    SetName(QStringLiteral("Checked"));
}

void TVLActionChecked::Assign(const TVEPersistent& source)
{
    AssignParameters(*this, source);
    TVLAction::Assign(source);
}

void TVLActionChecked::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    const QString target = Esc(DstCmp());
    // Only the three listed states write a line; any other stored value writes nothing.
    switch (m_Checked) {
    case CChecked:
        generator.AddLine(Fill("getObject(\"%1\").checked = true", target));
        break;
    case CUnChecked:
        generator.AddLine(Fill("getObject(\"%1\").checked = false", target));
        break;
    case CSwitch:
        // The toggle reads the element once and writes it back negated, so the target name appears
        // twice.
        generator.AddLine(Fill("getObject(\"%1\").checked = !getObject(\"%2\").checked", target, target));
        break;
    }
}

void TVLActionChecked::AddRequiredFunctions(TVLRequiredFunctions& functions) const
{
    functions.Include(rfGetObject);
}

QString TVLActionChecked::DetailLine() const
{
    // CSwitch, and any value other than the first two, ends at the "Switch checked state" text
    // after the switch.
    switch (m_Checked) {
    case CChecked:
        return QStringLiteral("Change to TRUE");
    case CUnChecked:
        return QStringLiteral("Change to FALSE");
    case CSwitch:
        break;
    }
    return QStringLiteral("Switch checked state");
}

// ---------------------------------------------------------------------------------------------
// Delay

const TVLActionClassInfo& TVLActionDelay::StaticClassInfo()
{
    // NewDelay is registered with SetNewDelay as its setter, unlike the other kinds' properties,
    // which are registered by field only.
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionDelay, TVLAction>("TVLActionDelay")
        .Property("NewDelay", &TVLActionDelay::m_NewDelay, &TVLActionDelay::SetNewDelay));
    return info;
}

TVLActionDelay::TVLActionDelay(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp), m_NewDelay(QStringLiteral("0"))
{
    SetName(QStringLiteral("Delay"));
}

void TVLActionDelay::SetNewDelay(const QString& value)
{
    // Stores the canonical integer text, for example "  250" becomes "250". Text that is not an
    // int, including empty text, becomes "0".
    const QString normalized = NormalizeIntegerText(value);
    m_NewDelay = normalized.isEmpty() ? QStringLiteral("0") : normalized;
}

void TVLActionDelay::Assign(const TVEPersistent& source)
{
    AssignParameters(*this, source);
    TVLAction::Assign(source);
}

void TVLActionDelay::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    // The timer's variable is named after the timer; the value is always an integer.
    const QString delay = NormalizeIntegerText(m_NewDelay);
    generator.AddLine(Fill("%1delay = %2", DstCmp(), delay.isEmpty() ? QStringLiteral("0") : delay));
}

// The lines written touch only the timer's own variable, so no helper is recorded.
void TVLActionDelay::AddRequiredFunctions(TVLRequiredFunctions& /*functions*/) const
{
}

QString TVLActionDelay::DetailLine() const
{
    return QStringLiteral("New delay = ") + m_NewDelay;
}

// ---------------------------------------------------------------------------------------------
// Enabled

const TVLActionClassInfo& TVLActionEnabled::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionEnabled, TVLAction>("TVLActionEnabled")
        .Property("NewEnabled", &TVLActionEnabled::m_NewEnabled));
    return info;
}

TVLActionEnabled::TVLActionEnabled(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp)
{
    SetName(QStringLiteral("Enabled"));
}

void TVLActionEnabled::Assign(const TVEPersistent& source)
{
    AssignParameters(*this, source);
    TVLAction::Assign(source);
}

void TVLActionEnabled::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    // For a target Timer1 this writes Timer1Start() when enabled, and Timer1Stop() otherwise.
    generator.AddLine(Fill(m_NewEnabled ? "%1Start()" : "%1Stop()", DstCmp()));
}

void TVLActionEnabled::AddRequiredFunctions(TVLRequiredFunctions& /*functions*/) const
{
}

QString TVLActionEnabled::DetailLine() const
{
    return m_NewEnabled ? QStringLiteral("Start timer") : QStringLiteral("Stop timer");
}

// ---------------------------------------------------------------------------------------------
// Font

const TVLActionClassInfo& TVLActionFont::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionFont, TVLAction>("TVLActionFont")
        .Property("FontColor", &TVLActionFont::m_FontColor)
        .Property("FontFamily", &TVLActionFont::m_FontFamily)
        .Property("FontSize", &TVLActionFont::m_FontSize)
        .Property("FontStyle", &TVLActionFont::m_FontStyle)
        .Property("FontWidth", &TVLActionFont::m_FontWidth));
    return info;
}

TVLActionFont::TVLActionFont(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp), m_FontColor(QStringLiteral("#000000")), m_FontFamily(QStringLiteral("Arial")),
      m_FontSize(QStringLiteral("10")), m_FontStyle(QStringLiteral("normal")), m_FontWidth(QStringLiteral("normal"))
{
    SetName(QStringLiteral("Font"));
}

void TVLActionFont::Assign(const TVEPersistent& source)
{
    AssignParameters(*this, source);
    TVLAction::Assign(source);
}

void TVLActionFont::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    int size = 0;
    // A size that is not an int stops generation with EVEConvertError before any of the five lines
    // is written. The other four parameters are written without any check.
    if (!TryTextToInt(m_FontSize, size))
        throw EVEConvertError(QStringLiteral("'%1' is not a valid integer value").arg(m_FontSize).toStdString());
    const QString target = Esc(DstCmp());
    generator.AddLine(Fill("getObjectStyle(\"%1\").fontFamily = \"%2\"", target, Esc(m_FontFamily)));
    generator.AddLine(Fill("getObjectStyle(\"%1\").color = \"%2\"", target, Esc(m_FontColor)));
    // The size is written in points in its canonical form: " 12" gives "12pt".
    generator.AddLine(Fill("getObjectStyle(\"%1\").fontSize = \"%2pt\"", target, QString::number(size)));
    generator.AddLine(Fill("getObjectStyle(\"%1\").fontStyle = \"%2\"", target, Esc(m_FontStyle)));
    // The FontWidth parameter is what is written as the fontWeight style.
    generator.AddLine(Fill("getObjectStyle(\"%1\").fontWeight = \"%2\"", target, Esc(m_FontWidth)));
}

void TVLActionFont::AddRequiredFunctions(TVLRequiredFunctions& functions) const
{
    functions.Include(rfGetObjectStyle);
}

QString TVLActionFont::DetailLine() const
{
    // Shows the stored size text even when it is not a valid integer; WriteScript would refuse
    // that text.
    return Fill("Name:%1; Color:%2; Size:%3 [Style:%4, Weight:%5]", m_FontFamily, m_FontColor, m_FontSize,
                m_FontStyle, m_FontWidth);
}

// ---------------------------------------------------------------------------------------------
// GoTo

const TVLActionClassInfo& TVLActionGoTo::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionGoTo, TVLAction>("TVLActionGoTo")
        .Property("Target", &TVLActionGoTo::m_Target)
        .Property("URL", &TVLActionGoTo::m_URL));
    return info;
}

TVLActionGoTo::TVLActionGoTo(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp), m_Target(QStringLiteral("Self"))
{
    SetName(QStringLiteral("GoTo"));
}

void TVLActionGoTo::Assign(const TVEPersistent& source)
{
    AssignParameters(*this, source);
    TVLAction::Assign(source);
}

void TVLActionGoTo::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    // Only the exact text Blank opens a new window. Self, an empty target and any other text
    // replace the current page through location.
    if (m_Target == u"Blank")
        generator.AddLine(Fill("window.open(\"%1\")", Esc(m_URL)));
    else
        generator.AddLine(Fill("location = \"%1\"", Esc(m_URL)));
}

void TVLActionGoTo::AddRequiredFunctions(TVLRequiredFunctions& /*functions*/) const
{
}

QString TVLActionGoTo::DetailLine() const
{
    return Fill("Target:%1; URL:%2", m_Target, m_URL);
}

// ---------------------------------------------------------------------------------------------
// HistoryBack, HistoryForward

const TVLActionClassInfo& TVLActionHistoryBack::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionHistoryBack, TVLAction>("TVLActionHistoryBack"));
    return info;
}

TVLActionHistoryBack::TVLActionHistoryBack(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp)
{
    SetName(QStringLiteral("HistoryBack"));
}

void TVLActionHistoryBack::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    // Only the page history is used, so the target name and the helpers play no part.
    generator.AddLine(QStringLiteral("history.back()"));
}

void TVLActionHistoryBack::AddRequiredFunctions(TVLRequiredFunctions& /*functions*/) const
{
}

QString TVLActionHistoryBack::DetailLine() const
{
    return QStringLiteral("Go back");
}

const TVLActionClassInfo& TVLActionHistoryForward::StaticClassInfo()
{
    static const TVLActionClassInfo info(
        TrtClassBuilder<TVLActionHistoryForward, TVLAction>("TVLActionHistoryForward"));
    return info;
}

TVLActionHistoryForward::TVLActionHistoryForward(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp)
{
    SetName(QStringLiteral("HistoryForward"));
}

void TVLActionHistoryForward::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    generator.AddLine(QStringLiteral("history.forward()"));
}

void TVLActionHistoryForward::AddRequiredFunctions(TVLRequiredFunctions& /*functions*/) const
{
}

QString TVLActionHistoryForward::DetailLine() const
{
    return QStringLiteral("Go forward");
}

// ---------------------------------------------------------------------------------------------
// Image

const TVLActionClassInfo& TVLActionImage::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionImage, TVLAction>("TVLActionImage")
        .Property("PicID", &TVLActionImage::m_PicID));
    return info;
}

TVLActionImage::TVLActionImage(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp)
{
    SetName(QStringLiteral("Image"));
}

void TVLActionImage::Assign(const TVEPersistent& source)
{
    AssignParameters(*this, source);
    TVLAction::Assign(source);
}

void TVLActionImage::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    // Unlike BackImage, a missing image writes no line at all, so the element keeps its current
    // picture.
    if (const std::optional<QString> address = ImageAddress(m_PicID))
        generator.AddLine(Fill("getObject(\"%1\").src = \"%2\"", Esc(DstCmp()), Esc(*address)));
}

void TVLActionImage::AddRequiredFunctions(TVLRequiredFunctions& functions) const
{
    functions.Include(rfGetObject);
}

QString TVLActionImage::DetailLine() const
{
    return ImageDetail(m_PicID);
}

// ---------------------------------------------------------------------------------------------
// Location

const TVLActionClassInfo& TVLActionLocation::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionLocation, TVLAction>("TVLActionLocation")
        .Property("URL", &TVLActionLocation::m_URL));
    return info;
}

TVLActionLocation::TVLActionLocation(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp)
{
    SetName(QStringLiteral("Location"));
}

void TVLActionLocation::Assign(const TVEPersistent& source)
{
    AssignParameters(*this, source);
    TVLAction::Assign(source);
}

void TVLActionLocation::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    // The URL is written into src as it stands; it is not looked up in the library as Image's
    // PicID is.
    generator.AddLine(Fill("getObject(\"%1\").src = \"%2\"", Esc(DstCmp()), Esc(m_URL)));
}

void TVLActionLocation::AddRequiredFunctions(TVLRequiredFunctions& functions) const
{
    functions.Include(rfGetObject);
}

QString TVLActionLocation::DetailLine() const
{
    return QStringLiteral("URL:") + m_URL;
}

// ---------------------------------------------------------------------------------------------
// Message

const TVLActionClassInfo& TVLActionMessage::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionMessage, TVLAction>("TVLActionMessage")
        .Property("NewMessage", &TVLActionMessage::m_NewMessage));
    return info;
}

TVLActionMessage::TVLActionMessage(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp)
{
    SetName(QStringLiteral("Message"));
}

void TVLActionMessage::Assign(const TVEPersistent& source)
{
    AssignParameters(*this, source);
    TVLAction::Assign(source);
}

void TVLActionMessage::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    // The message text is escaped before it is written into the alert call.
    generator.AddLine(Fill("alert(\"%1\");", Esc(m_NewMessage)));
}

void TVLActionMessage::AddRequiredFunctions(TVLRequiredFunctions& /*functions*/) const
{
}

QString TVLActionMessage::DetailLine() const
{
    return QStringLiteral("New text = \"") + m_NewMessage + u'"';
}

// ---------------------------------------------------------------------------------------------
// Reset, Submit

const TVLActionClassInfo& TVLActionReset::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionReset, TVLAction>("TVLActionReset"));
    return info;
}

TVLActionReset::TVLActionReset(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp)
{
    SetName(QStringLiteral("Reset"));
}

void TVLActionReset::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    // Calls reset() on the element named by the target, which Form's list expects to be a form.
    generator.AddLine(Fill("getObject(\"%1\").reset()", Esc(DstCmp())));
}

void TVLActionReset::AddRequiredFunctions(TVLRequiredFunctions& functions) const
{
    functions.Include(rfGetObject);
}

QString TVLActionReset::DetailLine() const
{
    return QStringLiteral("Reset Form");
}

const TVLActionClassInfo& TVLActionSubmit::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionSubmit, TVLAction>("TVLActionSubmit"));
    return info;
}

TVLActionSubmit::TVLActionSubmit(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp)
{
    SetName(QStringLiteral("Submit"));
}

void TVLActionSubmit::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    // The form's own submit function (named after the form) copies its fields first.
    generator.AddLine(Fill("Fn%1OnSubmit()", DstCmp()));
    // This line must follow the call above: swapping the two would send the form before that call
    // runs. Only rfGetObject is recorded, for getObject.
    generator.AddLine(Fill("getObject(\"%1\").submit()", Esc(DstCmp())));
}

void TVLActionSubmit::AddRequiredFunctions(TVLRequiredFunctions& functions) const
{
    functions.Include(rfGetObject);
}

QString TVLActionSubmit::DetailLine() const
{
    return QStringLiteral("Submit Form");
}

// ---------------------------------------------------------------------------------------------
// TextAlign

const TVLActionClassInfo& TVLActionTextAlign::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionTextAlign, TVLAction>("TVLActionTextAlign")
        .Property("NewTextAlign", &TVLActionTextAlign::m_NewTextAlign));
    return info;
}

TVLActionTextAlign::TVLActionTextAlign(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp)
{
    SetName(QStringLiteral("TextAlign"));
}

void TVLActionTextAlign::Assign(const TVEPersistent& source)
{
    AssignParameters(*this, source);
    TVLAction::Assign(source);
}

void TVLActionTextAlign::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    // The words are indexed by the enum value, so their order must match TALeft through TAJustify.
    // A stored value above TAJustify writes "left".
    static const char* const words[] = {"left", "center", "right", "justify"};
    generator.AddLine(Fill("getObjectStyle(\"%1\").textAlign = \"%2\"", Esc(DstCmp()),
                           QString::fromLatin1(words[m_NewTextAlign <= TAJustify ? m_NewTextAlign : TALeft])));
}

void TVLActionTextAlign::AddRequiredFunctions(TVLRequiredFunctions& functions) const
{
    functions.Include(rfGetObjectStyle);
}

QString TVLActionTextAlign::DetailLine() const
{
    // TALeft and any value not listed fall through to the LEFT text after the switch.
    switch (m_NewTextAlign) {
    case TACenter:
        return QStringLiteral("Change to CENTER");
    case TARight:
        return QStringLiteral("Change to RIGHT");
    case TAJustify:
        return QStringLiteral("Change to JUSTIFY");
    case TALeft:
        break;
    }
    return QStringLiteral("Change to LEFT");
}

// ---------------------------------------------------------------------------------------------
// Visibility

const TVLActionClassInfo& TVLActionVisibility::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionVisibility, TVLAction>("TVLActionVisibility")
        .Property("Visibility", &TVLActionVisibility::m_Visibility));
    return info;
}

TVLActionVisibility::TVLActionVisibility(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp)
{
    SetName(QStringLiteral("Visibility"));
}

void TVLActionVisibility::Assign(const TVEPersistent& source)
{
    AssignParameters(*this, source);
    TVLAction::Assign(source);
}

void TVLActionVisibility::WriteScript(TScriptGenerator& generator, const QString& /*basePath*/)
{
    const QString target = Esc(DstCmp());
    // As with Checked, a value outside the three states writes nothing.
    switch (m_Visibility) {
    case VVisible:
        // Visible is written as inherit, so the element follows its container's visibility instead
        // of being forced visible inside a hidden one.
        generator.AddLine(Fill("getObjectStyle(\"%1\").visibility = \"inherit\"", target));
        break;
    case VHidden:
        generator.AddLine(Fill("getObjectStyle(\"%1\").visibility = \"hidden\"", target));
        break;
    case VSwitch:
        generator.AddLine(Fill("switchVisibility(\"%1\")", target));
        break;
    }
}

void TVLActionVisibility::AddRequiredFunctions(TVLRequiredFunctions& functions) const
{
    // Exactly one helper is recorded, matching the line written: switchVisibility for the toggle,
    // getObjectStyle for the two fixed states.
    functions.Include(m_Visibility == VSwitch ? rfSwitchVisibility : rfGetObjectStyle);
}

QString TVLActionVisibility::DetailLine() const
{
    // VSwitch, and any value other than the first two, ends at the "Switch visibility" text.
    switch (m_Visibility) {
    case VVisible:
        return QStringLiteral("Change to VISIBLE");
    case VHidden:
        return QStringLiteral("Change to INVISIBLE");
    case VSwitch:
        break;
    }
    return QStringLiteral("Switch visibility");
}

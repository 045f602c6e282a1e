// What the page component kinds share: value lists with their actions, class lookups, placeholders.

#include "CoreComponents.h"

#include "CoreBitmapUtils.h"
#include "CoreComponentBase.h"
#include "VEBitmap.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// TVLValue

const TVLValueClassInfo& TVLValue::StaticClassInfo()
{
    // The class description is built once, on the first call, and publishes Value as its only
    // property; the reference container is not a property, so LoadFromXML and SaveToXML read and
    // write it by hand after the generic reader and writer.
    static const TVLValueClassInfo info(TrtClassBuilder<TVLValue, TVEPersistent>("TVLValue")
        .Property("Value", &TVLValue::m_Value));
    return info;
}

// Every value owns its reference container from construction, made with this value as its owner;
// BoundActions dereferences it without a check, so it must stay non-null for the value's whole
// life.
TVLValue::TVLValue(const QString& value)
    : m_Value(value), m_BoundActions(std::make_unique<TVLActionIDContainer>(this))
{
}

TVLValue::~TVLValue() = default;

void TVLValue::Assign(const TVEPersistent& source)
{
    // A source that VEAssignSource does not give back as a value goes to the base class's Assign,
    // which decides what happens to it.
    const auto* other = VEAssignSource(source, *this);
    if (!other) {
        TVEPersistent::Assign(source);
        return;
    }
    // Assigning a value to itself returns here, so the container is never assigned from itself.
    if (other == this)
        return;
    m_Value = other->m_Value;
    m_BoundActions->Assign(*other->m_BoundActions);
}

void TVLValue::CopyFrom(const TVEPersistent& source, TVLActionLibrary* library)
{
    // Unlike Assign, a source that is not a value is dropped here without reaching any base class.
    const auto* other = dynamic_cast<const TVLValue*>(&source);
    if (!other || other == this)
        return;
    m_Value = other->m_Value;
    m_BoundActions->CopyFrom(*other->m_BoundActions, library);
}

void TVLValue::ReplaceActionID(const QString& oldID, const QString& newID)
{
    m_BoundActions->ReplaceActionID(oldID, newID);
}

void TVLValue::ClearActions()
{
    m_BoundActions->Clear();
}

int TVLValue::GetActionCount() const
{
    return m_BoundActions->GetActionCount();
}

void TVLValue::CollectActionIDs(TVLActionIDList& list) const
{
    m_BoundActions->CollectActionIDs(list);
}

void TVLValue::PrepareContent(TVLReportRichView* richView, TVLActionLibrary* library)
{
    if (richView)
        m_BoundActions->PrepareContent(richView, library);
}

void TVLValue::LoadFromXML(const TVLXMLDocument& doc, TVLXMLElement element, bool readRoot)
{
    // The generic reader fills Value from the element first; the references sit two levels down,
    // under "ActionContainer" and then "TVLActionIDContainer", and stay as they were when that
    // inner element is missing.
    TVLXMLReader::Read(*this, doc, element, readRoot);
    const TVLXMLElement holder = TVLXMLReader::FindElement(element, QStringLiteral("ActionContainer"));
    const TVLXMLElement refs = TVLXMLReader::FindElement(holder, QStringLiteral("TVLActionIDContainer"));
    if (refs)
        m_BoundActions->LoadFromXML(doc, refs, readRoot);
}

TVLXMLElement TVLValue::SaveToXML(TVLXMLDocument& doc, TVLXMLElement parent, TPropFormat format, quint8 mode)
{
    TVLXMLElement own = TVLXMLWriter::Write(*this, doc, parent, format);
    // An empty Value writes no attribute; the element is needed all the same.
    if (!own)
        own = parent.AppendElement(ClassName());
    // A fresh "ActionContainer" is appended even when there are no references, matching the path
    // LoadFromXML searches.
    m_BoundActions->SaveToXML(doc, own.AppendElement(QStringLiteral("ActionContainer")), format, mode);
    return own;
}

// ---------------------------------------------------------------------------------------------
// TVLValueList

TVLValue* TVLValueList::GetItem(int index) const
{
    // Indices run from 0 to Count() - 1; outside that the assert fires.
    VE_ASSERT(index >= 0 && index < Count(), "Value list index out of range");
    return m_Items[size_t(index)].get();
}

TVLValue* TVLValueList::Add(std::unique_ptr<TVLValue> value)
{
    VE_ASSERT(value != nullptr, "A value list cannot hold an empty entry");
    m_Items.push_back(std::move(value));
    return m_Items.back().get();
}

void TVLValueList::Delete(int index)
{
    VE_ASSERT(index >= 0 && index < Count(), "Value list index out of range");
    // Erasing destroys the value the list owned, and every later item moves down one index; the
    // other values are separate heap objects, so pointers to them stay valid.
    m_Items.erase(m_Items.begin() + index);
}

// ---------------------------------------------------------------------------------------------
// TVLValueContainer

namespace {

// Makes an empty value of the original's own class, found by its class name, so a nested container
// is copied into a container; only the two names ValueClassFromName knows get past the assert.
std::unique_ptr<TVLValue> NewValueLike(const TVLValue& original)
{
    const TVLValueClass valueClass = ValueClassFromName(original.ClassName());
    VE_ASSERT(valueClass != nullptr, "Unknown value class " + original.ClassName().toStdString());
    return valueClass->Create(QString());
}

} // namespace

const TVLValueClassInfo& TVLValueContainer::StaticClassInfo()
{
    static const TVLValueClassInfo info(TrtClassBuilder<TVLValueContainer, TVLValue>("TVLValueContainer"));
    return info;
}

TVLValueContainer::TVLValueContainer(const QString& value) : TVLValue(value)
{
}

TVLValueContainer::~TVLValueContainer() = default;

void TVLValueContainer::Assign(const TVEPersistent& source)
{
    const auto* other = VEAssignSource(source, *this);
    if (other && other != this) {
        // Each child is copied into a new value of its own class and assigned recursively, so
        // nested containers are copied to any depth; the old children are dropped first.
        m_Values.Clear();
        for (int i = 0; i < other->m_Values.Count(); ++i) {
            std::unique_ptr<TVLValue> copy = NewValueLike(*other->m_Values.GetItem(i));
            copy->Assign(*other->m_Values.GetItem(i));
            m_Values.Add(std::move(copy));
        }
    }
    // Also runs when the source is a plain value: then the children stay as they are and only
    // Value and the references are taken.
    TVLValue::Assign(source);
}

void TVLValueContainer::CopyFrom(const TVEPersistent& source, TVLActionLibrary* library)
{
    const auto* other = dynamic_cast<const TVLValueContainer*>(&source);
    if (other && other != this) {
        m_Values.Clear();
        for (int i = 0; i < other->m_Values.Count(); ++i) {
            std::unique_ptr<TVLValue> copy = NewValueLike(*other->m_Values.GetItem(i));
            copy->CopyFrom(*other->m_Values.GetItem(i), library);
            m_Values.Add(std::move(copy));
        }
    }
    // As in Assign, a plain value as source passes the base class's cast, so Value and references
    // are copied while the children stay untouched.
    TVLValue::CopyFrom(source, library);
}

void TVLValueContainer::ReplaceActionID(const QString& oldID, const QString& newID)
{
    // Own references first, then each child's; a child that is a container recurses through its
    // own override.
    TVLValue::ReplaceActionID(oldID, newID);
    for (int i = 0; i < m_Values.Count(); ++i)
        m_Values.GetItem(i)->ReplaceActionID(oldID, newID);
}

void TVLValueContainer::ClearActions()
{
    TVLValue::ClearActions();
    for (int i = 0; i < m_Values.Count(); ++i)
        m_Values.GetItem(i)->ClearActions();
}

int TVLValueContainer::GetActionCount() const
{
    // Example: a container with 2 references of its own whose children hold 1 and 3 gives 2 + 1 +
    // 3 = 6.
    int count = TVLValue::GetActionCount();
    for (int i = 0; i < m_Values.Count(); ++i)
        count += m_Values.GetItem(i)->GetActionCount();
    return count;
}

void TVLValueContainer::CollectActionIDs(TVLActionIDList& list) const
{
    TVLValue::CollectActionIDs(list);
    for (int i = 0; i < m_Values.Count(); ++i)
        m_Values.GetItem(i)->CollectActionIDs(list);
}

TVLActionIDContainer* TVLValueContainer::ActionsOfValue(const QString& value, const QHash<QString, TVLValue*>* byText)
{
    // Example: a container with Value "Anything" holding "Red": "" and "Anything" give the
    // container's own references, "Red" gives Red's, "Blue" gives nullptr. A child whose text is
    // also "Anything" is never reached.
    if (value.isEmpty() || value == Value())
        return &BoundActions();
    // ByText must come from this container's ValuesByText to give what FindValue would; the lookup
    // replaces a walk of the tree for each text asked.
    TVLValue* found = byText ? byText->value(value, nullptr) : FindValue(value);
    return found ? &found->BoundActions() : nullptr;
}

void TVLValueContainer::PrepareContent(TVLReportRichView* richView, TVLActionLibrary* library)
{
    if (!richView)
        return;
    TVLValue::PrepareContent(richView, library);
    for (int i = 0; i < m_Values.Count(); ++i)
        m_Values.GetItem(i)->PrepareContent(richView, library);
}

void TVLValueContainer::LoadFromXML(const TVLXMLDocument& doc, TVLXMLElement element, bool readRoot)
{
    // Values already held are not cleared, so a second load appends; elements whose name is no
    // value class are skipped, and each child reads itself with its own class's LoadFromXML, so a
    // nested container reads its own "ValueList".
    TVLValue::LoadFromXML(doc, element, readRoot);
    const TVLXMLElement list = TVLXMLReader::FindElement(element, QStringLiteral("ValueList"));
    for (TVLXMLElement child = list.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const TVLValueClass valueClass = ValueClassFromName(child.Name());
        if (!valueClass)
            continue;
        std::unique_ptr<TVLValue> value = valueClass->Create(QString());
        value->LoadFromXML(doc, child, readRoot);
        m_Values.Add(std::move(value));
    }
}

TVLXMLElement TVLValueContainer::SaveToXML(TVLXMLDocument& doc, TVLXMLElement parent, TPropFormat format, quint8 mode)
{
    // "ValueList" is written even for an empty container.
    TVLXMLElement own = TVLValue::SaveToXML(doc, parent, format, mode);
    TVLXMLElement list = own.AppendElement(QStringLiteral("ValueList"));
    for (int i = 0; i < m_Values.Count(); ++i)
        m_Values.GetItem(i)->SaveToXML(doc, list, format, mode);
    return own;
}

TVLValue* TVLValueContainer::AddValue(const QString& value)
{
    // Always a plain TVLValue, never a container.
    return m_Values.Add(std::make_unique<TVLValue>(value));
}

TVLValue* TVLValueContainer::FindValue(const QString& value) const
{
    // Each entry is compared before the entries it holds, so a nested container's own Value is
    // compared here. Example: for [A, C holding [B, A2 with text "A"]], FindValue("A") gives A,
    // never A2.
    for (int i = 0; i < m_Values.Count(); ++i) {
        TVLValue* entry = m_Values.GetItem(i);
        if (entry->Value() == value)
            return entry;
        if (const auto* nested = dynamic_cast<const TVLValueContainer*>(entry)) {
            if (TVLValue* found = nested->FindValue(value))
                return found;
        }
    }
    return nullptr;
}

namespace {

void IndexValues(const TVLValueList& values, QHash<QString, TVLValue*>& index)
{
    for (int i = 0; i < values.Count(); ++i) {
        TVLValue* entry = values.GetItem(i);
        // The first in FindValue's order wins.
        if (!index.contains(entry->Value()))
            index.insert(entry->Value(), entry);
        if (const auto* nested = dynamic_cast<const TVLValueContainer*>(entry))
            IndexValues(nested->Values(), index);
    }
}

} // namespace

QHash<QString, TVLValue*> TVLValueContainer::ValuesByText() const
{
    QHash<QString, TVLValue*> index;
    // Only the top-level count is reserved; nested values may make the hash grow.
    index.reserve(m_Values.Count());
    IndexValues(m_Values, index);
    return index;
}

TVLValueClass ValueClassFromName(const QString& className)
{
    // Comparisons are exact and case-sensitive.
    if (className == QLatin1String("TVLValue"))
        return &TVLValue::StaticClassInfo();
    if (className == QLatin1String("TVLValueContainer"))
        return &TVLValueContainer::StaticClassInfo();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Component classes

namespace {

TVEComponentClassRegistry& ComponentClasses()
{
    // Built on first call, so a kind can register from any static initialiser without depending on
    // the order in which files are initialised.
    static TVEComponentClassRegistry registry;
    return registry;
}

QHash<TVEComponentClass, TComponentKindLook>& KindLooks()
{
    static QHash<TVEComponentClass, TComponentKindLook> looks;
    return looks;
}

} // namespace

void RegisterComponentClass(TVEComponentClass componentClass, const std::optional<TComponentKindLook>& look)
{
    // All three asserts run before anything is stored; a class registered again with a look
    // replaces its earlier look, since the hash insert overwrites.
    VE_ASSERT(componentClass != nullptr, "An empty component class cannot be registered");
    VE_ASSERT(componentClass->InheritsFrom(TCoreComponentBase::StaticClassInfo()),
              "Only page component kinds can be registered: " + componentClass->ClassName().toStdString());
    VE_ASSERT(!look || look->DrawGlyph, "A kind's look needs a glyph: " + componentClass->ClassName().toStdString());
    ComponentClasses().Register(*componentClass);
    if (look)
        KindLooks().insert(componentClass, *look);
}

const TComponentKindLook* ComponentKindLook(TVEComponentClass componentClass)
{
    const auto look = KindLooks().constFind(componentClass);
    return look != KindLooks().cend() ? &*look : nullptr;
}

TVEComponentClassArray PaletteClasses()
{
    TVEComponentClassArray classes;
    // Only kinds with a look reach the palette; the sort is not stable, so type names equal apart
    // from case come in no set order.
    for (TVEComponentClass componentClass : ComponentClasses().Classes()) {
        if (ComponentKindLook(componentClass))
            classes.push_back(componentClass);
    }
    std::ranges::sort(classes, [](TVEComponentClass a, TVEComponentClass b) {
        return a->GetTypeName().compare(b->GetTypeName(), Qt::CaseInsensitive) < 0;
    });
    return classes;
}

TVEComponentClass ComponentClassFromName(const QString& className)
{
    return ComponentClasses().Find(className);
}

TVEComponentClass ComponentClassFromTypeName(const QString& typeName)
{
    // A linear walk in the registry's order, case-sensitive; the first match wins.
    for (TVEComponentClass componentClass : ComponentClasses().Classes()) {
        if (componentClass->GetTypeName() == typeName)
            return componentClass;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Placeholder pictures

namespace {


// A 32 x 32 glyph drawn on magenta, which becomes transparent.
std::unique_ptr<TVEBitmap> MakePlaceholder(void (*draw)(QPainter&))
{
    // Every placeholder is 32 by 32 pixels.
    return CoreBitmapUtils::MakeDesignerGlyph(32, 32, draw);
}

// A red "f" on a dark film frame.
void DrawFlash(QPainter& p)
{
    // A 28 by 24 frame at (2, 4); the loop puts sprocket holes at x = 4, 10, 16, 22 and 28 along
    // the top (y 5) and bottom (y 25), the last reaching x 30.
    p.fillRect(2, 4, 28, 24, QColor(40, 40, 40));
    for (int x = 4; x < 30; x += 6) {
        p.fillRect(x, 5, 3, 2, QColor(220, 220, 220));
        p.fillRect(x, 25, 3, 2, QColor(220, 220, 220));
    }
    QPainterPath f;
    f.moveTo(20, 9);
    f.cubicTo(14, 8, 14, 12, 14, 15);
    f.lineTo(13, 23);
    // With antialiasing off, the 3-pixel "f" stroke and its crossbar at y 15 get no edge pixels
    // blended with the ground colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(230, 40, 30), 3));
    p.drawPath(f);
    p.drawLine(10, 15, 19, 15);
}

// A browser window with a title bar and a framed page.
void DrawIFrame(QPainter& p)
{
    // A blue window, a white page from y 8 down, and a red close box at the top right of the title
    // bar.
    p.fillRect(2, 3, 28, 26, QColor(70, 110, 180));
    p.fillRect(4, 8, 24, 19, Qt::white);
    p.fillRect(24, 4, 4, 3, QColor(220, 60, 50));
    p.setPen(QColor(150, 150, 150));
    p.drawRect(7, 11, 17, 12);
    p.drawLine(9, 14, 21, 14);
    p.drawLine(9, 17, 21, 17);
    p.drawLine(9, 20, 17, 20);
}

// A landscape: sky, sun and a green hill.
void DrawImage(QPainter& p)
{
    p.fillRect(2, 5, 28, 22, QColor(120, 180, 230));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 210, 40));
    p.drawEllipse(20, 8, 6, 6);
    p.setBrush(QColor(60, 150, 60));
    // The seven points run along the bottom edge at y 27, so the hill closes against the frame's
    // base.
    const QPoint hill[] = {{2, 27}, {2, 20}, {10, 13}, {17, 20}, {21, 17}, {30, 24}, {30, 27}};
    p.drawPolygon(hill, 7);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::NoBrush);
    // A 1-pixel pen covers width + 1 by height + 1 pixels, so 27 by 21 outlines exactly the 28 by
    // 22 area filled first.
    p.drawRect(2, 5, 27, 21);
}

} // namespace

const TVEBitmap& FlashBitmap()
{
    // Made on the first call (the language makes that initialisation happen once, even across
    // threads); the reference stays valid until the program ends.
    static const std::unique_ptr<TVEBitmap> bitmap = MakePlaceholder(DrawFlash);
    return *bitmap;
}

const TVEBitmap& IFrameBitmap()
{
    static const std::unique_ptr<TVEBitmap> bitmap = MakePlaceholder(DrawIFrame);
    return *bitmap;
}

const TVEBitmap& ImageBitmap()
{
    static const std::unique_ptr<TVEBitmap> bitmap = MakePlaceholder(DrawImage);
    return *bitmap;
}

// ---------------------------------------------------------------------------------------------
// Font styles

QString CSSFontStyle(TVLFontStyle style)
{
    // Only italic matters here; a set holding both bold and italic still gives "italic".
    return style.Contains(fsItalic) ? QStringLiteral("italic") : QStringLiteral("normal");
}

QString CSSFontWeight(TVLFontStyle style)
{
    return style.Contains(fsBold) ? QStringLiteral("bold") : QStringLiteral("normal");
}

QFont FontStylesOf(TVLFontStyle style, QFont font)
{
    // Both attributes are set explicitly, so a font passed in bold loses bold when the set lacks
    // it.
    font.setBold(style.Contains(fsBold));
    font.setItalic(style.Contains(fsItalic));
    return font;
}

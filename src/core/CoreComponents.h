#pragma once

// What the page component kinds share besides their base class: the values that list-like kinds
// keep (the options of a combo or list box, the iterations of a timer) with the actions bound to
// each, the component classes by class name and by type name, the designer placeholder pictures,
// and the conversions of the kinds' font-style set.

#include "CoreActionID.h"
#include "CoreXMLPersistent.h"
#include "VEComponentBase.h"
#include "clRTTI.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class TVEBitmap;
class TVLReportRichView;
class TVLValue;

// The class description of the value family, with the virtual constructor Create(Value).
using TVLValueClassInfo = TrtClassOf<TVLValue, const QString&>;
using TVLValueClass = const TVLValueClassInfo*;

// One value of a list-like component (an option's text, an iteration's name) and the actions bound
// to it; owns its reference container, never the actions.
class TVLValue : public TVEPersistent
{
    VE_PERSISTENT(TVLValueClassInfo)

public:
    explicit TVLValue(const QString& value);
    ~TVLValue() override;

    // From a value: Value and a same-GUID copy of BoundActions; other sources are refused.
    void Assign(const TVEPersistent& source) override;
    // From a value: Value and a deep copy of BoundActions (the referenced actions are cloned into
    // Library, the library of the page that holds this value); other sources change nothing.
    virtual void CopyFrom(const TVEPersistent& source, TVLActionLibrary* library);
    virtual void ReplaceActionID(const QString& oldID, const QString& newID);
    // Removes every reference; the actions stay in the library.
    virtual void ClearActions();
    // The references of the tree below this value, nested ones included.
    virtual int GetActionCount() const;
    virtual void CollectActionIDs(TVLActionIDList& list) const;
    virtual void PrepareContent(TVLReportRichView* richView, TVLActionLibrary* library);
    // Value, then the references of "ActionContainer"/"TVLActionIDContainer" when both exist.
    virtual void LoadFromXML(const TVLXMLDocument& doc, TVLXMLElement element, bool readRoot);
    // The value's element (also for an empty Value) with "ActionContainer" holding the references.
    virtual TVLXMLElement SaveToXML(TVLXMLDocument& doc, TVLXMLElement parent, TPropFormat format, quint8 mode);

    const QString& Value() const { return m_Value; }
    void SetValue(const QString& value) { m_Value = value; }
    TVLActionIDContainer& BoundActions() { return *m_BoundActions; }
    const TVLActionIDContainer& BoundActions() const { return *m_BoundActions; }

private:
    QString m_Value;
    std::unique_ptr<TVLActionIDContainer> m_BoundActions;
};

// An owning list of values (plain values and nested containers).
class TVLValueList
{
public:
    TVLValueList() = default;
    TVLValueList(const TVLValueList&) = delete;
    TVLValueList& operator=(const TVLValueList&) = delete;

    int Count() const { return int(m_Items.size()); }
    TVLValue* GetItem(int index) const;
    TVLValue* Add(std::unique_ptr<TVLValue> value);
    void Delete(int index);
    void Clear() { m_Items.clear(); }

private:
    std::vector<std::unique_ptr<TVLValue>> m_Items;
};

// A value that holds a list of values: the value list of a combo box, a list box or a timer (its
// own Value "Anything", its own references run for every option or tick). Values may nest.
class TVLValueContainer : public TVLValue
{
    VE_PERSISTENT(TVLValueClassInfo)

public:
    explicit TVLValueContainer(const QString& value);
    ~TVLValueContainer() override;

    // From a container: every value copied into a new value of its own class, then the value's part.
    void Assign(const TVEPersistent& source) override;
    void CopyFrom(const TVEPersistent& source, TVLActionLibrary* library) override;
    void ReplaceActionID(const QString& oldID, const QString& newID) override;
    void ClearActions() override;
    int GetActionCount() const override;
    void CollectActionIDs(TVLActionIDList& list) const override;
    void PrepareContent(TVLReportRichView* richView, TVLActionLibrary* library) override;
    // The value's part, then one new value per element of "ValueList" named by a value class,
    // appended after the values already held.
    void LoadFromXML(const TVLXMLDocument& doc, TVLXMLElement element, bool readRoot) override;
    TVLXMLElement SaveToXML(TVLXMLDocument& doc, TVLXMLElement parent, TPropFormat format, quint8 mode) override;

    // A new plain value with that text, appended.
    TVLValue* AddValue(const QString& value);
    int Count() const { return m_Values.Count(); }
    // Depth first in list order, comparing exactly; the container's own Value is never compared.
    TVLValue* FindValue(const QString& value) const;
    // What FindValue gives for every text held, made in one walk (for a writer that asks for each).
    QHash<QString, TVLValue*> ValuesByText() const;
    // The references a value list's event runs for Value: the list's own for an empty text or the
    // list's own Value, else those of the first value of that text (looked up in ByText when given);
    // nullptr when none.
    TVLActionIDContainer* ActionsOfValue(const QString& value, const QHash<QString, TVLValue*>* byText = nullptr);

    TVLValueList& Values() { return m_Values; }
    const TVLValueList& Values() const { return m_Values; }

private:
    TVLValueList m_Values;
};

// "TVLValue" and "TVLValueContainer", exactly; nullptr for any other name.
TVLValueClass ValueClassFromName(const QString& className);

// ---------------------------------------------------------------------------------------------
// Component classes

// How a kind shows in the shell: the colour of its square in the component chooser and its glyph
// on the palette.
struct TComponentKindLook
{
    QColor ChooserColor;
    // Draws the 20 x 20 glyph on a transparent ground. The painter comes antialiased, with a pen of
    // KindGlyph::Ink 1.2 wide and a brush of KindGlyph::Fill.
    void (*DrawGlyph)(QPainter& painter) = nullptr;
};

// The colours the palette glyphs share.
namespace KindGlyph {
constexpr int Size = 20;
inline const QColor Ink{0x30, 0x40, 0x60};
inline const QColor Fill{0xF4, 0xF6, 0xFB};
inline const QColor Accent{0x3A, 0x6E, 0xD8};
} // namespace KindGlyph

// The placeable kinds register here once, by their stored class name ("TVEComponentButton"); the
// page is never registered, so it is never made from a component list or the clipboard. Only
// classes derived from TCoreComponentBase can be registered. A kind registered with a look is
// offered on the palette; one without (a kind made for tests) can be loaded and pasted only.
void RegisterComponentClass(TVEComponentClass componentClass, const std::optional<TComponentKindLook>& look = {});
template <typename T>
void RegisterComponentClass(const std::optional<TComponentKindLook>& look = {})
{
    RegisterComponentClass(&T::StaticClassInfo(), look);
}
// The look the class was registered with, or nullptr.
const TComponentKindLook* ComponentKindLook(TVEComponentClass componentClass);
// The registered classes that have a look, by type name ignoring case: the palette's lines.
TVEComponentClassArray PaletteClasses();
// The registered class of exactly that class name (case-sensitive), or nullptr.
TVEComponentClass ComponentClassFromName(const QString& className);
// The registered class of exactly that type name ("Button", "iFrame"), or nullptr.
TVEComponentClass ComponentClassFromTypeName(const QString& typeName);

// ---------------------------------------------------------------------------------------------
// Placeholder pictures

// The pictures the Flash, inline-frame and image kinds draw on the design surface while they show
// no content of their own: drawn once on first use, magenta made transparent, blending on.
const TVEBitmap& FlashBitmap();
const TVEBitmap& IFrameBitmap();
const TVEBitmap& ImageBitmap();

// ---------------------------------------------------------------------------------------------
// Font styles

enum TVLFontStyleItem : quint8 { fsBold, fsItalic };
VE_ENUM_NAMES(TVLFontStyleItem, "bold", "italic");
// The published font style of the kinds that have fonts; stored as "[bold,italic]".
using TVLFontStyle = TVESet<TVLFontStyleItem>;

// "italic" when the set holds italic, else "normal".
QString CSSFontStyle(TVLFontStyle style);
// "bold" when the set holds bold, else "normal".
QString CSSFontWeight(TVLFontStyle style);
// Font with bold and italic as in the set (its other attributes unchanged).
QFont FontStylesOf(TVLFontStyle style, QFont font = QFont());

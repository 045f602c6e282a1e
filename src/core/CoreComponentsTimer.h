#pragma once

// The timer page kind: a repeating script timer of the exported page, a small icon on the design
// surface.

#include "CoreComponentBase.h"
#include "CoreComponents.h"

#include <QString>

#include <memory>

// A script timer: its value list holds the actions run at every tick and, one value per iteration
// ("Iteration 1", ...), those run on that tick only. Exported as script only (variables and the
// Process, Start and Stop functions around setInterval); the page starts it on load when Enabled.
// Owns the value list.
class TVEComponentTimer : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentTimer(TVEDocument* document);
    ~TVEComponentTimer() override;

    static QString GetTypeName() { return QStringLiteral("Timer"); }
    static int GetDefaultWidth() { return 22; }
    static int GetDefaultHeight() { return 22; }
    // The event of the value list.
    static QString TimerEventName() { return QStringLiteral("OnTimer"); }
    // The most iterations a timer keeps (the limit of its inspector row).
    static constexpr int MaxIterations = 500;

    // From another timer: Delay, Enabled, IterationsCount (the list is not adjusted) and a
    // same-GUID copy of the value list.
    void Assign(const TVEPersistent& source) override;
    void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y) override;
    // A timer registers no event: its tick is the value list's "OnTimer".
    void CreateEvents() override;
    // "OnTimer": the per-tick references for an empty value, "0" or "Anything", else those of the
    // first iteration of that text (nullptr when none).
    QString ValueListEventName() const override { return TimerEventName(); }
    TVLActionIDContainer* GetActionsFromEventStr(const QString& eventName, const QString& value) override;
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& basePath) override;
    // Exactly the Iterations, Delay, Enabled and Name rows.
    void FillItemDescriptions(TVLItemDescriptionList& list) override;
    void GetLoadRules(TCoreLoadRules& rules) const override;
    // The properties (the stored count makes placeholder iterations), then the stored value list
    // in place of the placeholders.
    void LoadFromXML(const TVLXMLDocument& doc, TVLXMLElement element, bool readRoot, bool loadID,
                     bool loadName) override;
    // The properties and the value list; no event container.
    TVLXMLElement SaveToXML(TVLXMLDocument& doc, TVLXMLElement parent, TPropFormat format, quint8 mode) override;
    TVLValueContainer* GetValueContainer() override { return m_Values.get(); }

    const QString& Delay() const { return m_Delay; }
    void SetDelay(const QString& value) { m_Delay = value; }
    bool Enabled() const { return m_Enabled; }
    bool StartsOnLoad() const override { return m_Enabled; }
    void SetEnabled(bool value) { m_Enabled = value; }
    const QString& IterationsCount() const { return m_IterationsCount; }
    // Stores the text as typed; when it is an integer, iterations are appended or the last ones
    // removed until there are that many (none for a negative number, at most MaxIterations).
    void SetIterationsCount(const QString& value);
    // The delay written into the script: the integer Delay stands for, 1000 when it is none, and
    // never below 1 ms (a zero interval would keep the browser busy).
    int ScriptDelay() const;

    TVLValueContainer& Values() { return *m_Values; }
    const TVLValueContainer& Values() const { return *m_Values; }

private:
    QString m_Delay = QStringLiteral("1000");
    bool m_Enabled = false;
    QString m_IterationsCount = QStringLiteral("-1");
    std::unique_ptr<TVLValueContainer> m_Values;
};

// The 20 x 20 timer glyph drawn over the timer's face; magenta made transparent, blending on.
const TVEBitmap& TimerBitmap();

// Registers the timer with the component classes (once).
void RegisterTimerKinds();

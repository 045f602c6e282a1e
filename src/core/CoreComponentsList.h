#pragma once

// The select-element page kinds: a drop-down combo box and a list box. Each owns a value list whose
// values are the options of the select; a value's actions run when its option is chosen, the list's
// own actions on every change. The change event is the value list's, not a registered event.

#include "CoreComponentBase.h"
#include "CoreComponents.h"
#include "CoreComponentsForm.h"

#include <QString>

#include <memory>

// What the combo box and the list box share beside the form controls' look: the form field
// properties, the value list with its "OnChange" dispatch and the select element. Owns the value list.
class TVEComponentSelectBase : public TVEComponentFormControl
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentSelectBase(TVEDocument* document);
    ~TVEComponentSelectBase() override;

    // The event of the value list.
    static QString ChangeEventName() { return QStringLiteral("OnChange"); }

    // From a component of the same class: the properties and a same-GUID copy of the value list.
    void Assign(const TVEPersistent& source) override;
    CoreBitmapUtils::TDefaultBorder DefaultBorder() const override { return CoreBitmapUtils::TDefaultBorder::Sunken; }
    void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y) override;
    void CreateEvents() override;
    // "OnChange": the value list's own references for an empty value or "Anything", else those of
    // the first value of that text.
    QString ValueListEventName() const override { return ChangeEventName(); }
    void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override;
    void WriteCSS(TScriptGenerator& generator) override;
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions, const TVEComponentList& components) const override;
    void FillItemDescriptions(TVLItemDescriptionList& list) override;
    void GetLoadRules(TCoreLoadRules& rules) const override;
    void LoadFromXML(const TVLXMLDocument& doc, TVLXMLElement element, bool readRoot, bool loadID,
                     bool loadName) override;
    TVLXMLElement SaveToXML(TVLXMLDocument& doc, TVLXMLElement parent, TPropFormat format, quint8 mode) override;
    TVLValueContainer* GetValueContainer() override { return m_Values.get(); }

    TVLValueContainer& Values() { return *m_Values; }
    const TVLValueContainer& Values() const { return *m_Values; }

    // The option shown when the page loaded: SelectedIndex when it names an option, none otherwise.
    QString FormResetStatement() const override;

    int SelectedIndex() const { return m_SelectedIndex; }
    void SetSelectedIndex(int value) { m_SelectedIndex = value; }
    // SelectedIndex names one of the values: the option shown (and selected) when the page loads.
    bool HasPreselection() const;
    // As stored; ControlAlignmentOf gives what is painted and written.
    const QString& TextAlignement() const { return m_TextAlignement; }
    void SetTextAlignement(const QString& value) { m_TextAlignement = value; }

protected:
    // The list box shows its values as lines; the combo box its selected value beside a button.
    virtual bool IsListBox() const { return false; }
    // The select's size attribute.
    virtual QString SelectSize() const { return QStringLiteral("0"); }

private:
    int m_SelectedIndex = -1;
    QString m_TextAlignement = QStringLiteral("left");
    std::unique_ptr<TVLValueContainer> m_Values;
};

// A drop-down list, exported as a select element of size 0.
class TVEComponentComboBox : public TVEComponentSelectBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentComboBox(TVEDocument* document);

    static QString GetTypeName() { return QStringLiteral("ComboBox"); }
    static int GetDefaultWidth() { return 150; }
    static int GetDefaultHeight() { return 20; }
};

// A list, exported as a select element of size 2.
class TVEComponentListBox : public TVEComponentSelectBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentListBox(TVEDocument* document);

    static QString GetTypeName() { return QStringLiteral("ListBox"); }
    static int GetDefaultWidth() { return 190; }
    static int GetDefaultHeight() { return 180; }

protected:
    bool IsListBox() const override { return true; }
    QString SelectSize() const override { return QStringLiteral("2"); }
};

// Registers the combo box and the list box with the component classes (once).
void RegisterListKinds();

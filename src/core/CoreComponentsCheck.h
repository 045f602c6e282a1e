#pragma once

// The option-field page kinds: a check box and a radio button, bare browser controls drawn on the
// design surface as small pictures. Radio buttons of one group keep at most one of them checked.

#include "CoreComponentBase.h"
#include "CoreComponents.h"

#include <QString>

class TVEBitmap;

// A check box, exported as an input element of type checkbox.
class TVEComponentCheckBox : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentCheckBox(TVEDocument* document);

    static QString GetTypeName() { return QStringLiteral("CheckBox"); }
    static int GetDefaultWidth() { return 13; }
    static int GetDefaultHeight() { return 13; }

    void Assign(const TVEPersistent& source) override;
    void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y) override;
    void CreateEvents() override;
    void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override;
    void WriteCSS(TScriptGenerator& generator) override;
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& basePath) override;
    void FillItemDescriptions(TVLItemDescriptionList& list) override;
    QString FormResetStatement() const override;

    bool Checked() const { return m_Checked; }
    void SetChecked(bool value) { m_Checked = value; }
    const QString& Value() const { return m_Value; }
    void SetValue(const QString& value) { m_Value = value; }

private:
    bool m_Checked = false;
    QString m_Value;
};

// A radio button, exported as an input element of type radio named by its group.
class TVEComponentRadioButton : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentRadioButton(TVEDocument* document);

    static QString GetTypeName() { return QStringLiteral("RadioButton"); }
    static int GetDefaultWidth() { return 12; }
    static int GetDefaultHeight() { return 12; }

    // Copies the fields directly: the group rule does not run.
    void Assign(const TVEPersistent& source) override;
    void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y) override;
    void CreateEvents() override;
    void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override;
    void WriteCSS(TScriptGenerator& generator) override;
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& basePath) override;
    void FillItemDescriptions(TVLItemDescriptionList& list) override;

    bool Checked() const { return m_Checked; }
    // Both setters store a changed value and then apply the group rule: a checked button of a
    // group unchecks the other checked button of that group in its tree.
    void SetChecked(bool value);
    const QString& GroupName() const { return m_GroupName; }
    void SetGroupName(const QString& value);
    const QString& Value() const { return m_Value; }
    void SetValue(const QString& value) { m_Value = value; }
    QString FormResetStatement() const override;

private:
    class TGroupsAfterRead;

    void ApplyGroupRule();
    // Tells the editor that the group rule unchecked this button, so that the change that made
    // the rule run records it too.
    void UncheckedByGroup();

    QString m_Value;
    bool m_Checked = false;
    QString m_GroupName = NoneEntry();
};

// The design-surface pictures of the two kinds, unchecked or checked (magenta made transparent).
const TVEBitmap& CheckBoxPicture(bool checked);
const TVEBitmap& RadioButtonPicture(bool checked);

// Registers the two kinds with the component classes (once).
void RegisterCheckControlKinds();

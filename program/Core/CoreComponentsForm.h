#pragma once

// The form-control page kinds: a push button, a one-line text field and a multi-line text field,
// with the appearance properties (colours, border, font) that each declares for itself.

#include "CoreComponentBase.h"
#include "CoreComponents.h"
#include "VEBitmapUtils.h"

#include <QString>
#include <QStringList>

// What the three kinds paint and export alike, read from one kind's fields.
struct TVLControlLook
{
    TArgb BackColor = 0;
    TArgb BorderColor = 0;
    QString BorderStyle;
    int BorderWidth = 0;
    TArgb FontColor = 0;
    QString FontFamily;
    int FontSize = 0;
    TVLFontStyle FontStyle;
};

// The border styles a form control may take ("default" is the control's native look).
const QStringList& ControlBorderStyles();
// The text alignments of the edit and the memo.
const QStringList& ControlTextAlignments();
// Keyword properties as written and painted: one of their allowed spellings whatever the inspector
// or a file stored ("default" and "left" otherwise).
QString ControlBorderStyleOf(const QString& style);
QString ControlAlignmentOf(const QString& alignment);
// DrawText's horizontal flag for a text alignment.
uint32_t ControlAlignmentFlag(const QString& alignment);

// A push button, exported as an input element of type button.
class TVEComponentButton : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentButton(TVisualEditorDev* editor);

    static QString GetTypeName() { return QStringLiteral("Button"); }
    static int GetDefaultWidth() { return 100; }
    static int GetDefaultHeight() { return 30; }

    void Assign(const TVEPersistent& source) override;
    void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y) override;
    void CreateEvents() override;
    void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override;
    void WriteCSS(TScriptGenerator& generator) override;
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& basePath) override;
    void FillItemDescriptions(TVLItemDescriptionList& list) override;
    void GetLoadRules(TCoreLoadRules& rules) const override;

    // Colours read as "#RRGGBB" and are written from that form (alpha 255).
    QString BackColor() const;
    void SetBackColor(const QString& value);
    QString BorderColor() const;
    void SetBorderColor(const QString& value);
    QString FontColor() const;
    void SetFontColor(const QString& value);

    TVLControlLook Look() const;

    TArgb m_BackColor = 0xFFC0C0C0;
    TArgb m_BorderColor = 0xFF999999;
    QString m_BorderStyle = QStringLiteral("default");
    int m_BorderWidth = 2;
    QString m_Caption;
    TArgb m_FontColor = 0xFF000000;
    QString m_FontFamily = QStringLiteral("Arial");
    int m_FontSize = 10;
    TVLFontStyle m_FontStyle;
};

// A one-line text field, exported as an input element of type text or password.
class TVEComponentEdit : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentEdit(TVisualEditorDev* editor);

    static QString GetTypeName() { return QStringLiteral("Edit"); }
    static int GetDefaultWidth() { return 100; }
    static int GetDefaultHeight() { return 20; }

    void Assign(const TVEPersistent& source) override;
    void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y) override;
    void CreateEvents() override;
    void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override;
    void WriteCSS(TScriptGenerator& generator) override;
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& basePath) override;
    void FillItemDescriptions(TVLItemDescriptionList& list) override;
    void GetLoadRules(TCoreLoadRules& rules) const override;

    QString BackColor() const;
    void SetBackColor(const QString& value);
    QString BorderColor() const;
    void SetBorderColor(const QString& value);
    QString FontColor() const;
    void SetFontColor(const QString& value);

    TVLControlLook Look() const;

    TArgb m_BackColor = 0xFFFFFFFF;
    TArgb m_BorderColor = 0xFF999999;
    QString m_BorderStyle = QStringLiteral("default");
    int m_BorderWidth = 2;
    QString m_Caption;
    TArgb m_FontColor = 0xFF000000;
    QString m_FontFamily = QStringLiteral("Arial");
    int m_FontSize = 10;
    TVLFontStyle m_FontStyle;
    QString m_FormName = QStringLiteral("--- NONE ---");
    bool m_Password = false;
    QString m_TextAlignement = QStringLiteral("left");
};

// A multi-line text field, exported as a textarea element.
class TVEComponentMemo : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentMemo(TVisualEditorDev* editor);

    static QString GetTypeName() { return QStringLiteral("Memo"); }
    static int GetDefaultWidth() { return 200; }
    static int GetDefaultHeight() { return 200; }

    void Assign(const TVEPersistent& source) override;
    void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y) override;
    void CreateEvents() override;
    void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override;
    void WriteCSS(TScriptGenerator& generator) override;
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& basePath) override;
    void FillItemDescriptions(TVLItemDescriptionList& list) override;
    void GetLoadRules(TCoreLoadRules& rules) const override;

    QString BackColor() const;
    void SetBackColor(const QString& value);
    QString BorderColor() const;
    void SetBorderColor(const QString& value);
    QString FontColor() const;
    void SetFontColor(const QString& value);

    TVLControlLook Look() const;

    TArgb m_BackColor = 0xFFFFFFFF;
    TArgb m_BorderColor = 0xFF999999;
    QString m_BorderStyle = QStringLiteral("default");
    int m_BorderWidth = 2;
    QString m_Caption;
    TArgb m_FontColor = 0xFF000000;
    QString m_FontFamily = QStringLiteral("Arial");
    int m_FontSize = 10;
    TVLFontStyle m_FontStyle;
    QString m_FormName = QStringLiteral("--- NONE ---");
    QString m_TextAlignement = QStringLiteral("left");
};

// Registers the three kinds with the component classes (once).
void RegisterFormControlKinds();

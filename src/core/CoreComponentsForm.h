#pragma once

// The form-control page kinds: a push button, a one-line text field and a multi-line text field,
// on the base that holds the appearance (colours, border, font) every form control shares.

#include "CoreBitmapUtils.h"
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

// The look the form controls share (colours, border, font) with their caption: owns those fields,
// their accessors, their copy, their inspector rows and their published properties, which come
// first in every such kind's table, in their stored order.
class TVEComponentFormControl : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    // From a component of the same class: the look and the caption, then the base's part.
    void Assign(const TVEPersistent& source) override;
    // The edge the kind draws under the border style "default".
    virtual CoreBitmapUtils::TDefaultBorder DefaultBorder() const { return CoreBitmapUtils::TDefaultBorder::None; }

    // Colours read as "#RRGGBB" and are written from that form (alpha 255).
    QString BackColor() const;
    void SetBackColor(const QString& value);
    QString BorderColor() const;
    void SetBorderColor(const QString& value);
    QString FontColor() const;
    void SetFontColor(const QString& value);
    TArgb BackColorValue() const { return m_BackColor; }
    TArgb BorderColorValue() const { return m_BorderColor; }
    TArgb FontColorValue() const { return m_FontColor; }

    // As stored; ControlBorderStyleOf gives what is painted and written.
    const QString& BorderStyle() const { return m_BorderStyle; }
    void SetBorderStyle(const QString& value) { m_BorderStyle = value; }
    int BorderWidth() const { return m_BorderWidth; }
    void SetBorderWidth(int value) { m_BorderWidth = value; }
    const QString& Caption() const { return m_Caption; }
    void SetCaption(const QString& value) { m_Caption = value; }
    const QString& FontFamily() const { return m_FontFamily; }
    void SetFontFamily(const QString& value) { m_FontFamily = value; }
    int FontSize() const { return m_FontSize; }
    void SetFontSize(int value) { m_FontSize = value; }
    const TVLFontStyle& FontStyle() const { return m_FontStyle; }
    void SetFontStyle(const TVLFontStyle& value) { m_FontStyle = value; }

    TVLControlLook Look() const;

protected:
    TVEComponentFormControl(TVEDocument* document, TArgb backColor);

    // The Background and Border rows, the TextAlignement row unless AlignmentCategory is empty,
    // then the Font rows under FontCategory.
    static void AddAppearanceRows(TVLItemDescriptionList& list, const QString& fontCategory,
                                  const QString& alignmentCategory, const QString& alignmentCaption);

private:
    TArgb m_BackColor;
    TArgb m_BorderColor = 0xFF999999;
    QString m_BorderStyle = QStringLiteral("default");
    int m_BorderWidth = 2;
    QString m_Caption;
    TArgb m_FontColor = 0xFF000000;
    QString m_FontFamily = QStringLiteral("Arial");
    int m_FontSize = 10;
    TVLFontStyle m_FontStyle;
};

// A push button, exported as an input element of type button.
class TVEComponentButton : public TVEComponentFormControl
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentButton(TVEDocument* document);

    static QString GetTypeName() { return QStringLiteral("Button"); }
    static int GetDefaultWidth() { return 100; }
    static int GetDefaultHeight() { return 30; }

    CoreBitmapUtils::TDefaultBorder DefaultBorder() const override { return CoreBitmapUtils::TDefaultBorder::Raised; }
    void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y) override;
    void CreateEvents() override;
    void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override;
    void WriteCSS(TScriptGenerator& generator) override;
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& basePath) override;
    void FillItemDescriptions(TVLItemDescriptionList& list) override;
    void GetLoadRules(TCoreLoadRules& rules) const override;
};

// A one-line text field, exported as an input element of type text or password.
class TVEComponentEdit : public TVEComponentFormControl
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentEdit(TVEDocument* document);

    static QString GetTypeName() { return QStringLiteral("Edit"); }
    static int GetDefaultWidth() { return 100; }
    static int GetDefaultHeight() { return 20; }

    CoreBitmapUtils::TDefaultBorder DefaultBorder() const override { return CoreBitmapUtils::TDefaultBorder::Sunken; }
    void Assign(const TVEPersistent& source) override;
    void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y) override;
    void CreateEvents() override;
    void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override;
    void WriteCSS(TScriptGenerator& generator) override;
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& basePath) override;
    void FillItemDescriptions(TVLItemDescriptionList& list) override;
    void GetLoadRules(TCoreLoadRules& rules) const override;
    QString FormResetStatement() const override;

    bool Password() const { return m_Password; }
    void SetPassword(bool value) { m_Password = value; }
    // As stored; ControlAlignmentOf gives what is painted and written.
    const QString& TextAlignement() const { return m_TextAlignement; }
    void SetTextAlignement(const QString& value) { m_TextAlignement = value; }

private:
    bool m_Password = false;
    QString m_TextAlignement = QStringLiteral("left");
};

// A multi-line text field, exported as a textarea element.
class TVEComponentMemo : public TVEComponentFormControl
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentMemo(TVEDocument* document);

    static QString GetTypeName() { return QStringLiteral("Memo"); }
    static int GetDefaultWidth() { return 200; }
    static int GetDefaultHeight() { return 200; }

    CoreBitmapUtils::TDefaultBorder DefaultBorder() const override { return CoreBitmapUtils::TDefaultBorder::Sunken; }
    void Assign(const TVEPersistent& source) override;
    void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y) override;
    void CreateEvents() override;
    void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override;
    void WriteCSS(TScriptGenerator& generator) override;
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& basePath) override;
    void FillItemDescriptions(TVLItemDescriptionList& list) override;
    void GetLoadRules(TCoreLoadRules& rules) const override;
    QString FormResetStatement() const override;

    const QString& TextAlignement() const { return m_TextAlignement; }
    void SetTextAlignement(const QString& value) { m_TextAlignement = value; }

private:
    QString m_TextAlignement = QStringLiteral("left");
};

// Registers the three kinds with the component classes (once).
void RegisterFormControlKinds();

#pragma once

// The twenty action kinds: each holds the parameters of one DHTML effect as published properties,
// shows them in its detail line, names the helper functions it needs and writes its statements.
// Every text put into a script string is escaped for it; number slots are written as integers.

#include "CoreActions.h"

#include <QString>

#include <memory>

class QBuffer;

enum TChecked : quint8 { CChecked, CUnChecked, CSwitch };
enum TTextAlign : quint8 { TALeft, TACenter, TARight, TAJustify };
enum TVisibility : quint8 { VVisible, VHidden, VSwitch };

VE_ENUM_NAMES(TChecked, "CChecked", "CUnChecked", "CSwitch");
VE_ENUM_NAMES(TTextAlign, "TALeft", "TACenter", "TARight", "TAJustify");
VE_ENUM_NAMES(TVisibility, "VVisible", "VHidden", "VSwitch");

// The integer a number parameter stands for, as decimal text: blanks around it are ignored, a sign
// and leading zeros disappear ("+010" gives "10"); empty for a text that is no 32-bit integer.
QString NormalizeIntegerText(const QString& text);

// Sets the background colour of the target.
class TVLActionBackColor : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionBackColor(TVLActionContainer* container, const QString& dstCmp);
    void Assign(const TVEPersistent& source) override;
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;

    const QString& NewColor() const { return m_NewColor; }
    void SetNewColor(const QString& value) { m_NewColor = value; }

private:
    QString m_NewColor;
};

// Sets the background image of the target (the page or a panel) to a library image.
class TVLActionBackImage : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionBackImage(TVLActionContainer* container, const QString& dstCmp);
    void Assign(const TVEPersistent& source) override;
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;

    const QString& PicID() const { return m_PicID; }
    void SetPicID(const QString& value) { m_PicID = value; }

private:
    QString m_PicID;
};

// Sets the border of the target; the style "default" gives the element its own rule back.
class TVLActionBorder : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionBorder(TVLActionContainer* container, const QString& dstCmp);
    void Assign(const TVEPersistent& source) override;
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;

    const QString& NewColor() const { return m_NewColor; }
    void SetNewColor(const QString& value) { m_NewColor = value; }
    const QString& NewStyle() const { return m_NewStyle; }
    void SetNewStyle(const QString& value) { m_NewStyle = value; }
    const QString& NewWidth() const { return m_NewWidth; }
    void SetNewWidth(const QString& value) { m_NewWidth = value; }

private:
    QString m_NewColor;
    QString m_NewStyle;
    QString m_NewWidth;
};

// Sets the value (caption or text) of a button, edit or memo.
class TVLActionCaption : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionCaption(TVLActionContainer* container, const QString& dstCmp);
    void Assign(const TVEPersistent& source) override;
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;

    const QString& NewCaption() const { return m_NewCaption; }
    void SetNewCaption(const QString& value) { m_NewCaption = value; }

private:
    QString m_NewCaption;
};

// Checks, unchecks or toggles a check box or radio button.
class TVLActionChecked : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionChecked(TVLActionContainer* container, const QString& dstCmp);
    void Assign(const TVEPersistent& source) override;
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;

    TChecked Checked() const { return m_Checked; }
    void SetChecked(TChecked value) { m_Checked = value; }

private:
    TChecked m_Checked = CSwitch;
};

// Changes a timer's delay (effective at its next start).
class TVLActionDelay : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionDelay(TVLActionContainer* container, const QString& dstCmp);
    void Assign(const TVEPersistent& source) override;
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;

    const QString& NewDelay() const { return m_NewDelay; }
    // Stores the integer as decimal text; a text that is no integer stores "0".
    void SetNewDelay(const QString& value);

private:
    QString m_NewDelay;
};

// Starts or stops a timer.
class TVLActionEnabled : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionEnabled(TVLActionContainer* container, const QString& dstCmp);
    void Assign(const TVEPersistent& source) override;
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;

    bool NewEnabled() const { return m_NewEnabled; }
    void SetNewEnabled(bool value) { m_NewEnabled = value; }

private:
    bool m_NewEnabled = false;
};

// Sets the font family, colour, size, style and weight of the target.
class TVLActionFont : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionFont(TVLActionContainer* container, const QString& dstCmp);
    void Assign(const TVEPersistent& source) override;
    // Raises EVEConvertError before writing anything when FontSize is no integer.
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;

    const QString& FontColor() const { return m_FontColor; }
    void SetFontColor(const QString& value) { m_FontColor = value; }
    const QString& FontFamily() const { return m_FontFamily; }
    void SetFontFamily(const QString& value) { m_FontFamily = value; }
    const QString& FontSize() const { return m_FontSize; }
    void SetFontSize(const QString& value) { m_FontSize = value; }
    const QString& FontStyle() const { return m_FontStyle; }
    void SetFontStyle(const QString& value) { m_FontStyle = value; }
    const QString& FontWidth() const { return m_FontWidth; }
    void SetFontWidth(const QString& value) { m_FontWidth = value; }

private:
    QString m_FontColor;
    QString m_FontFamily;
    QString m_FontSize;
    QString m_FontStyle;
    QString m_FontWidth;
};

// Goes to another address, in the same window or ("Blank") a new one.
class TVLActionGoTo : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionGoTo(TVLActionContainer* container, const QString& dstCmp);
    void Assign(const TVEPersistent& source) override;
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;
    bool HasTarget() const override { return false; }

    const QString& Target() const { return m_Target; }
    void SetTarget(const QString& value) { m_Target = value; }
    const QString& URL() const { return m_URL; }
    void SetURL(const QString& value) { m_URL = value; }

private:
    QString m_Target;
    QString m_URL;
};

// Goes back in the browser's history.
class TVLActionHistoryBack : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionHistoryBack(TVLActionContainer* container, const QString& dstCmp);
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;
    bool HasTarget() const override { return false; }
};

// Goes forward in the browser's history.
class TVLActionHistoryForward : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionHistoryForward(TVLActionContainer* container, const QString& dstCmp);
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;
    bool HasTarget() const override { return false; }
};

// Shows another library image in an image component.
class TVLActionImage : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionImage(TVLActionContainer* container, const QString& dstCmp);
    void Assign(const TVEPersistent& source) override;
    // Writes nothing when PicID names no library image.
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;

    const QString& PicID() const { return m_PicID; }
    void SetPicID(const QString& value) { m_PicID = value; }

private:
    QString m_PicID;
};

// Loads another address into an inline frame.
class TVLActionLocation : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionLocation(TVLActionContainer* container, const QString& dstCmp);
    void Assign(const TVEPersistent& source) override;
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;

    const QString& URL() const { return m_URL; }
    void SetURL(const QString& value) { m_URL = value; }

private:
    QString m_URL;
};

// Shows a message box.
class TVLActionMessage : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionMessage(TVLActionContainer* container, const QString& dstCmp);
    void Assign(const TVEPersistent& source) override;
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;
    bool HasTarget() const override { return false; }

    const QString& NewMessage() const { return m_NewMessage; }
    void SetNewMessage(const QString& value) { m_NewMessage = value; }

private:
    QString m_NewMessage;
};

// Moves or resizes the target: to fixed pixel values, or by deltas clamped to optional bounds.
// Every value is an integer as text or empty (not set).
class TVLActionPosition : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    // The sixteen values, in the order of the dialog.
    enum TValue : quint8 {
        pvLeft, pvTop, pvWidth, pvHeight,
        pvDeltaLeft, pvDeltaTop, pvDeltaWidth, pvDeltaHeight,
        pvMinLeft, pvMinTop, pvMinWidth, pvMinHeight,
        pvMaxLeft, pvMaxTop, pvMaxWidth, pvMaxHeight,
        pvCount
    };

    TVLActionPosition(TVLActionContainer* container, const QString& dstCmp);
    void Assign(const TVEPersistent& source) override;
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;

    bool Fixed() const { return m_Fixed; }
    void SetFixed(bool value) { m_Fixed = value; }
    const QString& Value(TValue which) const { return m_Values[which]; }
    // Stores NormalizeIntegerText of the text: an integer, or empty for "not set".
    void SetValue(TValue which, const QString& value);

private:
    template <TValue Which>
    static QString Get(const TVLActionPosition& action) { return action.m_Values[Which]; }
    template <TValue Which>
    static void Set(TVLActionPosition& action, QString value) { action.SetValue(Which, value); }

    bool m_Fixed = true;
    QString m_Values[pvCount];
};

// Resets a form.
class TVLActionReset : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionReset(TVLActionContainer* container, const QString& dstCmp);
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;
};

// Submits a form after running the form's own submit function.
class TVLActionSubmit : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionSubmit(TVLActionContainer* container, const QString& dstCmp);
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;
};

// Replaces the content of a Text component with a rich text of its own. The rich text is kept as
// the rich-text services' stream, opaque here; its HTML comes from those services at export.
class TVLActionText : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionText(TVLActionContainer* container, const QString& dstCmp);
    ~TVLActionText() override;
    // From a Text action: the stream's bytes (left at position 0); the prepared copy is not copied.
    void Assign(const TVEPersistent& source) override;
    // Re-saves the stream through the shared view into the prepared copy.
    void PrepareContent(TVLReportRichView* richView) override;
    // One line assigning the HTML of the prepared copy, as one script string, to the target.
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;

    // Base64 of the stream. Setting decodes it into the stream (characters outside the alphabet
    // skipped) and asks the rich-text services to drop the styles the text does not use.
    QString RVText() const;
    void SetRVText(const QString& value);

    QBuffer& RVStream() { return *m_RVStream; }
    QBuffer& PreparedStream() { return *m_PreparedStream; }

private:
    std::unique_ptr<QBuffer> m_RVStream;
    std::unique_ptr<QBuffer> m_PreparedStream;
};

// Sets the text alignment of the target.
class TVLActionTextAlign : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionTextAlign(TVLActionContainer* container, const QString& dstCmp);
    void Assign(const TVEPersistent& source) override;
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;

    TTextAlign NewTextAlign() const { return m_NewTextAlign; }
    void SetNewTextAlign(TTextAlign value) { m_NewTextAlign = value; }

private:
    TTextAlign m_NewTextAlign = TALeft;
};

// Shows, hides or toggles the target.
class TVLActionVisibility : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionVisibility(TVLActionContainer* container, const QString& dstCmp);
    void Assign(const TVEPersistent& source) override;
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    QString DetailLine() const override;

    TVisibility Visibility() const { return m_Visibility; }
    void SetVisibility(TVisibility value) { m_Visibility = value; }

private:
    TVisibility m_Visibility = VSwitch;
};

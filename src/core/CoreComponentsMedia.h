#pragma once

// The media page kinds: a library picture with an optional roll-over picture, a library Flash movie
// and an inline frame showing another address. None of them is a container.

#include "CoreComponentBase.h"
#include "CoreComponents.h"
#include "VEBitmapUtils.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The border styles the picture and the inline frame offer; "default" has no border of its own.
const QStringList& MediaBorderStyles();
// The quality values of a Flash movie.
const QStringList& FlashQualities();

// A Flash movie of the library, exported as an object element.
class TVEComponentFlash : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentFlash(TVEDocument* document);

    static QString GetTypeName() { return QStringLiteral("Flash"); }
    static int GetDefaultWidth() { return 150; }
    static int GetDefaultHeight() { return 150; }

    void Assign(const TVEPersistent& source) override;
    void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y) override;
    void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override;
    void WriteCSS(TScriptGenerator& generator) override;
    void FillItemDescriptions(TVLItemDescriptionList& list) override;
    void GetLoadRules(TCoreLoadRules& rules) const override;

    // "#RRGGBB"; written from that form with alpha 255.
    QString BackColor() const;
    void SetBackColor(const QString& value);
    // The movie's address in the exported page; empty when FlashID names no movie of the library.
    QString MovieAddress() const;

    TArgb m_BackColor = 0xFFDDDDDD;
    QString m_Quality = QStringLiteral("high");
    QString m_FlashID;
};

// An inline frame showing another web address, exported as an iframe element.
class TVEComponentIFrame : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentIFrame(TVEDocument* document);

    static QString GetTypeName() { return QStringLiteral("iFrame"); }
    static int GetDefaultWidth() { return 150; }
    static int GetDefaultHeight() { return 150; }

    void Assign(const TVEPersistent& source) override;
    void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y) override;
    void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override;
    void WriteCSS(TScriptGenerator& generator) override;
    void FillItemDescriptions(TVLItemDescriptionList& list) override;
    void GetLoadRules(TCoreLoadRules& rules) const override;

    QString BorderColor() const;
    void SetBorderColor(const QString& value);

    TArgb m_BorderColor = 0xFF999999;
    QString m_BorderStyle = QStringLiteral("none");
    int m_BorderWidth = 1;
    QString m_Location;
};

// A picture of the library, exported as an img element; while the mouse is over it the roll-over
// picture (PicOverID) replaces it.
class TVEComponentImage : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentImage(TVEDocument* document);

    static QString GetTypeName() { return QStringLiteral("Image"); }
    static int GetDefaultWidth() { return 150; }
    static int GetDefaultHeight() { return 150; }

    void Assign(const TVEPersistent& source) override;
    void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y) override;
    void CreateEvents() override;
    void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override;
    void WriteCSS(TScriptGenerator& generator) override;
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& basePath) override;
    void AddRequiredFunctions(TVLRequiredFunctions& functions, const TVEComponentList& components) const override;
    void FillItemDescriptions(TVLItemDescriptionList& list) override;
    void GetLoadRules(TCoreLoadRules& rules) const override;
    // Reading a page never resizes its pictures.
    void LoadFromXML(const TVLXMLDocument& doc, TVLXMLElement element, bool readRoot, bool loadID,
                     bool loadName) override;

    QString BorderColor() const;
    void SetBorderColor(const QString& value);
    const QString& PicID() const { return m_PicID; }
    // A new picture that is a local file of the library gives the component the picture's size
    // (not while the page is being read).
    void SetPicID(const QString& value);
    // The size the picture gives the component: that of the local picture of the library PicID
    // names, when its size is known; none for no picture, a web address or a picture never read.
    std::optional<QSize> PictureSize() const;

    // The addresses of the pictures in the exported page; empty when the ID names no picture.
    QString PictureAddress() const;
    QString OverPictureAddress() const;
    // True when the roll-over picture exists, so that the element swaps its pictures.
    bool HasRollOver() const;

    TArgb m_BorderColor = 0xFF999999;
    QString m_BorderStyle = QStringLiteral("none");
    int m_BorderWidth = 2;
    QString m_PicID;
    QString m_PicOverID;

private:
    bool m_Loading = false;
};

// Registers the three kinds with the component classes (once).
void RegisterMediaKinds();

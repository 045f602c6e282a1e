#pragma once

// The panel page kind: the one placeable container, a bordered rectangle with a background colour
// and a tiled library picture, exported as a div element holding its children.

#include "CoreActionsUtils.h"
#include "CoreComponentBase.h"
#include "CoreComponents.h"
#include "CoreDispatcher.h"
#include "VEBitmap.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class QObject;

// The border styles a panel may take; any other stored or typed style is read as "solid".
const QStringList& PanelBorderStyles();
// The CSS background repeat modes ("repeat" when the text is none of them).
const QStringList& BackImageRepeatModes();
// The CSS background attachments ("scroll" when the text is none of them).
const QStringList& BackImageAttachements();

// The kinds an action may aim at a panel: BackColor, BackImage, Border, Position, Visibility.
TArrayActionsClass& InitPanelActionClasses();

// A container with a border, a background colour (or none) and a library picture tiled over it.
// Owns the tiled picture's cache for the design surface, rebuilt only when the picture, the
// panel's place or the view changed.
class TVEComponentPanel : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentPanel(TVEDocument* document);
    ~TVEComponentPanel() override;

    static QString GetTypeName() { return QStringLiteral("Panel"); }
    static int GetDefaultWidth() { return 150; }
    static int GetDefaultHeight() { return 150; }

    void Assign(const TVEPersistent& source) override;
    // The panel's document bounds less its frame on every side; children are placed in it.
    TVERect GetClientArea() const override;
    // Border, background colour (unless transparent), then the cached tiles of the picture.
    void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y) override;
    void SetBounds(const TVERect& r) override;
    void SetHeight(int value) override;
    void SetWidth(int value) override;
    bool IsContainer() const override { return true; }

    void CreateEvents() override;
    // A div with the events that have actions, the children's elements one level deeper inside.
    void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override;
    // The children's rules, then the panel's own.
    void WriteCSS(TScriptGenerator& generator) override;
    // The panel's event functions, then the children's.
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& basePath) override;
    void FillItemDescriptions(TVLItemDescriptionList& list) override;
    void GetLoadRules(TCoreLoadRules& rules) const override;

    // Colours read as "#RRGGBB" and are written from that form (alpha 255).
    QString BackColor() const;
    void SetBackColor(const QString& value);
    bool BackTransparent() const { return m_BackTransparent; }
    void SetBackTransparent(bool value);
    const QString& BackImageAttachement() const { return m_BackImageAttachement; }
    void SetBackImageAttachement(const QString& value);
    const QString& BackImageID() const { return m_BackImageID; }
    void SetBackImageID(const QString& value);
    const QString& BackImageRepeat() const { return m_BackImageRepeat; }
    void SetBackImageRepeat(const QString& value);
    QString BorderColor() const;
    void SetBorderColor(const QString& value);
    const QString& BorderStyle() const { return m_BorderStyle; }
    // Going from "none" to a drawn style thins the border where the children need the room.
    void SetBorderStyle(const QString& value);
    int BorderWidth() const { return m_BorderWidth; }
    // Kept between 0 and what leaves the children their room (half of the free width or height).
    void SetBorderWidth(int value);

    // The style that is painted and exported: one of PanelBorderStyles.
    QString EffectiveBorderStyle() const;
    // The border's thickness in the browser and on the design surface: 0 under "none", else
    // BorderWidth, at most half the panel's smaller side.
    int FrameWidth() const;

    // The dispatchers' handlers: each only asks for a new cache.
    void CompPositionUpdated(TVEComponent* sender);
    void VEViewRectChanged(const QRect& rect);
    void LibListUpdated(QObject* senderForm);

    bool CacheDirty() const { return m_Dirty; }
    const TVEBitmap* BackgroundCache() const { return m_Cache.get(); }

private:
    // The free room the children leave: limit of the border width.
    int BorderWidthLimit() const;
    void RebuildCache(const TVERect& viewRect);
    // Registers the handlers above, once.
    void WatchCache();
    // The picture's address inside url(...), or empty without a picture.
    QString BackImageAddress() const;

    TArgb m_BackColor = 0xFFC0C0C0;
    bool m_BackTransparent = false;
    QString m_BackImageAttachement = QStringLiteral("scroll");
    QString m_BackImageID;
    QString m_BackImageRepeat = QStringLiteral("repeat");
    TArgb m_BorderColor = 0xFF999999;
    QString m_BorderStyle = QStringLiteral("solid");
    int m_BorderWidth = 1;

    bool m_Dirty = false;
    std::unique_ptr<TVEBitmap> m_Cache;
    // Where the cache was made for (document coordinates): a move or scroll that no dispatcher
    // reported still renews it.
    TVERect m_CacheView;
    TVERect m_CacheArea;
    TDispatcherToken m_PositionToken;
    TDispatcherToken m_ViewRectToken;
    TDispatcherToken m_LibListToken;
};

// Registers the panel with the component classes (once).
void RegisterPanelKinds();

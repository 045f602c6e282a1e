#pragma once

// The web page component (the root of every page's component tree) and the export of a whole page
// into one HTML document.

#include "CoreActionLibrary.h"
#include "CoreComponentBase.h"
#include "CoreDispatcher.h"
#include "VEBitmap.h"

#include <QHash>
#include <QString>

#include <memory>

class TScriptGenerator;

// The page itself: owns the page's action library and the rendered background of the design
// surface, holds the page-level attributes and writes the whole exported document.
class TVEComponentWebPage : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TVEComponentWebPage(TVEDocument* document);
    ~TVEComponentWebPage() override;

    static QString GetTypeName() { return QStringLiteral("WebPage"); }
    bool IsContainer() const override { return true; }

    // The page draws no body of its own; its background comes from PaintBackground.
    void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y) override;
    // Paints the background into the editor's back buffer: directly after the view moved, else
    // from the cache, rebuilt when a property or the library changed.
    void PaintBackground(TVEBitmap& buffer, const TVERect& viewRect);

    void CreateEvents() override;
    // The whole document; the caller's ExcludedClasses are not used (the page writes forms first
    // and then excludes them itself).
    void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override;
    void WriteCSS(TScriptGenerator& generator) override;
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& basePath) override;
    // Every component's needs, stopping once the set is full.
    void AddRequiredFunctions(TVLRequiredFunctions& functions, const TVEComponentList& components) const override;
    // The helpers that the library's actions and the components need, with the ones they call.
    void WriteHelperLibrary(TScriptGenerator& generator, const TVEComponentList& components);
    // The page's seven rows (not the base's).
    void FillItemDescriptions(TVLItemDescriptionList& list) override;
    void GetLoadRules(TCoreLoadRules& rules) const override;

    // A library picture may have changed.
    void LibListUpdated(QObject* senderForm);

    TVLActionLibrary& ActionLibrary() { return *m_ActionLibrary; }
    TVLActionLibrary* PageActionLibrary() override { return m_ActionLibrary.get(); }
    TArgb BackColorValue() const { return m_BackColorValue; }
    QString BackColor() const;
    void SetBackColor(const QString& value);
    const QString& BackImageAttachement() const { return m_BackImageAttachement; }
    void SetBackImageAttachement(const QString& value);
    const QString& BackImageID() const { return m_BackImageID; }
    void SetBackImageID(const QString& value);
    const QString& BackImageRepeat() const { return m_BackImageRepeat; }
    void SetBackImageRepeat(const QString& value);
    const QString& Description() const { return m_Description; }
    void SetDescription(const QString& value) { m_Description = value; }
    const QString& Keywords() const { return m_Keywords; }
    void SetKeywords(const QString& value) { m_Keywords = value; }
    const QString& Title() const { return m_Title; }
    void SetTitle(const QString& value) { m_Title = value; }
    bool BackgroundChanged() const { return m_BackgroundChanged; }
    // Set by the main window when the design view's rectangle changes.
    void SetViewChanged(bool value) { m_ViewChanged = value; }
    const TVEBitmap* BackgroundCache() const { return m_BackgroundCache.get(); }

private:
    // Fills Buffer with the colour and tiles the library picture (when there is one) over it.
    void DrawBackground(TVEBitmap& buffer, const TVERect& viewRect) const;
    // The address inside url(...): the library image's web address, or empty without one.
    QString BackImageAddress() const;
    void ReportProgress(const QString& caption, int position, int max);
    void WritePageEventFunction(TScriptGenerator& generator, const QString& eventName, const QString& basePath,
                                const QStringList& leadingLines);

    std::unique_ptr<TVLActionLibrary> m_ActionLibrary;
    TArgb m_BackColorValue = 0xFFFFFFFF;
    QString m_BackImageAttachement = QStringLiteral("scroll");
    QString m_BackImageID;
    QString m_BackImageRepeat = QStringLiteral("repeat");
    std::unique_ptr<TVEBitmap> m_BackgroundCache;
    QString m_Description;
    QString m_Keywords;
    bool m_BackgroundChanged = false;
    bool m_ViewChanged = false;
    QString m_Title = QStringLiteral("Untitled Document");
    TDispatcherToken m_LibListToken;
};

// The exported document of Page as text (the code viewer and the tests): an HTML-mode generator
// at level 0 with two blanks of indentation, every component of the page, trimmed like the file.
QString PageExportText(TVEComponentWebPage& page, const QString& basePath);
// Writes the exported document to FileName (UTF-8, all or nothing); BasePath is its folder.
// Raises EVLFileError when the file cannot be written, leaving any former file as it was.
void ExportPage(TVEComponentWebPage& page, const QString& fileName);

// The web page component, root of every page's tree, and the export of a whole page as one HTML file.

#include "CoreWebPage.h"

#include "CoreComponentsText.h"

#include "CoreActionsUtils.h"
#include "CoreActions_Kinds.h"
#include "CoreBitmapUtils.h"
#include "CoreComponentLoad.h"
#include "CoreComponents.h"
#include "CoreComponentsText.h"
#include "CoreExportContext.h"
#include "CoreItemDescription_Utils.h"
#include "CoreLibrary.h"
#include "CoreScriptGenerator.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "VEAssert.h"
#include "VEScopeGuard.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstring>

namespace
{
constexpr const char* TrContext = "TVEComponentWebPage";

// The page's components that Test accepts, at any depth, in tree order.
template <typename F>
std::vector<TCoreComponentBase*> PageComponents(TVEComponent& root, F test)
{
    // PageComponents collects every descendant (GetChildren with true), skips any that is not a
    // TCoreComponentBase, then applies Test. WriteHTML and WriteScript run the same StartsOnLoad
    // query, so the body's onLoad attribute and the FnWebPageOnLoad function always agree.
    std::vector<TCoreComponentBase*> result;
    TVEComponentList all(false);
    root.GetChildren(all, true);
    for (TVEComponent* component : all)
        if (auto* page = dynamic_cast<TCoreComponentBase*>(component); page && test(*page))
            result.push_back(page);
    return result;
}

// One static array is shared by every page. Each call passes it to FillActionClasses with the
// page's two action classes, background colour and background image, and returns it.
TArrayActionsClass& InitWebPageActionClasses()
{
    static TArrayActionsClass actions;
    return FillActionClasses(actions, {&TVLActionBackColor::StaticClassInfo(), &TVLActionBackImage::StaticClassInfo()});
}

bool HasActions(TCoreComponentBase& component, const QString& eventName)
{
    // An unknown event name gives null, so HasActions is false unless the event exists and holds
    // at least one action.
    TVLEvent* event = component.Events().FindEvent(eventName);
    return event && event->ActionList().Count() > 0;
}
} // namespace

// The action library is built with the arguments null and "nil". The page's name starts as its
// type name. LibListUpdated is registered only when the program's services exist, so a page made
// without them never hears of library changes and its token stays empty.
TVEComponentWebPage::TVEComponentWebPage(TVEDocument* document)
    : TCoreComponentBase(document), m_ActionLibrary(std::make_unique<TVLActionLibrary>(nullptr, QStringLiteral("nil")))
{
    m_Name = GetTypeName();
    SetAllowedActions(InitWebPageActionClasses());
    if (TCoreServices::Exists())
        m_LibListToken = Disp_LibListUpdated().Register(this, &TVEComponentWebPage::LibListUpdated);
}

TVEComponentWebPage::~TVEComponentWebPage()
{
    // The token is reset in the destructor body, which runs before any member is destroyed, so the
    // registration ends while the page is still whole.
    m_LibListToken.Reset();
}

void TVEComponentWebPage::LibListUpdated(QObject* /*senderForm*/)
{
    // A changed library list can make m_BackImageID find a different image or none. Marking the
    // background changed makes the next PaintBackground rebuild its cache.
    m_BackgroundChanged = true;
}

QString TVEComponentWebPage::BackColor() const
{
    return CoreBitmapUtils::ArgbToHTML(m_BackColorValue);
}

void TVEComponentWebPage::SetBackColor(const QString& value)
{
    // Unlike the other background setters, this one flags a change even when the colour is the
    // same.
    m_BackColorValue = CoreBitmapUtils::HTMLToArgb(value);
    m_BackgroundChanged = true;
}

void TVEComponentWebPage::SetBackImageAttachement(const QString& value)
{
    // Returning on an equal value keeps the cached background, so setting a property to what it
    // already is costs no redraw.
    if (value == m_BackImageAttachement)
        return;
    m_BackImageAttachement = value;
    m_BackgroundChanged = true;
}

void TVEComponentWebPage::SetBackImageID(const QString& value)
{
    if (value == m_BackImageID)
        return;
    m_BackImageID = value;
    m_BackgroundChanged = true;
}

void TVEComponentWebPage::SetBackImageRepeat(const QString& value)
{
    if (value == m_BackImageRepeat)
        return;
    m_BackImageRepeat = value;
    m_BackgroundChanged = true;
}

void TVEComponentWebPage::GetLoadRules(TCoreLoadRules& rules) const
{
    // These rules name the allowed keyword lists and the default keywords used when a page is
    // loaded: "scroll" for attachment and "repeat" for repeat mode.
    rules.Keyword(QStringLiteral("BackImageAttachement"), BackImageAttachements(), QStringLiteral("scroll"));
    rules.Keyword(QStringLiteral("BackImageRepeat"), BackImageRepeatModes(), QStringLiteral("repeat"));
}

// ---------------------------------------------------------------------------------------------
// Design surface

void TVEComponentWebPage::Paint(TVEBitmap& /*buffer*/, const TVERect& /*viewRect*/, int /*x*/, int /*y*/)
{
}

void TVEComponentWebPage::DrawBackground(TVEBitmap& buffer, const TVERect& viewRect) const
{
    // The whole buffer is filled with the colour first. When the ID finds no library image, only
    // the colour remains. The view's top and left, clamped to int, are passed in that order as the
    // tiling offset.
    buffer.FillRect(0, 0, buffer.Width(), buffer.Height(), m_BackColorValue);
    if (const TLibImage* image = FindLibraryItem<TLibImage>(m_BackImageID))
        CoreBitmapUtils::TileBackground(&buffer, image->GetPreview(), m_BackImageAttachement,
                                        VEClampToInt32(viewRect.Top), VEClampToInt32(viewRect.Left),
                                        m_BackImageRepeat);
}

void TVEComponentWebPage::PaintBackground(TVEBitmap& buffer, const TVERect& viewRect)
{
    // After a view change the background is drawn straight into the buffer and the cache is
    // dropped. The change flag is then set, so the next call rebuilds the cache. So the first call
    // after a view change draws directly, the second builds the cache and copies it, and later
    // calls only copy.
    if (m_ViewChanged) {
        DrawBackground(buffer, viewRect);
        m_BackgroundCache.reset();
        m_BackgroundChanged = true;
        m_ViewChanged = false;
        return;
    }
    if (m_BackgroundChanged) {
        auto cache = std::make_unique<TVEBitmap>();
        cache->SetSize(buffer.Width(), buffer.Height());
        DrawBackground(*cache, viewRect);
        m_BackgroundCache = std::move(cache);
        m_BackgroundChanged = false;
    }
    // Rows are copied one by one through GetPixelAddress. Example: an 800x600 buffer with a
    // 1024x768 cache copies 800 pixels in each of 600 rows. A buffer larger than the cache keeps
    // its own pixels beyond the overlap.
    if (m_BackgroundCache && !m_BackgroundCache->IsEmpty()) {
        // The cache was made for a buffer of this size; a resized buffer takes what overlaps.
        const int width = std::min(buffer.Width(), m_BackgroundCache->Width());
        const int height = std::min(buffer.Height(), m_BackgroundCache->Height());
        for (int y = 0; y < height; ++y)
            std::memcpy(buffer.GetPixelAddress(0, y), m_BackgroundCache->GetPixelAddress(0, y),
                        size_t(width) * sizeof(TArgb));
    }
}

// ---------------------------------------------------------------------------------------------
// Events and inspector

void TVEComponentWebPage::CreateEvents()
{
    // These are the same five events that WriteHTML turns into body attributes and WriteScript
    // into FnWebPage functions.
    for (const TKnownEvent event : {TKnownEvent::OnBlur, TKnownEvent::OnFocus, TKnownEvent::OnLoad,
                                    TKnownEvent::OnResize, TKnownEvent::OnUnload})
        Events().AddKnownEvent(event);
}

void TVEComponentWebPage::FillItemDescriptions(TVLItemDescriptionList& list)
{
    // Labels are translated in the TrContext context.
    const auto tr = [](const char* text) { return QCoreApplication::translate(TrContext, text); };
    const QString background = tr("Background");
    const QString attribute = tr("Attribute");
    list.AddItem<TVLImageLocItemDescription>(QStringLiteral("BackImageID"), background, tr("Image"),
                                             TVLItemEditorKind::LibraryImage, true);
    auto& attach = list.AddItem<TVLBinaryItemDescription>(QStringLiteral("BackImageAttachement"), background,
                                                          tr("Attach Mode"), TVLItemEditorKind::Binary, true);
    // The binary editor shows "fixed" for false and "scroll" for true, each with its own picture.
    attach.SetFalseText(QStringLiteral("fixed"));
    attach.SetTrueText(QStringLiteral("scroll"));
    attach.SetUsePictures(true);
    attach.SetFalsePicture(ValuePictures().Find(u"BTNFIXED"));
    attach.SetTruePicture(ValuePictures().Find(u"BTNSCROLL"));
    list.AddItem<TVLItemDescription>(QStringLiteral("BackImageRepeat"), background, tr("Repeat Mode"),
                                     TVLItemEditorKind::RepeatMode, true);
    list.AddItem<TVLItemDescription>(QStringLiteral("BackColor"), background, tr("Color"), TVLItemEditorKind::Color,
                                     true);
    list.AddItem<TVLItemDescription>(QStringLiteral("Title"), attribute, tr("Title"), TVLItemEditorKind::Text, true);
    SetMainPropertyName(QStringLiteral("Title"));
    list.AddItem<TVLItemDescription>(QStringLiteral("Keywords"), attribute, tr("Keywords"), TVLItemEditorKind::Text,
                                     true);
    list.AddItem<TVLItemDescription>(QStringLiteral("Description"), attribute, tr("Description"),
                                     TVLItemEditorKind::Text, true);
}

// ---------------------------------------------------------------------------------------------
// Export

void TVEComponentWebPage::ReportProgress(const QString& caption, int position, int max)
{
    // Without services there is no dispatcher, so progress is silently dropped. The description is
    // translated again at each report.
    if (!TCoreServices::Exists())
        return;
    static const QString description = QStringLiteral(
        "Velmora is currently exporting the HTML file, images and scripts. Please wait while the process is running.");
    Disp_ProgressChange().Fire(this, QCoreApplication::translate(TrContext, description.toUtf8().constData()),
                               caption, position, max);
}

void TVEComponentWebPage::WriteHTML(TScriptGenerator& generator, const QString& basePath,
                                    const TVEComponentList& components,
                                    const TVEComponentClassArray& /*excludedClasses*/)
{
    // The full tree is walked only to count components for the progress bar.
    TVEComponentList all(false);
    GetChildren(all, true);
    // Written alone (not through ExportPage or PageExportText), the page makes its own context.
    std::unique_ptr<TVLExportContext> ownContext;
    // A caller's export context is kept. Only when there is none does the page make its own from
    // its action library.
    if (!generator.ExportContext()) {
        ownContext = std::make_unique<TVLExportContext>(*m_ActionLibrary, *this);
        generator.SetExportContext(ownContext.get());
    }
    // The guard clears the generator's context only when it is the page's own, and it runs on
    // every exit, exceptions included, before ownContext is freed.
    auto dropContext = MakeScopeGuard([&generator, &ownContext] {
        if (ownContext)
            generator.SetExportContext(nullptr);
    });
    const int count = all.Count();
    // Each of the three phases advances the position by count, so it ends at 3 * count, below max.
    // Example: 10 components give a max of 39 and a final position of 30.
    const int max = 3 * count + 9;
    int position = 0;
    ReportProgress(QStringLiteral("Generating HTML File"), position, max);

    QString bodyEvents;
    // A component that starts on load forces an onLoad attribute even without OnLoad actions,
    // because WriteScript puts its start call into FnWebPageOnLoad.
    const bool enabledTimer = !PageComponents(*this, [](const TCoreComponentBase& c) { return c.StartsOnLoad(); }).empty();
    for (const char* event : {"OnBlur", "OnFocus", "OnLoad", "OnResize", "OnUnload"}) {
        const QString name = QString::fromLatin1(event);
        // The attribute name lowercases only the first letter: OnLoad gives `
        // onLoad="FnWebPageOnLoad()"`. The condition matches WritePageEventFunction, so every
        // attribute has its function.
        if (HasActions(*this, name) || (name == QLatin1String("OnLoad") && enabledTimer))
            bodyEvents += u' ' + name.left(1).toLower() + name.mid(1) + QStringLiteral("=\"FnWebPage") + name +
                          QStringLiteral("()\"");
    }

    generator.AddLine(QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">"));
    generator.AddLine(QStringLiteral("<!-- saved from url=(0014)about:internet -->"));
    generator.AddLine(QString());
    generator.AddLine(QStringLiteral("<html>"));
    generator.AddLine(QString());
    generator.BeginBlock(false);
    generator.AddLine(QStringLiteral("<head>"));
    generator.BeginBlock(false);
    // Without the charset a server that sends none makes the browser guess, garbling non-ASCII text.
    generator.AddLine(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"));
    // An empty title gives "<title> </title>"; otherwise the escaped title sits between single
    // blanks.
    generator.AddLine(QStringLiteral("<title>") + (m_Title.isEmpty() ? QString() : u' ' + EscapeAttribute(m_Title)) +
                      QStringLiteral(" </title>"));
    generator.AddLine(QStringLiteral("<meta name=\"Description\""));
    // AddLine opens the meta tag, AddAttr adds the escaped content, and AddText closes the tag on
    // the same line.
    generator.AddAttr(QStringLiteral("content"), EscapeAttribute(m_Description));
    generator.AddText(QStringLiteral(">"));
    generator.AddLine(QStringLiteral("<meta name=\"Keywords\""));
    generator.AddAttr(QStringLiteral("content"), EscapeAttribute(m_Keywords));
    generator.AddText(QStringLiteral(">"));

    generator.AddLine(QStringLiteral("<style type=\"text/css\">"));
    // The style sheet is wrapped in an HTML comment.
    generator.AddLine(QStringLiteral("<!--"));
    {
        generator.BeginBlock(false);
        generator.SetMode(TScriptMode::smCSS);
        // The guard restores HTML mode and closes the block even if WriteCSS throws, so later
        // output is never written in CSS mode.
        auto back = MakeScopeGuard([&generator] {
            generator.SetMode(TScriptMode::smHTML);
            generator.EndBlock(false);
        });
        ReportProgress(QStringLiteral("Generating CSS"), position, max);
        WriteCSS(generator);
        position += count;
        ReportProgress(QStringLiteral("Generating CSS"), position, max);
    }
    generator.AddLine(QStringLiteral("-->"));
    generator.AddLine(QStringLiteral("</style>"));

    generator.AddLine(QStringLiteral("<script language=\"JavaScript\" type=\"text/JavaScript\">"));
    generator.AddLine(QStringLiteral("<!--"));
    {
        generator.BeginBlock(false);
        generator.SetMode(TScriptMode::smJavaScript);
        // The same guard pattern returns the generator to HTML mode after the script, whatever
        // WriteScript does.
        auto back = MakeScopeGuard([&generator] {
            generator.SetMode(TScriptMode::smHTML);
            generator.EndBlock(false);
        });
        ReportProgress(QStringLiteral("Generating JavaScript"), position, max);
        WriteScript(generator, components, basePath);
        position += count;
        ReportProgress(QStringLiteral("Generating JavaScript"), position, max);
    }
    generator.AddLine(QStringLiteral("//-->"));
    generator.AddLine(QStringLiteral("</script>"));
    generator.EndBlock(false);
    generator.AddLine(QStringLiteral("</head>"));
    generator.AddLine(QString());
    // The class ClPage ties the body to the .ClPage rule written by WriteCSS.
    generator.AddLine(QStringLiteral("<body id=\"WebPage\" class=\"ClPage\"") + bodyEvents + u'>');
    {
        generator.BeginBlock(false);
        auto back = MakeScopeGuard([&generator] { generator.EndBlock(false); });
        ReportProgress(QStringLiteral("Generating HTML"), position, max);
        // Forms come first so that the fields placed anywhere on the page can be read by them.
        const std::vector<TCoreComponentBase*> forms =
            PageComponents(*this, [](const TCoreComponentBase& c) { return c.IsForm(); });
        // Forms are written with a one-element class array holding null.
        const TVEComponentClassArray noneExcluded{nullptr};
        for (TCoreComponentBase* form : forms)
            form->WriteHTML(generator, basePath, components, noneExcluded);
        TVEComponentClassArray formsExcluded;
        // Form classes are each listed once. The base class then writes the rest of the tree with
        // these classes excluded, so forms already written are not written again.
        for (TCoreComponentBase* form : forms)
            if (std::find(formsExcluded.begin(), formsExcluded.end(), &form->ClassType()) == formsExcluded.end())
                formsExcluded.push_back(&form->ClassType());
        TCoreComponentBase::WriteHTML(generator, basePath, components, formsExcluded);
        position += count;
        ReportProgress(QStringLiteral("Exporting images"), position, max);
    }
    generator.AddLine(QStringLiteral("</body>"));
    generator.EndBlock(false);
    generator.AddLine(QString());
    generator.AddLine(QStringLiteral("</html>"));
}

QString TVEComponentWebPage::BackImageAddress() const
{
    const TLibImage* image = FindLibraryItem<TLibImage>(m_BackImageID);
    // Without a library image for m_BackImageID the address is empty, and WriteCSS then writes
    // "none".
    return image ? image->GetWebReference() : QString();
}

void TVEComponentWebPage::WriteCSS(TScriptGenerator& generator)
{
    const QString address = BackImageAddress();
    generator.AddLine(QStringLiteral(".ClPage"));
    generator.BeginBlock(true);
    // Keywords come from a file or an edit: only CSS's own values reach the style sheet.
    generator.AddAttrIfNotEmpty(QStringLiteral("background-attachment"),
                                AllowedValue(m_BackImageAttachement, BackImageAttachements(), QStringLiteral("scroll")));
    generator.AddAttrIfNotEmpty(QStringLiteral("background-color"), BackColor());
    // url(none) would make the browser ask the server for a file called "none".
    generator.AddAttrIfNotEmpty(QStringLiteral("background-image"),
                                address.isEmpty() ? QStringLiteral("none") : QStringLiteral("url(") + address + u')');
    generator.AddAttrIfNotEmpty(QStringLiteral("background-repeat"),
                                AllowedValue(m_BackImageRepeat, BackImageRepeatModes(), QStringLiteral("repeat")));
    generator.EndBlock(true);

    // The page's Texts, at any depth in tree order.
    QList<TVEComponent*> textList;
    TVEComponentList all(false);
    GetChildren(all, true);
    for (TVEComponent* component : all)
        if (dynamic_cast<TVEComponentText*>(component))
            textList.append(component);
    // Text CSS is requested only when the page has at least one Text and services exist to answer
    // the request.
    if (!textList.isEmpty() && TCoreServices::Exists()) {
        // The Text actions are prepared from the library this export writes against.
        const TVLExportContext* context = generator.ExportContext();
        QString css;
        // The export context's library is preferred. The page's own library is used only when no
        // context is set.
        Disp_CompRVGetCSS().Fire(this, context ? &context->Library() : m_ActionLibrary.get(), textList, css);
        generator.AddCSSText(css);
    }
    // Rules from the base class follow the page's own rules.
    TCoreComponentBase::WriteCSS(generator);
}

void TVEComponentWebPage::WritePageEventFunction(TScriptGenerator& generator, const QString& eventName,
                                                 const QString& basePath, const QStringList& leadingLines)
{
    TVLEvent* event = Events().FindEvent(eventName);
    const bool hasActions = event && event->ActionList().Count() > 0;
    // No function is written when there are neither actions nor leading lines, which matches the
    // body attributes WriteHTML wrote.
    if (!hasActions && leadingLines.isEmpty())
        return;
    generator.AddLine(QStringLiteral("function FnWebPage") + eventName + QStringLiteral("()"));
    generator.BeginBlock(true);
    // The guard closes the function's block even if an action's script throws.
    auto close = MakeScopeGuard([&generator] { generator.EndBlock(true); });
    for (const QString& line : leadingLines)
        generator.AddLine(line);
    if (hasActions)
        event->WriteScript(generator, basePath);
}

void TVEComponentWebPage::WriteScript(TScriptGenerator& generator, const TVEComponentList& components,
                                      const QString& basePath)
{
    // Helper functions are written before the page's event functions.
    WriteHelperLibrary(generator, components);
    WritePageEventFunction(generator, QStringLiteral("OnBlur"), basePath, {});
    WritePageEventFunction(generator, QStringLiteral("OnFocus"), basePath, {});
    QStringList timerStarts;
    for (TCoreComponentBase* timer : PageComponents(*this, [](const TCoreComponentBase& c) { return c.StartsOnLoad(); }))
        timerStarts.append(QStringLiteral("%1Start()").arg(timer->Name()));
    WritePageEventFunction(generator, QStringLiteral("OnLoad"), basePath, timerStarts);
    WritePageEventFunction(generator, QStringLiteral("OnResize"), basePath, {});
    WritePageEventFunction(generator, QStringLiteral("OnUnload"), basePath, {});
    TCoreComponentBase::WriteScript(generator, components, basePath);
}

void TVEComponentWebPage::AddRequiredFunctions(TVLRequiredFunctions& functions,
                                               const TVEComponentList& components) const
{
    for (TVEComponent* component : components) {
        // The loop stops as soon as every function is already required.
        if (functions == AllRequiredFunctions)
            break;
        // The page itself is skipped, since asking it would call this method again.
        if (auto* page = dynamic_cast<TCoreComponentBase*>(component); page && page != this)
            page->AddRequiredFunctions(functions, components);
    }
}

void TVEComponentWebPage::WriteHelperLibrary(TScriptGenerator& generator, const TVEComponentList& components)
{
    TVLRequiredFunctions functions;
    // Needs are gathered from the action library and then from the components.
    // CompleteRequiredFunctions widens the set before it is written.
    m_ActionLibrary->AddRequiredFunctions(functions);
    AddRequiredFunctions(functions, components);
    WriteRequiredFunctions(generator, CompleteRequiredFunctions(functions));
}

// ---------------------------------------------------------------------------------------------
// Export entry points

namespace
{
void WritePage(TVEComponentWebPage& page, TScriptGenerator& generator, const QString& basePath)
{
    // The context lives on the stack. The guard, declared after it, runs first, so the generator
    // drops the pointer before the context is destroyed.
    const TVLExportContext context(page.ActionLibrary(), page);
    generator.SetExportContext(&context);
    auto drop = MakeScopeGuard([&generator] { generator.SetExportContext(nullptr); });
    TVEComponentList components(false);
    page.GetChildren(components, true);
    // The call passes no excluded classes, and WriteHTML finds the context already set, so it
    // makes none of its own.
    page.WriteHTML(generator, basePath, components, {});
}
} // namespace

QString PageExportText(TVEComponentWebPage& page, const QString& basePath)
{
    // The generator gets no file name and a two-space indent. The result is trimmed of blanks and
    // control characters at both ends.
    TScriptGenerator generator(QString(), QStringLiteral("  "), TScriptMode::smHTML);
    WritePage(page, generator, basePath);
    return TrimBlanks(generator.Text());
}

void ExportPage(TVEComponentWebPage& page, const QString& fileName)
{
    TScriptGenerator generator(fileName, QStringLiteral("  "), TScriptMode::smHTML);
    // The base path is the absolute folder of the target file. SaveToFile runs only after the
    // whole page has been written.
    WritePage(page, generator, QFileInfo(fileName).absolutePath());
    generator.SaveToFile();
}

const TVEComponentClassInfo& TVEComponentWebPage::StaticClassInfo()
{
    // BackColor goes through its converting getter and setter. The three background keywords and
    // the image ID use setters that flag a repaint. Description, Keywords and Title are bound
    // directly to their fields.
    static const TVEComponentClassInfo info(
        TrtClassBuilder<TVEComponentWebPage, TCoreComponentBase>("TVEComponentWebPage")
            .Property("BackColor", &TVEComponentWebPage::BackColor, &TVEComponentWebPage::SetBackColor)
            .Property("BackImageAttachement", &TVEComponentWebPage::m_BackImageAttachement,
                      &TVEComponentWebPage::SetBackImageAttachement)
            .Property("BackImageID", &TVEComponentWebPage::m_BackImageID, &TVEComponentWebPage::SetBackImageID)
            .Property("BackImageRepeat", &TVEComponentWebPage::m_BackImageRepeat,
                      &TVEComponentWebPage::SetBackImageRepeat)
            .Property("Description", &TVEComponentWebPage::m_Description)
            .Property("Keywords", &TVEComponentWebPage::m_Keywords)
            .Property("Title", &TVEComponentWebPage::m_Title));
    return info;
}

// Fuzzer of a received project's "library.xml", loaded, exported and saved as a project loads it.
//
// libFuzzer target: a received project's "library.xml". Each input is the library file of a project
// folder that also holds a few pictures and a movie, loaded as the project open loads it (its files
// taken). Whatever it holds, the library keeps only items that follow the name rules, each ID and
// each file name (ignoring case) once; nothing outside the run's folders is written; an export
// beside a page writes one file per local item under its own name; the library saved into a
// project reads back the same, without a note. A page then shows every item (the first picture as
// its background, each picture as a panel's background and in an image with roll-over, each movie in
// a Flash object): its export must keep each address inside its attribute, script string or style
// sheet, as a browser reads them; so must the export of the same page once every typed address ends
// in the end tags of the elements around it.

#include "CoreComponentsMedia.h"
#include "CoreComponentsPanel.h"
#include "CoreLibrary.h"
#include "FuzzWebPage.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>

#include <cstdint>

namespace {

TFuzzProgram g_Program;
QTemporaryDir* g_Sandbox = nullptr;

QString SandboxPath(const QString& name)
{
    return g_Sandbox->filePath(name);
}

// Every file and folder under Folder with its size, links not followed.
QStringList Snapshot(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries << it.filePath() + u' ' + QString::number(it.fileInfo().size());
    }
    entries.sort();
    return entries;
}

QStringList g_OutsideBefore;
QStringList g_SandboxTop;

// What the sandbox holds beside the folders the checks write (made only when there is a file to write).
QStringList SandboxTop()
{
    QStringList entries = QDir(g_Sandbox->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    entries.removeAll(QStringLiteral("export"));
    entries.removeAll(QStringLiteral("saved"));
    return entries;
}

void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        FuzzBroken("the fuzzer cannot write", path);
}

// The project folder as a received project's archive leaves it: the library file and the files of
// the items the seeds name (one picture that cannot be decoded).
void MakeProject(const QByteArray& libraryXML)
{
    const QString project = SandboxPath(QStringLiteral("project"));
    QDir(project).removeRecursively();
    QDir().mkpath(project + QStringLiteral("/images"));
    QDir().mkpath(project + QStringLiteral("/flash"));
    static const QByteArray png = [] {
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(0xFF00FF00);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    for (const char* id : {"11111111-1111-1111-1111-111111111111", "44444444-4444-4444-4444-444444444444",
                           "77777777-7777-7777-7777-777777777777", "88888888-8888-8888-8888-888888888888",
                           "aaaaaaaa-aaaa-aaaa-aaaa-aaaaaaaaaaaa", "CCCCCCCC-CCCC-CCCC-CCCC-CCCCCCCCCCCC"})
        WriteFile(project + QStringLiteral("/images/{%1}.png").arg(QLatin1String(id)), png);
    WriteFile(project + QStringLiteral("/images/{EEEEEEEE-EEEE-EEEE-EEEE-EEEEEEEEEEEE}.png"), "not a picture");
    WriteFile(project + QStringLiteral("/flash/{22222222-2222-2222-2222-222222222222}.swf"), "FWS");
    WriteFile(project + QStringLiteral("/library.xml"), libraryXML);
}

// What the user knows of an item, and whether it has its file.
QString ItemSignature(const TLibItem& item)
{
    return item.ClassName() + u' ' + item.ID() + u' ' + item.NamePartial() + u' ' + item.Extention() + u' ' +
           QString::number(item.LoadFromURL()) + u' ' + item.URL() + u' ' + QString::number(!item.FileName().isEmpty());
}

QStringList LibrarySignature(const TVLLibrary& library)
{
    QStringList items;
    for (int i = 0; i < library.Count(); ++i)
        items << ItemSignature(*library.GetItem(i));
    return items;
}

void CheckItems(const TVLLibrary& library)
{
    QSet<QString> ids;
    QSet<QString> names;
    for (int i = 0; i < library.Count(); ++i) {
        const TLibItem& item = *library.GetItem(i);
        if (!item.HasValidFields())
            FuzzBroken("an item breaks the name rules:", ItemSignature(item));
        if (ids.contains(item.ID()))
            FuzzBroken("an ID is held twice:", item.ID());
        ids.insert(item.ID());
        const QString name = item.GetFileName().toCaseFolded();
        if (names.contains(name))
            FuzzBroken("a file name is held twice:", item.GetFileName());
        names.insert(name);
    }
}

// Beside an exported page: each local item with its file under its own name, nothing else.
void CheckExportFiles(const TVLLibrary& library)
{
    const QString folder = SandboxPath(QStringLiteral("export"));
    QDir(folder).removeRecursively();
    const bool copied = library.Save(folder, false, true);
    QStringList expected;
    bool allFiles = true;
    for (int i = 0; i < library.Count(); ++i) {
        const TLibItem& item = *library.GetItem(i);
        if (item.LoadFromURL())
            continue;
        if (item.FileName().isEmpty())
            allFiles = false;
        else
            expected << item.GetSubFolder(false) + item.GetFileName();
    }
    QStringList written;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << QDir(folder).relativeFilePath(it.next());
    expected.sort();
    written.sort();
    if (written != expected)
        FuzzBroken("the export's files are not the items':", written.join(u'|') + QStringLiteral(" against ") +
                                                                   expected.join(u'|'));
    if (allFiles && !copied)
        FuzzBroken("the export reported a failure with every file copied");
}

// Saved into a project and read back: the same items, no note but for the files that were missing
// and the pictures that cannot be decoded.
void CheckRoundTrip(TVLLibrary& library)
{
    const QString folder = SandboxPath(QStringLiteral("saved"));
    QDir(folder).removeRecursively();
    const QStringList before = LibrarySignature(library);
    try {
        library.Save(folder, true, false);
    } catch (const EVEError& e) {
        FuzzBroken("the library cannot be saved:", QString::fromUtf8(e.what()));
    }
    QStringList notes;
    try {
        notes = library.Load(folder);
    } catch (const EVEError& e) {
        FuzzBroken("a saved library does not read back:", QString::fromUtf8(e.what()));
    }
    if (LibrarySignature(library) != before)
        FuzzBroken("a saved library reads back otherwise:", LibrarySignature(library).join(u'|') +
                                                                 QStringLiteral(" against ") + before.join(u'|'));
    for (const QString& note : notes)
        if (!note.contains(QStringLiteral("is missing")) && !note.contains(QStringLiteral("cannot be shown")))
            FuzzBroken("a saved library reads back with a note:", note);
}

// ---- the export, read back as a browser reads it

QString DecodeAttribute(const QString& value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'&') {
            text += value[i];
            continue;
        }
        const qsizetype end = value.indexOf(u';', i);
        if (end < 0) {
            text += value[i];
            continue;
        }
        const QString name = value.mid(i + 1, end - i - 1);
        static const QMap<QString, QChar> named{{QStringLiteral("amp"), u'&'}, {QStringLiteral("lt"), u'<'},
                                                {QStringLiteral("gt"), u'>'}, {QStringLiteral("quot"), u'"'}};
        if (named.contains(name)) {
            text += named.value(name);
        } else if (name.startsWith(u'#')) {
            bool ok = false;
            const uint code = name.startsWith(QStringLiteral("#x")) ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
            if (!ok)
                FuzzBroken("a character reference the export does not write:", name);
            text += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else {
            FuzzBroken("a character reference the export does not write:", name);
        }
        i = end;
    }
    return text;
}

// The attributes of the start tag whose "<" is at From: names lower-cased, values decoded.
QMap<QString, QString> TagAttributes(const QString& html, qsizetype from)
{
    const ExportRawText::TStartTag tag = ExportRawText::ReadStartTag(html, from);
    if (tag.End < 0)
        FuzzBroken("an attribute value is left open:", tag.Attributes.back().first);
    QMap<QString, QString> attributes;
    for (const auto& [name, value] : tag.Attributes) {
        if (attributes.contains(name))
            FuzzBroken("an attribute is written twice:", name);
        attributes.insert(name, DecodeAttribute(value));
    }
    return attributes;
}

// The start tag of Element whose id is Name: its attributes, each of the allowed names.
QMap<QString, QString> ElementAttributes(const QString& html, const QString& element, const QString& name,
                                         const QStringList& allowed)
{
    const qsizetype at = html.indexOf(u'<' + element + QStringLiteral(" id=\"") + name + u'"');
    if (at < 0)
        FuzzBroken("an element is missing from the export:", name);
    const QMap<QString, QString> attributes = TagAttributes(html, at);
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        if (!allowed.contains(it.key()))
            FuzzBroken("an element has an attribute it should not have:", name + u' ' + it.key());
    return attributes;
}

// Every script string assigned by Prefix, decoded; each must be one of Addresses.
void CheckScriptStrings(const QString& html, const QString& prefix, const QStringList& addresses)
{
    QStringList expected;
    for (QString address : addresses) {
        // A script string keeps line breaks only as "\n".
        address.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        address.replace(u'\r', u'\n');
        expected << address;
    }
    for (qsizetype at = html.indexOf(prefix); at >= 0; at = html.indexOf(prefix, at + 1)) {
        QString text;
        qsizetype i = at + prefix.size();
        for (; i < html.size() && html[i] != u'"'; ++i) {
            if (html[i] == u'\n' || html[i] == u'\r')
                FuzzBroken("a script string holds a line break:", prefix);
            if (html[i] == u'\\' && i + 1 < html.size()) {
                ++i;
                text += html[i] == u'n' ? QChar(u'\n') : html[i];
            } else {
                text += html[i];
            }
        }
        if (!expected.contains(text))
            FuzzBroken("a script string is not the address:", text);
    }
}

// The CSS of a class: its background image must be url(...) holding the address as an unquoted URL
// token can (no blank, quote, parenthesis, backslash or control character).
void CheckBackground(const QString& html, const QString& cssClass, const QString& address)
{
    const qsizetype at = html.indexOf(u'.' + cssClass + QStringLiteral("\r\n"));
    if (at < 0)
        FuzzBroken("a style rule is missing from the export:", cssClass);
    const QString key = QStringLiteral("background-image: ");
    const qsizetype value = html.indexOf(key, at);
    const qsizetype end = html.indexOf(u'}', at);
    if (value < 0 || value > end)
        FuzzBroken("a style rule has no background image:", cssClass);
    // The declaration ends its line; a ";" inside url(...) belongs to the address.
    const qsizetype lineEnd = html.indexOf(QStringLiteral(";\r\n"), value);
    const QString written = html.mid(value + key.size(), lineEnd - value - key.size());
    const QString wanted = address.isEmpty() ? QStringLiteral("none") : QStringLiteral("url(") + address + u')';
    if (written != wanted)
        FuzzBroken("a background image is not the address:", written + QStringLiteral(" against ") + wanted);
    for (const QChar c : address)
        if (c == u' ' || c == u'"' || c == u'\'' || c == u'(' || c == u')' || c == u'\\' || c.unicode() < 0x20 ||
            c.unicode() == 0x7F)
            FuzzBroken("a background address cannot stand in an unquoted url():", address);
}

void CheckPageExport(const TVLLibrary& library)
{
    TWebPageEditor& page = *g_Program.WebPage;
    TVisualEditorDev& editor = page.Editor();
    editor.NewFile();
    std::vector<const TLibImage*> images;
    std::vector<const TLibFlash*> movies;
    for (int i = 0; i < library.Count(); ++i) {
        if (const auto* image = dynamic_cast<const TLibImage*>(library.GetItem(i)))
            images.push_back(image);
        else if (const auto* movie = dynamic_cast<const TLibFlash*>(library.GetItem(i)))
            movies.push_back(movie);
    }
    const QString pageID = page.Page().ID();
    // The page's background is the first picture; each picture is a panel's background too.
    if (!images.empty())
        page.Page().SetBackImageID(images.front()->ID());
    std::vector<TVEComponentPanel*> panels;
    for (const TLibImage* image : images) {
        const QString id = editor.AddComponentAt(pageID, &TVEComponentPanel::StaticClassInfo(), {0, 0}, false);
        auto& panel = static_cast<TVEComponentPanel&>(editor.GetComponentByID(id));
        panel.SetBackImageID(image->ID());
        panels.push_back(&panel);
    }
    std::vector<TVEComponentImage*> imageComponents;
    for (size_t i = 0; i < images.size(); ++i) {
        const QString id = editor.AddComponentAt(pageID, &TVEComponentImage::StaticClassInfo(), {0, 0}, false);
        auto& component = static_cast<TVEComponentImage&>(editor.GetComponentByID(id));
        component.SetPicID(images[i]->ID());
        component.m_PicOverID = images[(i + 1) % images.size()]->ID();
        imageComponents.push_back(&component);
    }
    std::vector<TVEComponentFlash*> flashComponents;
    for (const TLibFlash* movie : movies) {
        const QString id = editor.AddComponentAt(pageID, &TVEComponentFlash::StaticClassInfo(), {0, 0}, false);
        auto& component = static_cast<TVEComponentFlash&>(editor.GetComponentByID(id));
        component.m_FlashID = movie->ID();
        flashComponents.push_back(&component);
    }

    FuzzCheckExport(page, g_Program.RunFolder->path());
    QString html;
    try {
        html = PageExportText(page.Page(), g_Program.RunFolder->path());
    } catch (const EVEError& e) {
        FuzzBroken("a page of library items cannot be exported:", QString::fromUtf8(e.what()));
    }
    CheckBackground(html, QStringLiteral("ClPage"), images.empty() ? QString() : images.front()->GetWebReference());
    for (size_t i = 0; i < panels.size(); ++i)
        CheckBackground(html, QStringLiteral("Cl") + panels[i]->Name(), images[i]->GetWebReference());
    for (TVEComponentImage* component : imageComponents) {
        const QMap<QString, QString> attributes =
            ElementAttributes(html, QStringLiteral("img"), component->Name(),
                              {QStringLiteral("id"), QStringLiteral("class"), QStringLiteral("src"),
                               QStringLiteral("onmouseover"), QStringLiteral("onmouseout")});
        if (attributes.value(QStringLiteral("src")) != component->PictureAddress())
            FuzzBroken("a picture's src is not its address:", attributes.value(QStringLiteral("src")));
        CheckScriptStrings(html, QStringLiteral("getObject(\"") + component->Name() + QStringLiteral("\").src = \""),
                           {component->PictureAddress(), component->OverPictureAddress()});
    }
    for (TVEComponentFlash* component : flashComponents) {
        const QMap<QString, QString> attributes =
            ElementAttributes(html, QStringLiteral("object"), component->Name(),
                              {QStringLiteral("id"), QStringLiteral("class"), QStringLiteral("data"),
                               QStringLiteral("type"), QStringLiteral("width"), QStringLiteral("height")});
        if (attributes.value(QStringLiteral("data")) != component->MovieAddress())
            FuzzBroken("a movie's data is not its address:", attributes.value(QStringLiteral("data")));
    }
}

// The page export again with each typed address ending in what would close or open the elements
// around it: mutations rarely write such an end at the one place where it matters. The addresses are
// given back after.
void CheckPageExportWithHostileAddresses(TVLLibrary& library)
{
    std::vector<std::pair<TLibItem*, QString>> typed;
    for (int i = 0; i < library.Count(); ++i) {
        TLibItem* item = library.GetItem(i);
        if (!item->LoadFromURL())
            continue;
        typed.emplace_back(item, item->URL());
        item->SetURL(item->URL() + QStringLiteral("</style></script></title><!--<script>\"'&amp;"));
    }
    if (typed.empty())
        return;
    CheckPageExport(library);
    for (const auto& [item, url] : typed)
        item->SetURL(url);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    g_Program = FuzzStartProgram(argc, argv, "library fuzzer");
    g_Sandbox = new QTemporaryDir;
    const QString outside = SandboxPath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    WriteFile(outside + QStringLiteral("/steal.png"), "secret");
    WriteFile(outside + QStringLiteral("/steal.swf"), "secret");
    MakeProject(QByteArray());
    g_OutsideBefore = Snapshot(outside);
    g_SandboxTop = SandboxTop();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MakeProject(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    TVLLibrary& library = GlobalLibrary();
    library.Clear();
    try {
        library.StartLoad(SandboxPath(QStringLiteral("project")), true);
        library.FinishLoad();
    } catch (const EVEError&) {
        // Refused as a whole: the library holds what it held before, nothing.
        library.FinishLoad();
        if (library.Count() != 0)
            FuzzBroken("a refused library kept items");
        return 0;
    }
    CheckItems(library);
    CheckExportFiles(library);
    CheckPageExport(library);
    CheckPageExportWithHostileAddresses(library);
    CheckRoundTrip(library);
    CheckItems(library);
    if (Snapshot(SandboxPath(QStringLiteral("outside"))) != g_OutsideBefore)
        FuzzBroken("a file outside the project was changed");
    if (SandboxTop() != g_SandboxTop)
        FuzzBroken("something was written beside the project:", SandboxTop().join(u'|'));
    return 0;
}

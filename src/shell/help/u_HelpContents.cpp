// The help's contents read from contents.xml: topics, pages, anchors and contexts.
#include "u_HelpContents.h"

#include "CoreXMLDocument.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <functional>

namespace {

// Whether Path lies under Folder; both absolute and clean.
bool IsWithin(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && path.size() > folder.size() && path.startsWith(folder)
        && (folder.endsWith(u'/') || path.at(folder.size()) == u'/');
}

// Whether Path, a clean path under Folder (the folder's own canonical path), is still there once
// the links on its way are followed: a page or a sub-folder that is a link elsewhere is not. A path
// that names nothing has nothing to show and passes; one whose link leads nowhere does not.
bool StaysWithin(const QString& path, const QString& folder)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return IsWithin(info.canonicalFilePath(), folder);
}

// Splits "page.html#anchor"; false when the page would leave the help folder, by its path or, when
// it exists, by the links it goes through.
bool ReadTopic(const TVLXMLElement& element, const QString& folder, THelpTopic& topic)
{
    const QString file = element.Attribute(QStringLiteral("file"));
    const qsizetype hash = file.indexOf(u'#');
    topic.File = hash < 0 ? file : file.left(hash);
    topic.Anchor = hash < 0 ? QString() : file.mid(hash + 1);
    topic.Title = element.Attribute(QStringLiteral("title")).simplified();
    bool ok = false;
    const int context = element.Attribute(QStringLiteral("context")).toInt(&ok);
    topic.Context = ok && context > 0 ? context : 0;
    if (!THelpContents::IsSafeFile(topic.File))
        return false;
    return StaysWithin(QDir::cleanPath(QDir(folder).filePath(topic.File)), folder);
}

void ReadChildren(const TVLXMLElement& parent, const QString& folder, THelpTopic& into)
{
    for (TVLXMLElement child = parent.FirstChildElement(); child; child = child.NextSiblingElement()) {
        if (child.Name() != QLatin1String("topic"))
            continue;
        THelpTopic topic;
        if (!ReadTopic(child, folder, topic))
            continue;
        ReadChildren(child, folder, topic);
        into.Children.push_back(std::move(topic));
    }
}

const THelpTopic* FindIn(const THelpTopic& topic, const std::function<bool(const THelpTopic&)>& wanted)
{
    if (wanted(topic))
        return &topic;
    for (const THelpTopic& child : topic.Children)
        if (const THelpTopic* found = FindIn(child, wanted))
            return found;
    return nullptr;
}

} // namespace

bool THelpContents::IsSafeFile(const QString& file)
{
    if (file.isEmpty() || QDir::isAbsolutePath(file) || file.contains(u'\\')
        || file.contains(u':'))
        return false;
    for (const QString& part : file.split(u'/'))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

THelpContents THelpContents::Load(const QString& contentsFileName)
{
    THelpContents contents;
    const QFileInfo info(contentsFileName);
    // The folder as the links it goes through lead to it: what lies inside is judged from there.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!info.isFile() || !IsWithin(info.canonicalFilePath(), folder))
        return contents;
    TVLXMLDocument document;
    try {
        document.LoadFromFile(info.absoluteFilePath());
    } catch (const std::exception&) {
        // A damaged contents file is no help, as a missing one.
        return contents;
    }
    const TVLXMLElement root = document.Root();
    if (!root || root.Name() != QLatin1String("contents") || !ReadTopic(root, folder, contents.m_Root))
        return contents;
    ReadChildren(root, folder, contents.m_Root);
    contents.m_Folder = folder;
    contents.m_Valid = true;
    return contents;
}

const THelpTopic* THelpContents::FindContext(int context) const
{
    if (!m_Valid || context <= 0)
        return nullptr;
    return FindIn(m_Root, [context](const THelpTopic& topic) { return topic.Context == context; });
}

const THelpTopic& THelpContents::TopicOfContext(int context) const
{
    const THelpTopic* topic = FindContext(context);
    return topic ? *topic : m_Root;
}

QUrl THelpContents::PageUrl(const THelpTopic& topic) const
{
    QUrl url = QUrl::fromLocalFile(QDir(m_Folder).filePath(topic.File));
    if (!topic.Anchor.isEmpty())
        url.setFragment(topic.Anchor);
    return url;
}

bool THelpContents::IsInside(const QUrl& url) const
{
    if (!m_Valid || !url.isLocalFile())
        return false;
    const QString path = QDir::cleanPath(url.toLocalFile());
    return IsWithin(path, m_Folder) && StaysWithin(path, m_Folder);
}

const THelpTopic* THelpContents::TopicOfUrl(const QUrl& url) const
{
    if (!IsInside(url))
        return nullptr;
    const QString file = QDir(m_Folder).relativeFilePath(QDir::cleanPath(url.toLocalFile()));
    const QString anchor = url.fragment();
    const auto samePage = [&file](const THelpTopic& topic) { return QDir::cleanPath(topic.File) == file; };
    if (const THelpTopic* exact = FindIn(m_Root, [&](const THelpTopic& t) { return samePage(t) && t.Anchor == anchor; }))
        return exact;
    if (const THelpTopic* top = FindIn(m_Root, [&](const THelpTopic& t) { return samePage(t) && t.Anchor.isEmpty(); }))
        return top;
    return FindIn(m_Root, samePage);
}

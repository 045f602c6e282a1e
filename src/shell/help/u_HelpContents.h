#pragma once

// The help's contents: the topic tree read from the help folder's contents.xml, with the page and
// anchor of each topic and the numbered contexts the program opens.
//
// contents.xml: the root <contents title=".." file="index.html"> holds <topic title=".."
// file="page.html[#anchor]" [context="N"]/> elements, nested to any depth, in the order they are
// listed. A file is a path relative to the help folder; one that is absolute, names a drive or a
// scheme, or climbs with "..", would leave the folder and is refused with its topic (and the
// topics under it); so is one that leads out through a symbolic link (the page or a folder on its
// way). The folder is taken with its own links followed, and a contents file that is a link out
// of it gives no help. A contents file that is missing, not well-formed, not a <contents> root, or
// whose root page is refused gives no help at all.

#include <QString>
#include <QUrl>

#include <vector>

struct THelpTopic
{
    QString Title;
    // The page's path relative to the help folder, and the place in it ("" for the top).
    QString File;
    QString Anchor;
    // The number the program opens the topic by; 0 for none.
    int Context = 0;
    std::vector<THelpTopic> Children;
};

class THelpContents
{
public:
    // No help.
    THelpContents() = default;
    // Reads the contents file; the help folder is the file's folder. Never throws: a file that
    // cannot be used gives no help.
    static THelpContents Load(const QString& contentsFileName);

    bool IsValid() const { return m_Valid; }
    // The help folder's path with the links to it followed: what lies inside is judged from here.
    const QString& Folder() const { return m_Folder; }
    // The contents page and, under it, the topics in their order.
    const THelpTopic& Root() const { return m_Root; }
    // The topic of that context; the root for 0 and for a context no topic has.
    const THelpTopic& TopicOfContext(int context) const;
    // The topic with that context, or nullptr.
    const THelpTopic* FindContext(int context) const;
    // The address of the topic's page (with its anchor).
    QUrl PageUrl(const THelpTopic& topic) const;
    // The topic whose page Url shows: the one with the same anchor, else the one of the page
    // without an anchor, else the first of that page; nullptr for a page outside the contents.
    const THelpTopic* TopicOfUrl(const QUrl& url) const;
    // Whether the address is a file inside the help folder, by its path and once the links on its
    // way are followed.
    bool IsInside(const QUrl& url) const;

    // Whether a contents file's path stays inside the help folder (relative, no "..", no drive or
    // scheme); its anchor, after '#', is not looked at.
    static bool IsSafeFile(const QString& file);

private:
    bool m_Valid = false;
    QString m_Folder;
    THelpTopic m_Root;
};

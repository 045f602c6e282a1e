// Tests of the library against hostile input: a damaged "library.xml", and links where files are read.

#include "LibraryTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every entry below Root with its kind and, for files, a digest of the content, so that a run can
// be compared with the state before it.
QStringList Snapshot(const QString& root)
{
    QStringList entries;
    // Hidden and System are included so that dot-files and broken links show up. NoDotAndDotDot
    // keeps the folder and its parent out of the list. Without FollowSymlinks, a link to a folder
    // is listed but never descended into, so the walk never leaves Root through a link.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // The root prefix is cut but the leading separator is kept. For example,
        // ".../target1/images/x.png" under root ".../target1" becomes "/images/x.png". The
        // "^/images" filters in the save test rely on this.
        QString entry = path.mid(root.size());
        // The link test comes first because isFile follows links. A link is recorded by its target
        // and never by content, so a dangling link still gives an entry, and a link pointed
        // elsewhere shows up as a change.
        if (info.isSymLink())
            entry += QStringLiteral(" -> ") + info.symLinkTarget();
        else if (info.isFile())
            entry += u' ' + QString::fromLatin1(QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha1).toHex());
        entries += entry;
    }
    // Sorting makes two snapshots comparable whatever order the iterator visits entries in.
    entries.sort();
    return entries;
}

// ---- hostile input -------------------------------------------------------------------------

TEST_F(Library, HostileLibraryXMLKeepsTheGoodItemsAndStaysInsideItsFolders)
{
    const QString project = Path("project");
    // The damaged document comes from the test data. Every file it may reach is laid out below, so
    // that only the code under test decides what is read.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_TEST_DATA "/library/hostile-library.xml"), project + "/library.xml"));
    const QImage green = SolidImage(2, 2, 0xFF00FF00);
    ASSERT_TRUE(QDir().mkpath(project + "/images"));
    // These are picture files under images/, named by braced ID, for the document's items to find
    // by ID. One ID is upper-case.
    for (const char* id : {"11111111-1111-1111-1111-111111111111", "44444444-4444-4444-4444-444444444444",
                           "77777777-7777-7777-7777-777777777777", "88888888-8888-8888-8888-888888888888",
                           "aaaaaaaa-aaaa-aaaa-aaaa-aaaaaaaaaaaa", "CCCCCCCC-CCCC-CCCC-CCCC-CCCCCCCCCCCC"})
        ASSERT_TRUE(green.save(project + "/images/{" + id + "}.png"));
    // The content is only the three-byte "FWS" signature.
    ASSERT_TRUE(WriteFile(project + "/flash/{22222222-2222-2222-2222-222222222222}.swf", "FWS"));
    // What the traversals would reach, were they followed.
    ASSERT_TRUE(green.save(Path("outside/steal.png")));
    ASSERT_TRUE(WriteFile(Path("outside/steal.swf"), "secret"));
    ASSERT_TRUE(WriteFile(Path("steal.png"), "secret"));
    // The state of every place that must stay untouched is taken before the load.
    const QStringList outsideBefore = Snapshot(Path("outside"));
    const QStringList projectBefore = Snapshot(project);
    // The top of the sandbox is listed flat, because a recursive snapshot would also take in the
    // project and the export made later.
    const QStringList sandboxTopBefore = QDir(m_Sandbox.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const QStringList messages = Lib().Load(project);
    // These are the surviving items in list order. Separators in hostile names come back as '_',
    // as in ".._.._outside_evil.png", so no name can leave the images folder.
    EXPECT_EQ(FileNames(Lib()), (QStringList{"photo.png", "movie.swf", "remote.gif", ".._.._outside_evil.png", "__.png",
                                             "PHOTO2.png", "line_break.png", ".._.._outside_back.png"}));
    // Each message is counted as either a left-out item or a renamed one, by its wording.
    int leftOut = 0, renamed = 0;
    for (const QString& m : messages) {
        leftOut += m.contains(QStringLiteral("was left out")) ? 1 : 0;
        renamed += m.contains(QStringLiteral("was renamed")) ? 1 : 0;
    }
    EXPECT_EQ(leftOut, 6) << messages.join(u'\n').toStdString();
    EXPECT_EQ(renamed, 5) << messages.join(u'\n').toStdString();
    // With 6 left out and 5 renamed, 11 messages in all means no message is of any other kind.
    EXPECT_EQ(messages.size(), 11) << messages.join(u'\n').toStdString();
    for (int i = 0; i < Lib().Count(); ++i) {
        TLibItem* item = Lib().GetItem(i);
        SCOPED_TRACE(item->GetFileName().toStdString());
        EXPECT_TRUE(item->HasValidFields());
        // Items loaded from a URL have no file, so only local pictures must have a preview. Having
        // one shows that their file was found inside images/.
        if (auto* image = dynamic_cast<TLibImage*>(item); image && !item->LoadFromURL()) {
            EXPECT_NE(image->GetPreview(), nullptr);
        }
    }

    // Here false and true ask for an export by file name, not a project save. The sanitized names
    // are what land on disk.
    EXPECT_TRUE(Lib().Save(Path("export"), false, true));
    // Hidden is needed because the names beginning with ".." start with a dot. The remote picture
    // has no file, so six of the seven pictures are exported.
    QStringList exported = QDir(Path("export/images")).entryList(QDir::Files | QDir::Hidden);
    exported.sort();
    EXPECT_EQ(exported, (QStringList{".._.._outside_back.png", ".._.._outside_evil.png", "PHOTO2.png", "__.png",
                                     "line_break.png", "photo.png"}));
    EXPECT_EQ(QDir(Path("export/flash")).entryList(QDir::Files), QStringList{"movie.swf"});

    // Nothing outside the export folder and the run's folders was written or removed.
    EXPECT_EQ(Snapshot(Path("outside")), outsideBefore);
    EXPECT_EQ(Snapshot(project), projectBefore);
    EXPECT_EQ(QDir(m_Sandbox.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), sandboxTopBefore);
    // The private copies must not hold any of the bait files.
    const QStringList privateCopies = Snapshot(QDir::cleanPath(Persistent()));
    for (const QString& entry : privateCopies)
        EXPECT_FALSE(entry.contains(QStringLiteral("steal"))) << entry.toStdString();
}

TEST_F(Library, SavesAndExportsWriteThroughNoLinkAndReplaceNoFolder)
{
    TLibImage* photo = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("photo.png"), SolidImage(2, 1, 0xFF102030)));
    TLibFlash* movie = AddFromFile<TLibFlash>(SourceFile(QStringLiteral("movie.swf"), "FWS\x0a not really a movie"));
    // These are the bytes of the private copy, which every successful write must reproduce.
    const QByteArray picture = ReadAll(photo->FileName());
    // What the writes must never reach: a file and a folder of the user's.
    ASSERT_TRUE(WriteFile(Path("outside/kept.png"), "the user's own file"));
    ASSERT_TRUE(QDir().mkpath(Path("outside/folder")));
    const QStringList outsideBefore = Snapshot(Path("outside"));

    // Each case places something at the picture's target path before a save, and says whether the
    // save must succeed.
    struct TCase
    {
        const char* what;
        // It receives the images folder and the picture's target name, and puts the obstacle
        // there.
        std::function<void(const QString& images, const QString& name)> place;
        const char* failure; // a part of the reason the picture was not written; none when it was
    };
    // In the first five cases the save overwrites what was there. A real folder at the name, or an
    // images folder that is itself a link, must make the save fail.
    const TCase cases[] = {
        {"nothing", [](const QString&, const QString&) {}, nullptr},
        {"a file of an earlier export or save",
         [](const QString& images, const QString& name) { WriteFile(images + u'/' + name, "an older picture"); }, nullptr},
        {"a link leading nowhere",
         [this](const QString& images, const QString& name) {
             // The target does not exist, so this link leads nowhere.
             QFile::link(Path("outside/stolen.png"), images + u'/' + name);
         },
         nullptr},
        {"a link to a file outside",
         [this](const QString& images, const QString& name) { QFile::link(Path("outside/kept.png"), images + u'/' + name); },
         nullptr},
        {"a link to a folder outside",
         [this](const QString& images, const QString& name) { QFile::link(Path("outside/folder"), images + u'/' + name); },
         nullptr},
        {"a folder holding a file",
         [](const QString& images, const QString& name) { WriteFile(images + u'/' + name + "/inside.txt", "kept"); },
         "a folder has that name and is left as it is"},
        {"images itself a link to a folder outside",
         [this](const QString& images, const QString&) {
             // The images folder made by the loop is swapped for a link with the same path.
             QDir(images).removeRecursively();
             QFile::link(Path("outside/folder"), images);
         },
         "it is a link or no folder"},
    };
    // Each of the 14 runs (7 cases × 2 modes) gets a fresh target folder, so no run sees another's
    // leftovers.
    int run = 0;
    // byName true is an export by file name. False is a project save by ID; !byName asks for that
    // project save.
    for (const bool byName : {true, false}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(byName ? "export, " : "project save, ") + c.what);
            const QString folder = Path(QStringLiteral("target%1").arg(++run));
            const QString images = folder + QStringLiteral("/images");
            ASSERT_TRUE(QDir().mkpath(images));
            // An export writes "photo.png", while a project save writes the ID followed by the
            // extension. The obstacle must sit at the name the chosen mode uses.
            const QString name = byName ? photo->GetFileName() : photo->ID() + photo->Extention();
            c.place(images, name);
            // The snapshot is taken after the obstacle is placed, so the failure branch can check
            // that it was left as it was.
            const QStringList inTheWay = Snapshot(folder);

            std::vector<TLibCopyFailure> failures;
            // Save returns true only when every local file was written. The failure list gets one
            // entry per item that was not.
            EXPECT_EQ(Lib().Save(folder, !byName, byName, &failures), c.failure == nullptr);
            // The movie is copied whatever became of the picture.
            EXPECT_EQ(ReadAll(folder + QStringLiteral("/flash/") + (byName ? movie->GetFileName() : movie->ID() + ".swf")),
                      ReadAll(movie->FileName()));
            const QFileInfo written(images + u'/' + name);
            if (!c.failure) {
                EXPECT_TRUE(failures.empty());
                // isFile alone would accept a link to a file, so isSymLink is checked as well.
                EXPECT_TRUE(written.isFile() && !written.isSymLink());
                EXPECT_EQ(ReadAll(written.filePath()), picture);
                // The link is gone, not written through, and no part file is left.
                EXPECT_EQ(QDir(images).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                          QStringList{name});
            } else {
                // Only the picture fails: the movie's copy was already checked above.
                ASSERT_EQ(failures.size(), 1u);
                EXPECT_EQ(failures[0].FileName, photo->GetFileName());
                EXPECT_TRUE(failures[0].Reason.contains(QLatin1String(c.failure))) << failures[0].Reason.toStdString();
                // What stood in the way stays as it was, with nothing beside it.
                const QStringList after = Snapshot(folder).filter(QRegularExpression(QStringLiteral("^/images")));
                EXPECT_EQ(after, inTheWay.filter(QRegularExpression(QStringLiteral("^/images"))));
            }
            // Whatever the case and mode, nothing outside changed: no file was overwritten through
            // a link and no link was followed into the folder.
            EXPECT_EQ(Snapshot(Path("outside")), outsideBefore);
        }
    }
}

TEST_F(Library, LinksNeverLeadReadsOrWritesOutOfTheFolders)
{
    TLibImage* photo = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("photo.png"), SolidImage(1, 1, 0xFF000000)));
    // The project is saved by ID, giving library.xml and images/<ID>.png to copy from.
    ASSERT_TRUE(Lib().Save(Path("project"), true, false));
    const QString id = photo->ID();

    // A received project whose "images" folder is a link to elsewhere is not read through it.
    const QString received = Path("received");
    ASSERT_TRUE(QDir().mkpath(received));
    ASSERT_TRUE(QFile::copy(Path("project/library.xml"), received + "/library.xml"));
    // The picture's real file is put where the linked images folder points, so a load that
    // followed the link would find it.
    ASSERT_TRUE(QFile::copy(Path("project/images/") + id + ".png", Path("outside/") + id + ".png"));
    ASSERT_TRUE(QFile::link(Path("outside"), received + "/images"));
    const QStringList outsideBefore = Snapshot(Path("outside"));
    QStringList messages = Lib().Load(received);
    // The item is kept but reported missing, so the link was not read through.
    EXPECT_EQ(messages, QStringList{"The file of the library item \"photo.png\" is missing."});
    EXPECT_EQ(static_cast<TLibImage*>(Lib().GetItem(0))->GetPreview(), nullptr);

    // A file in the project that is a link is not read either.
    ASSERT_TRUE(QFile::remove(received + "/images"));
    ASSERT_TRUE(QDir().mkpath(received + "/images"));
    ASSERT_TRUE(QFile::link(Path("outside/") + id + ".png", received + "/images/" + id + ".png"));
    messages = Lib().Load(received);
    EXPECT_EQ(messages.size(), 1);
    // An item whose file is a link gets no private copy, so its FileName stays empty.
    EXPECT_TRUE(Lib().GetItem(0)->FileName().isEmpty());

    // An export folder whose "images" is a link, or whose target file is one, is never written through.
    ASSERT_TRUE(Lib().Load(Path("project")).isEmpty());
    ASSERT_TRUE(QDir().mkpath(Path("export")));
    ASSERT_TRUE(QFile::link(Path("outside"), Path("export/images")));
    // Save reports failure when the export's images folder is a link.
    EXPECT_FALSE(Lib().Save(Path("export"), false, true));
    ASSERT_TRUE(QFile::remove(Path("export/images")));
    ASSERT_TRUE(QDir().mkpath(Path("export/images")));
    ASSERT_TRUE(QFile::link(Path("outside/") + id + ".png", Path("export/images/photo.png")));
    // A link at the target file is replaced, not written through, so the save succeeds. The result
    // is a plain file, and the outside copy is unchanged.
    EXPECT_TRUE(Lib().Save(Path("export"), false, true));
    EXPECT_FALSE(QFileInfo(Path("export/images/photo.png")).isSymLink());
    EXPECT_EQ(Snapshot(Path("outside")), outsideBefore);
}

} // namespace

// Tests of the library: unique file names, IDs, renames, loading files, "library.xml" and exports.

#include "CoreXMLDocument.h"
#include "LibraryTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

// ---- names ---------------------------------------------------------------------------------

TEST_F(Library, AddingFilesGivesUniqueNamesIgnoringCaseAndPrivateCopies)
{
    const QString logo = SourcePicture(QStringLiteral("logo.png"), SolidImage(3, 2, 0xFF102030));
    // The upper-case name is the same as "logo.png" apart from case.
    const QString upper = SourcePicture(QStringLiteral("LOGO.PNG"), SolidImage(1, 1, 0xFF000000), "PNG");

    TLibImage* first = AddFromFile<TLibImage>(logo);
    TLibImage* second = AddFromFile<TLibImage>(logo);
    TLibImage* third = AddFromFile<TLibImage>(upper);
    // Uniqueness ignores case. The third add cannot take "LOGO2.PNG" because "logo2.png" already
    // exists, so it is numbered 3.
    EXPECT_EQ(FileNames(Lib()), (QStringList{"logo.png", "logo2.png", "LOGO3.PNG"}));
    EXPECT_EQ(third->NamePartial(), QStringLiteral("LOGO3"));
    EXPECT_EQ(third->Extention(), QStringLiteral(".PNG"));

    for (TLibImage* item : {first, second, third}) {
        SCOPED_TRACE(item->GetFileName().toStdString());
        EXPECT_TRUE(IsLibraryID(item->ID()));
        // Each private copy sits under the persistent folder as images/<ID><extension>, never
        // under the item's shown name.
        EXPECT_EQ(item->FileName(), QDir::cleanPath(Persistent()) + "/images/" + item->ID() + item->Extention());
        EXPECT_EQ(ReadAll(item->FileName()), ReadAll(item == third ? upper : logo));
        ASSERT_NE(item->GetPreview(), nullptr);
    }
    EXPECT_NE(first->ID(), second->ID());
    EXPECT_EQ(first->OriginalWidth(), 3);
    EXPECT_EQ(first->OriginalHeight(), 2);

    // FindByFileName and FindByID match exact case, while IsFileNameFree ignores case.
    EXPECT_EQ(Lib().FindByFileName(QStringLiteral("logo2.png")), second);
    EXPECT_EQ(Lib().FindByFileName(QStringLiteral("LOGO2.png")), nullptr);
    EXPECT_EQ(Lib().FindByID(third->ID()), third);
    EXPECT_EQ(Lib().FindByID(third->ID().toLower()), nullptr);
    EXPECT_FALSE(Lib().IsFileNameFree(QStringLiteral("Logo2.PNG")));
    EXPECT_TRUE(Lib().IsFileNameFree(QStringLiteral("logo4.png")));
}

TEST_F(Library, FindByIDFollowsAdditionsRemovalsSortsAndNewIDs)
{
    // Three items; the second and third are later given one ID, the first in list order wins.
    std::vector<TLibItem*> items;
    // The names are added in reverse order, so sorting later reorders the list.
    for (const char* name : {"c.png", "b.png", "a.png"}) {
        auto* item = Lib().Add(std::make_unique<TLibImage>(&Lib()));
        ASSERT_TRUE(item->TrySetFileName(QString::fromLatin1(name)));
        items.push_back(item);
    }
    for (TLibItem* item : items)
        EXPECT_EQ(Lib().FindByID(item->ID()), item);
    const QString shared = QStringLiteral("{0A0A0A0A-0000-4000-8000-000000000001}");
    // The reader and the item dialog write the ID through the property mapping.
    const QString thirdID = items[2]->ID();
    // An ID set through the class's property mapping must update the lookup, just as SetID does.
    items[2]->ClassInfo().FindProperty(QStringLiteral("ID"))->SetString(*items[2], shared);
    EXPECT_EQ(items[2]->ID(), shared);
    EXPECT_EQ(Lib().FindByID(thirdID), nullptr);
    EXPECT_EQ(Lib().FindByID(shared), items[2]);
    const QString secondID = items[1]->ID();
    // Items 1 and 2 now share one ID. Item 1 comes earlier in the list, so FindByID returns it.
    items[1]->SetID(shared);
    EXPECT_EQ(Lib().FindByID(secondID), nullptr);
    EXPECT_EQ(Lib().FindByID(shared), items[1]);
    // Sorted by file name, "a.png" (the third) comes first and now wins.
    Lib().SortByFileName();
    EXPECT_EQ(Lib().FindByID(shared), items[2]);
    // Removing the winner makes the next item with that ID the answer. Removing that one too
    // leaves no match.
    Lib().Remove(items[2]);
    EXPECT_EQ(Lib().FindByID(shared), items[1]);
    Lib().Remove(items[1]);
    EXPECT_EQ(Lib().FindByID(shared), nullptr);
    EXPECT_EQ(Lib().FindByID(items[0]->ID()), items[0]);
    auto* added = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    EXPECT_EQ(Lib().FindByID(added->ID()), added);
    const QString addedID = added->ID();
    // Clear drops every ID from the lookup.
    Lib().Clear();
    EXPECT_EQ(Lib().FindByID(addedID), nullptr);
}

TEST_F(Library, RenamesKeepNamesUniqueAndAllowed)
{
    auto* photo = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    ASSERT_TRUE(photo->TrySetFileName(QStringLiteral("Photo.png")));
    auto* other = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    ASSERT_TRUE(other->TrySetFileName(QStringLiteral("other.jpg")));
    auto* remote = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    // Items loaded from a URL follow other name rules, shown in the last two cases.
    remote->SetLoadFromURL(true);
    ASSERT_TRUE(remote->TrySetFileName(QStringLiteral("remote.gif")));

    struct Case
    {
        TLibItem* item;
        QString name;
        bool accepted;
        QString nameAfter;
    };
    // A base of LibMaxNameBytes characters is the longest allowed. One more is refused.
    const QString longName = QString(LibMaxNameBytes, u'a');
    // The cases run in order against the same items, so a refused name leaves the name from the
    // last accepted case.
    const Case cases[] = {
        {photo, "Photo.png", true, "Photo.png"},            // its own name
        {photo, "photo.png", false, "Photo.png"},           // a change of case only
        {photo, "OTHER.JPG", false, "Photo.png"},           // another item's name in other case
        {photo, "holiday.tar.gz", true, "holiday.tar.gz"},  // split at the last dot
        {photo, "holiday.JPEG", true, "holiday.JPEG"},
        {photo, "../up.png", false, "holiday.JPEG"},
        {photo, "a/b.png", false, "holiday.JPEG"},
        {photo, "a\\b.png", false, "holiday.JPEG"},
        {photo, "..png", false, "holiday.JPEG"},
        {photo, ".png", false, "holiday.JPEG"},
        {photo, "tab\there.png", false, "holiday.JPEG"},
        {photo, QString("nul") + QChar(0) + ".png", false, "holiday.JPEG"},
        {photo, "noextension", false, "holiday.JPEG"},
        {photo, "x.p g", false, "holiday.JPEG"},
        {photo, "x.abcdefghijk", false, "holiday.JPEG"},    // 11 characters after the dot
        {photo, "x.abcdefghij", true, "x.abcdefghij"},
        {photo, longName + ".png", true, longName + ".png"},
        {photo, longName + "a.png", false, longName + ".png"},
        {photo, QString::fromUtf8("caf\xc3\xa9.png"), true, QString::fromUtf8("caf\xc3\xa9.png")},
        {remote, "remote.e/x", true, "remote.e/x"},         // the end of an address, shown only
        {remote, "a/b.gif", false, "remote.e/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(c.item->TrySetFileName(c.name), c.accepted);
        EXPECT_EQ(c.item->GetFileName(), c.nameAfter);
    }

    // Outside a library only the name rules apply.
    TLibFlash loose(nullptr);
    EXPECT_EQ(loose.Extention(), QStringLiteral(".swf"));
    EXPECT_TRUE(loose.TrySetFileName(QStringLiteral("OTHER.jpg")));
    EXPECT_FALSE(loose.TrySetFileName(QStringLiteral("../OTHER.jpg")));
}

TEST_F(Library, UniqueNamesAreMadeAllowedAndNumbered)
{
    auto* first = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    first->SetUniqueFileName(QStringLiteral("pic.png"));
    auto* second = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    second->SetUniqueFileName(QStringLiteral("PIC.png"));
    // "PIC.png" clashes with "pic.png" regardless of case, so it is numbered 2.
    EXPECT_EQ(second->GetFileName(), QStringLiteral("PIC2.png"));

    struct Case
    {
        QString asked;
        QString given;
    };
    const QString longName = QString(LibMaxNameBytes + 20, u'b');
    // Newlines and backslashes become '_'. The dots in "...png" before the last one become "__". A
    // long base is cut to LibMaxNameBytes, and a clashing long base loses one more character to
    // make room for "2". "pic.png" becomes 3 because "pic.png" and "PIC2.png" exist.
    const Case cases[] = {
        {"line\nbreak.png", "line_break.png"},
        {"..\\..\\evil.png", ".._.._evil.png"},
        {"...png", "__.png"},
        {longName + ".png", QString(LibMaxNameBytes, u'b') + ".png"},
        {longName + ".png", QString(LibMaxNameBytes - 1, u'b') + "2.png"},
        {"pic.png", "pic3.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.toStdString());
        auto* item = Lib().Add(std::make_unique<TLibImage>(&Lib()));
        item->SetUniqueFileName(c.asked);
        EXPECT_EQ(item->GetFileName(), c.given);
        EXPECT_TRUE(item->HasValidFields());
    }

    // An extension that cannot name a file is refused outright.
    auto* bad = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    bad->SetUniqueFileName(QStringLiteral("keep.png"));
    // A '/' in the extension cannot be made allowed, so the call throws and keeps "keep.png".
    EXPECT_THROW(bad->SetUniqueFileName(QStringLiteral("x.png/../../y")), EVLLibraryError);
    EXPECT_EQ(bad->GetFileName(), QStringLiteral("keep.png"));
}

TEST_F(Library, LoadingFromFilesCopiesAndRefusesBadExtensions)
{
    // A missing file changes nothing.
    auto* image = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    // A missing source file neither throws nor creates the private images folder.
    image->LoadFromFile(Path("source/none.png"), true);
    EXPECT_TRUE(image->GetFileName().isEmpty());
    EXPECT_TRUE(image->FileName().isEmpty());
    EXPECT_FALSE(QDir(Persistent() + "images").exists());

    // A file whose extension cannot be a library extension is refused before anything changes.
    const QString odd = SourceFile(QStringLiteral("odd.p g"), "data");
    // The refusal comes before any copy is made, so the images folder is still absent.
    EXPECT_THROW(image->LoadFromFile(odd, true), EVLLibraryError);
    EXPECT_TRUE(image->GetFileName().isEmpty());
    EXPECT_FALSE(QDir(Persistent() + "images").exists());

    // Flash movies get their copy under flash/ and no preview.
    const QString swf = SourceFile(QStringLiteral("Intro.SWF"), "FWS movie");
    TLibFlash* flash = AddFromFile<TLibFlash>(swf);
    EXPECT_EQ(flash->GetFileName(), QStringLiteral("Intro.SWF"));
    // The movie's copy keeps its extension case, ".SWF", in the flash folder. Its web reference
    // uses the shown name.
    EXPECT_EQ(flash->FileName(), QDir::cleanPath(Persistent()) + "/flash/" + flash->ID() + ".SWF");
    EXPECT_EQ(ReadAll(flash->FileName()), QByteArray("FWS movie"));
    EXPECT_EQ(flash->GetWebReference(), QStringLiteral("flash/Intro.SWF"));

    // Reading a new file into an item replaces its copy; TakeName false keeps the name.
    const QString swf2 = SourceFile(QStringLiteral("other.swf"), "second");
    // With false, the item's name is kept while the copy is replaced with the new file's bytes.
    flash->LoadFromFile(swf2, false);
    EXPECT_EQ(flash->GetFileName(), QStringLiteral("Intro.SWF"));
    EXPECT_EQ(ReadAll(flash->FileName()), QByteArray("second"));
}

TEST_F(Library, ListOperations)
{
    TLibImage* b = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("b.png"), SolidImage(1, 1, 0xFF000000)));
    TLibFlash* a = AddFromFile<TLibFlash>(SourceFile(QStringLiteral("a.swf"), "x"));
    TLibImage* upper = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("C.png"), SolidImage(1, 1, 0xFF000000)));

    // The list starts with "a" to show that Filter replaces the list's contents instead of
    // appending.
    std::vector<TLibItem*> list{a};
    Lib().Filter(&TLibImage::StaticClassInfo(), list);
    EXPECT_EQ(list, (std::vector<TLibItem*>{b, upper}));
    Lib().Filter(&TLibFlash::StaticClassInfo(), list);
    EXPECT_EQ(list, (std::vector<TLibItem*>{a}));
    // A null class keeps every item, in list order.
    Lib().Filter(nullptr, list);
    EXPECT_EQ(list, (std::vector<TLibItem*>{b, a, upper}));

    Lib().SortByFileName();
    // The sort compares by character code, so the upper-case "C.png" sorts before "a.swf".
    EXPECT_EQ(FileNames(Lib()), (QStringList{"C.png", "a.swf", "b.png"}));

    EXPECT_EQ(LibItemClassFromName(QStringLiteral("TLibImage")), &TLibImage::StaticClassInfo());
    EXPECT_EQ(LibItemClassFromName(QStringLiteral("TLibFlash")), &TLibFlash::StaticClassInfo());
    // Class names match only with exact case, and the base class is not a library item class.
    EXPECT_EQ(LibItemClassFromName(QStringLiteral("tlibimage")), nullptr);
    EXPECT_EQ(LibItemClassFromName(QStringLiteral("TLibItem")), nullptr);

    Lib().Remove(a);
    EXPECT_EQ(FileNames(Lib()), (QStringList{"C.png", "b.png"}));
    // Removing the item frees its name in any case.
    EXPECT_TRUE(Lib().IsFileNameFree(QStringLiteral("A.SWF")));
}

// ---- saving, exporting and loading ---------------------------------------------------------

TEST_F(Library, EmptyLibraryWritesNothing)
{
    EXPECT_TRUE(Lib().Save(Path("project"), true, false));
    // With no items, no subfolders and no library.xml are created.
    EXPECT_TRUE(QDir(Path("project")).isEmpty());
}

TEST_F(Library, OnlyTheSubFoldersThatReceiveFilesAreMade)
{
    // Pictures and a movie loaded from the web: nothing goes to "flash", so it is not made.
    AddFromFile<TLibImage>(SourcePicture(QStringLiteral("photo.png"), SolidImage(1, 1, 0xFF000000)));
    // This movie is loaded from the web and has no file, so nothing is written to flash/.
    auto* remote = Lib().Add(std::make_unique<TLibFlash>(&Lib()));
    remote->SetLoadFromURL(true);
    remote->SetURL(QStringLiteral("http://example.invalid/m.swf"));
    ASSERT_TRUE(remote->TrySetFileName(QStringLiteral("m.swf")));
    for (const bool byName : {true, false}) {
        SCOPED_TRACE(byName ? "export" : "project");
        const QString folder = Path(byName ? "export" : "project");
        // Both modes are run on the same library. The result is not checked here.
        Lib().Save(folder, !byName, byName);
        EXPECT_TRUE(QFileInfo(folder + "/images").isDir());
        EXPECT_FALSE(QFileInfo::exists(folder + "/flash"));
    }

    // A movie alone: no "images".
    Lib().Clear();
    // A single local movie: flash/ is made, images/ is not.
    AddFromFile<TLibFlash>(SourceFile(QStringLiteral("movie.swf"), "FWS"));
    EXPECT_TRUE(Lib().Save(Path("movies"), false, true));
    EXPECT_TRUE(QFileInfo::exists(Path("movies/flash/movie.swf")));
    EXPECT_FALSE(QFileInfo::exists(Path("movies/images")));
}

TEST_F(Library, ProjectByIDExportByNameAndWebReferences)
{
    TLibImage* photo = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("photo.png"), SolidImage(2, 2, 0xFF00FF00)));
    TLibImage* spaced =
        AddFromFile<TLibImage>(SourcePicture(QStringLiteral("my photo#1 (\"x\").png"), SolidImage(1, 1, 0xFF000000)));
    TLibFlash* movie = AddFromFile<TLibFlash>(SourceFile(QStringLiteral("movie.swf"), "FWS"));
    // The remote picture has no file and is never written. Its web reference is its URL.
    auto* remote = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    remote->SetLoadFromURL(true);
    remote->SetURL(QStringLiteral("http://example.invalid/a b.gif"));
    ASSERT_TRUE(remote->TrySetFileName(QStringLiteral("remote.gif")));

    // A project save writes files under their IDs plus library.xml.
    EXPECT_TRUE(Lib().Save(Path("project"), true, false));
    QStringList projectImages = QDir(Path("project/images")).entryList(QDir::Files);
    QStringList expected{photo->ID() + ".png", spaced->ID() + ".png"};
    projectImages.sort();
    expected.sort();
    EXPECT_EQ(projectImages, expected);
    EXPECT_EQ(QDir(Path("project/flash")).entryList(QDir::Files), QStringList{movie->ID() + ".swf"});
    EXPECT_EQ(ReadAll(Path("project/images/") + photo->ID() + ".png"), ReadAll(photo->FileName()));
    EXPECT_TRUE(QFileInfo::exists(Path("project/library.xml")));

    // A trailing separator on the target must not change where files go. An export has no
    // library.xml.
    EXPECT_TRUE(Lib().Save(Path("export") + "/", false, true));
    projectImages = QDir(Path("export/images")).entryList(QDir::Files);
    projectImages.sort();
    EXPECT_EQ(projectImages, (QStringList{"my photo#1 (\"x\").png", "photo.png"}));
    EXPECT_EQ(QDir(Path("export/flash")).entryList(QDir::Files), QStringList{"movie.swf"});
    EXPECT_FALSE(QFileInfo::exists(Path("export/library.xml")));

    EXPECT_EQ(photo->GetWebReference(), QStringLiteral("images/photo.png"));
    // Characters unsafe in a URL path are percent-encoded: space becomes %20, '#' %23, '(' %28,
    // '"' %22, ')' %29.
    EXPECT_EQ(spaced->GetWebReference(), QStringLiteral("images/my%20photo%231%20%28%22x%22%29.png"));
    EXPECT_EQ(movie->GetWebReference(), QStringLiteral("flash/movie.swf"));
    EXPECT_EQ(remote->GetWebReference(), QStringLiteral("http://example.invalid/a%20b.gif"));

    // The pages and the image actions find the run's pictures by ID and kind.
    EXPECT_EQ(FindLibraryItem<TLibImage>(spaced->ID()), spaced);
    EXPECT_EQ(FindLibraryItem<TLibImage>(remote->ID()), remote);
    EXPECT_EQ(FindLibraryItem<TLibImage>(movie->ID()), nullptr);
    EXPECT_EQ(FindLibraryItem<TLibFlash>(movie->ID()), movie);
    EXPECT_EQ(FindLibraryItem<TLibImage>(photo->ID().toLower()), nullptr);
    EXPECT_EQ(FindLibraryItem<TLibImage>(QString()), nullptr);

    // A local item whose file is gone only lowers the result; the others are still copied.
    ASSERT_TRUE(QFile::remove(photo->FileName()));
    QDir(Path("export2")).removeRecursively();
    // An export with a missing file returns false, but the movie is still written.
    EXPECT_FALSE(Lib().Save(Path("export2"), false, true));
    EXPECT_TRUE(QFileInfo::exists(Path("export2/flash/movie.swf")));
}

TEST_F(Library, LibraryXMLIsWrittenAndReadBack)
{
    TLibImage* photo = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("photo.png"), SolidImage(4, 3, 0xFF0000FF)));
    TLibFlash* movie = AddFromFile<TLibFlash>(SourceFile(QStringLiteral("intro.swf"), "FWS"));
    auto* remote = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    remote->SetLoadFromURL(true);
    remote->SetURL(QStringLiteral("http://example.invalid/x.gif?a=1&b=<2>"));
    // The remote item's extension and name are set directly, not derived from its URL.
    remote->SetExtention(QStringLiteral(".gif"));
    remote->SetNamePartial(QStringLiteral("web & more"));
    const QString photoID = photo->ID(), movieID = movie->ID(), remoteID = remote->ID();

    ASSERT_TRUE(Lib().Save(Path("project"), true, false));
    // The expected document uses CRLF line endings, two-space indents, and attributes in the order
    // shown. The remote item alone carries LoadFromURL and URL.
    const QString expected = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<VelmoraFile FileVersion=\"1.3\" PropFormat=\"attr\">\r\n"
        "  <VLLibrary>\r\n"
        "    <TLibImage Extention=\".png\" ID=\"%1\" NamePartial=\"photo\"/>\r\n"
        "    <TLibFlash Extention=\".swf\" ID=\"%2\" NamePartial=\"intro\"/>\r\n"
        "    <TLibImage Extention=\".gif\" ID=\"%3\" LoadFromURL=\"1\" NamePartial=\"web &amp;amp; more\" "
        "URL=\"http://example.invalid/x.gif?a=1&amp;amp;b=&amp;lt;2&amp;gt;\"/>\r\n"
        "  </VLLibrary>\r\n"
        "</VelmoraFile>\r\n").arg(photoID, movieID, remoteID);
    EXPECT_EQ(QString::fromUtf8(ReadAll(Path("project/library.xml"))), expected);

    // Opening the project: the items come back from library.xml and their files from the folder.
    Lib().Clear();
    // A stale item added before the load must be gone afterwards, because the load replaces the
    // list.
    auto* stale = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    stale->SetUniqueFileName(QStringLiteral("stale.png"));
    EXPECT_EQ(Lib().Load(Path("project")), QStringList());
    // The name shown for the remote item is rebuilt from NamePartial and Extention as read back.
    ASSERT_EQ(FileNames(Lib()), (QStringList{"photo.png", "intro.swf", "web & more.gif"}));

    auto* photoBack = dynamic_cast<TLibImage*>(Lib().GetItem(0));
    ASSERT_NE(photoBack, nullptr);
    EXPECT_EQ(photoBack->ID(), photoID);
    EXPECT_EQ(photoBack->Library(), &Lib());
    EXPECT_EQ(photoBack->OriginalWidth(), 4);
    EXPECT_EQ(photoBack->OriginalHeight(), 3);
    ASSERT_NE(photoBack->GetPreview(), nullptr);
    // The preview is rebuilt from the project's file, down to the first pixel.
    EXPECT_EQ(photoBack->GetPreview()->GetScanLine(0)[0], 0xFF0000FFu);
    EXPECT_EQ(photoBack->FileName(), QDir::cleanPath(Persistent()) + "/images/" + photoID + ".png");

    EXPECT_NE(dynamic_cast<TLibFlash*>(Lib().GetItem(1)), nullptr);
    EXPECT_EQ(Lib().GetItem(1)->ID(), movieID);
    EXPECT_EQ(ReadAll(Lib().GetItem(1)->FileName()), QByteArray("FWS"));

    TLibItem* remoteBack = Lib().GetItem(2);
    EXPECT_TRUE(remoteBack->LoadFromURL());
    EXPECT_EQ(remoteBack->URL(), QStringLiteral("http://example.invalid/x.gif?a=1&b=<2>"));
    // A remote item gets no private copy and no preview after the load.
    EXPECT_TRUE(remoteBack->FileName().isEmpty());
    EXPECT_EQ(dynamic_cast<TLibImage*>(remoteBack)->GetPreview(), nullptr);
}

TEST_F(Library, LoadWithoutLibraryXMLOrListKeepsTheItems)
{
    TLibImage* photo = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("photo.png"), SolidImage(1, 1, 0xFF000000)));
    ASSERT_TRUE(Lib().Save(Path("project"), true, false));

    // No library.xml: the items stay (their files are read again from the folder).
    ASSERT_TRUE(QFile::remove(Path("project/library.xml")));
    // With no library.xml, the load returns no messages and keeps the very same item objects.
    EXPECT_EQ(Lib().Load(Path("project")), QStringList());
    EXPECT_EQ(FileNames(Lib()), QStringList{"photo.png"});
    EXPECT_EQ(Lib().GetItem(0), photo);

    // A document without "VLLibrary" leaves the items; an element of an unknown kind is skipped.
    ASSERT_TRUE(WriteFile(Path("project/library.xml"), "<VelmoraFile><Other/></VelmoraFile>"));
    // A document without a library element changes nothing.
    Lib().ReadXML(Path("project"));
    EXPECT_EQ(Lib().GetItem(0), photo);
    ASSERT_TRUE(WriteFile(Path("project/library.xml"),
                          "<VelmoraFile PropFormat=\"attr\"><vllibrary><TLibSound ID=\"{99999999-9999-9999-9999-"
                          "999999999999}\" Extention=\".wav\" NamePartial=\"s\"/></vllibrary></VelmoraFile>"));
    // A lower-case "vllibrary" is still read, and the list is replaced. The unknown TLibSound is
    // skipped without a message, leaving the list empty.
    EXPECT_EQ(Lib().ReadXML(Path("project")), QStringList());
    EXPECT_EQ(Lib().Count(), 0);

    // A file that is not XML raises and changes nothing.
    AddFromFile<TLibImage>(SourcePicture(QStringLiteral("again.png"), SolidImage(1, 1, 0xFF000000)));
    ASSERT_TRUE(WriteFile(Path("project/library.xml"), "<VelmoraFile><VLLibrary>"));
    // An unclosed document throws, and the item added before is kept.
    EXPECT_THROW(Lib().Load(Path("project")), EVLXMLError);
    EXPECT_EQ(FileNames(Lib()), QStringList{"again.png"});
}

TEST_F(Library, ReloadMakesFreshPrivateCopies)
{
    TLibImage* photo = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("photo.png"), SolidImage(2, 1, 0xFF000000)));
    TLibFlash* movie = AddFromFile<TLibFlash>(SourceFile(QStringLiteral("movie.swf"), "FWS"));
    ASSERT_TRUE(Lib().Save(Path("project"), true, false));
    // A leftover file in the private folder, which the reload must remove.
    ASSERT_TRUE(WriteFile(Persistent() + "images/stray.png", "left over"));

    // The project's copy of the picture changes while the movie's vanishes.
    SolidImage(5, 6, 0xFFFF0000).save(Path("project/images/") + photo->ID() + ".png");
    ASSERT_TRUE(QFile::remove(Path("project/flash/") + movie->ID() + ".swf"));

    const QStringList messages = Lib().ReloadFiles(Path("project"));
    EXPECT_EQ(messages, QStringList{"The file of the library item \"movie.swf\" is missing."});
    // The reload rebuilds the private folder, so the stray file and the copy of the missing movie
    // are gone. Only images/ is left.
    EXPECT_FALSE(QFileInfo::exists(Persistent() + "images/stray.png"));
    EXPECT_FALSE(QFileInfo::exists(Persistent() + "flash/" + movie->ID() + ".swf"));
    // The former copies are gone once the reload returns, not merely out of the way.
    EXPECT_EQ(QDir(Persistent()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"images"});
    EXPECT_EQ(QDir(Persistent() + "images").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{photo->ID() + ".png"});
    EXPECT_EQ(photo->OriginalWidth(), 5);
    EXPECT_EQ(photo->OriginalHeight(), 6);
    // The new preview's first pixel is the new red. The shown name is kept from before.
    EXPECT_EQ(photo->GetPreview()->GetScanLine(0)[0], 0xFFFF0000u);
    EXPECT_EQ(ReadAll(photo->FileName()), ReadAll(Path("project/images/") + photo->ID() + ".png"));
    EXPECT_EQ(photo->GetFileName(), QStringLiteral("photo.png"));
}

} // namespace

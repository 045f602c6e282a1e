// Tests of every road by which the user brings a file into the library.
//
// Every road by which the user brings a file into the library (the property editor's picture and
// movie rows, the library window's new item and item dialog, the image chooser), given files that
// are no picture or movie, and real pictures of every kind.

#include "CoreActions_Kinds.h"
#include "CoreComponentsMedia.h"
#include "CoreProjectLimits.h"
#include "LibraryFixture.h"
#include "c_VLCellEditors.h"
#include "c_VLPropertiesView.h"
#include "f_ActionImage.h"
#include "f_PropertyEditor.h"

#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// A file that must not enter the library, as the user may pick it.
struct TBadFile
{
    // Labels the case for SCOPED_TRACE; BadFiles appends ", " and the extension to it, so
    // "missing" becomes "missing, .jpg".
    QString what;
    // Handed to the scripted file chooser through m_OpenAnswers. It may name nothing at all, or a
    // link to nothing.
    QString path;
    // BadFiles never sets it. Only the size-limit test fills it in; the other cases are checked
    // through the file name and the common closing sentence.
    QString reason = {};  // when set, a part of the refusal's message
};

// A well-formed vector drawing. It is saved under every picture extension, and the tests expect it
// refused, so the name alone must not let a file in.
const QByteArray SvgDocument = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                               "height=\"30\"><rect width=\"40\" height=\"30\" fill=\"red\"/></svg>\n";

// Every item field that a road could change.
QString ItemState(const TLibItem& item)
{
    // The hex of the working file is cut to 64 characters, which is its first 32 bytes. A road
    // that rewrites the file in place under the same name still changes the state.
    QString state = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                        .arg(item.ID(), item.NamePartial(), item.Extention(), item.FileName(), item.URL())
                        .arg(item.LoadFromURL())
                        .arg(QString::fromLatin1(ReadTestFile(item.FileName()).toHex().left(64)));
    // Pictures add their original size and their preview width. A missing preview gives -1, so
    // losing the preview differs from a preview of width 0.
    if (const auto* picture = dynamic_cast<const TLibImage*>(&item))
        state += QStringLiteral("|%1x%2|%3")
                     .arg(picture->OriginalWidth())
                     .arg(picture->OriginalHeight())
                     .arg(picture->GetPreview() ? picture->GetPreview()->Width() : -1);
    return state;
}

// The fixture for the file roads. It builds the bad and good source files in the temporary folder
// and lets every road take its file from m_OpenAnswers.
class LibraryFileRoads : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        // The base fixture gives the scripted dialogs only to the library window. This call makes
        // the property editor's open buttons answer from m_OpenAnswers too.
        m_Program->Form_PE()->SetDialogs(m_Dialogs);
    }

    // Files of every kind that is no picture, under every picture extension in several cases.
    QList<TBadFile> BadPictures()
    {
        QList<TBadFile> files;
        // Mixed letter cases check that the extension match ignores case. Eight extensions times
        // five bad files each gives 40 cases.
        for (const char* ext : {".jpg", ".JPG", ".jpeg", ".Jpeg", ".png", ".PNG", ".gif", ".GiF"})
            files += BadFiles(QString::fromLatin1(ext), true);
        return files;
    }
    QList<TBadFile> BadMovies()
    {
        // Movies get no SVG case, so two extensions times four files gives 8 cases.
        QList<TBadFile> files = BadFiles(QStringLiteral(".swf"), false);
        files += BadFiles(QStringLiteral(".SWF"), false);
        return files;
    }

    QList<TBadFile> BadFiles(const QString& ext, bool picture)
    {
        // Every bad file of every extension shares one folder below the temporary directory.
        const QString folder = Path(QStringLiteral("bad"));
        QDir().mkpath(folder);
        const QString dangling = folder + QStringLiteral("/dangling") + ext;
        // BadPictures runs several times in one test, and QFile::link fails when the link name
        // already exists, so the previous link is removed first.
        QFile::remove(dangling);
        // The folder "nowhere" is never created, so the link points at nothing.
        EXPECT_TRUE(QFile::link(folder + QStringLiteral("/nowhere/picture") + ext, dangling));
        // The missing file is never written. The empty file and the text file are written below
        // "sources/" by SourceFile.
        QList<TBadFile> files = {
            {QStringLiteral("missing"), folder + QStringLiteral("/missing") + ext},
            {QStringLiteral("dangling link"), dangling},
            {QStringLiteral("0 bytes"), SourceFile(QStringLiteral("empty") + ext, {})},
            {QStringLiteral("text renamed"), SourceFile(QStringLiteral("notes") + ext, "Just some notes.\n")},
        };
        // The += appends a single TBadFile.
        if (picture)
            files += {QStringLiteral("SVG renamed"), SourceFile(QStringLiteral("drawing") + ext, SvgDocument)};
        // The extension is added after construction, so every trace label is unique, for example
        // "0 bytes, .Jpeg".
        for (TBadFile& file : files)
            file.what += QStringLiteral(", ") + ext;
        return files;
    }

    QString AddComponent(const TVEComponentClassInfo& kind, int x)
    {
        // The component is placed on page "0" at (x, 20), and its ID is returned for the property
        // reads in World.
        return Editor().AddComponentAt(QStringLiteral("0"), &kind, {x, 20}, false);
    }

    // Presses the open button of a library row of the property editor, as the user does.
    void PressOpen(const QString& tag)
    {
        TPropertiesView& view = *m_Program->Form_PE()->PropertiesView();
        TCustomPropertyItem* row = view.FindItemByTag(tag);
        // A fatal assertion here returns only from this helper. The calling test goes on and fails
        // later on the box count.
        ASSERT_NE(row, nullptr) << tag.toStdString();
        view.SetSelectedItem(row);
        // This opens the row's editor as a click on the row would. qobject_cast gives null when
        // the row's editor is not the library editor, and the assertion then catches it.
        auto* editor = qobject_cast<TVLLibraryEditor*>(view.OpenEditor(*row));
        ASSERT_NE(editor, nullptr) << tag.toStdString();
        // A real mouse click, so the editor's own click handling runs. The file it asks for is the
        // caller's m_OpenAnswers entry.
        QTest::mouseClick(editor->Button(1), Qt::LeftButton);
    }

    // What the roads must leave alone: the library item by item, the components' properties, the
    // undo history and the modified flag.
    QStringList World(const QStringList& components)
    {
        QStringList world;
        // Items are read by index, so reordering the library also counts as a change.
        for (int i = 0; i < GlobalLibrary().Count(); ++i)
            world << ItemState(*GlobalLibrary().GetItem(i));
        for (const QString& id : components)
            for (const char* tag : {"PicID", "PicOverID", "FlashID", "Width", "Height"})
                world << Editor().GetCompProperty(id, QString::fromLatin1(tag));
        // The undo and modified flags catch a road that records a change, even one that puts every
        // value back.
        world << QStringLiteral("undo %1, modified %2").arg(Editor().CanUndo()).arg(Editor().Modified());
        return world;
    }

    // Runs Road with each file; each must be refused with one message and leave the world as it was.
    void ExpectRefused(const QList<TBadFile>& files, const QStringList& components,
                       const std::function<void(const QString& path)>& road)
    {
        // Cleared first, so any road that marks the project modified shows up as a difference.
        Editor().SetModified(false);
        // Taken once for all files. A change left behind by one file also fails every later one.
        const QStringList before = World(components);
        for (const TBadFile& file : files) {
            SCOPED_TRACE(file.what.toStdString());
            // Boxes and announcements are cleared per file, so the counts below belong to this
            // file alone.
            m_Boxes->Clear();
            m_Heard.clear();
            road(file.path);
            // Exactly one box. A second message, such as a follow-up error, fails just as surely
            // as no message.
            EXPECT_EQ(Boxes().size(), 1) << Boxes().join(u'\n').toStdString();
            const QString box = Boxes().value(0);
            // Only the file name, not the folder, must appear; the case "missing, .jpg" expects
            // "missing.jpg" in the text.
            EXPECT_TRUE(box.contains(QFileInfo(file.path).fileName())) << box.toStdString();
            EXPECT_TRUE(box.contains(QStringLiteral("The library is unchanged."))) << box.toStdString();
            EXPECT_TRUE(box.contains(file.reason)) << box.toStdString();
            EXPECT_EQ(World(components), before);
            // Any firing of Disp_LibListUpdated counts as an announcement, even when World
            // compares equal.
            EXPECT_TRUE(m_Heard.isEmpty()) << "nothing is announced";
        }
    }

    // A file of Size bytes below "sources/" that starts with Head, the rest a hole: nothing of its
    // size is written to disk.
    QString SparseFile(const QString& name, const QByteArray& head, qint64 size)
    {
        // The head is written first so the file starts with real bytes. The resize then sets the
        // length without writing the rest.
        const QString path = SourceFile(name, head);
        QFile file(path);
        EXPECT_TRUE(file.resize(size));
        return path;
    }

    // A picture item whose file is a sparse file of Size bytes, moved into the library as an open
    // moves it (nothing is copied).
    TLibItem& AddSparsePicture(const QString& name, qint64 size)
    {
        auto item = std::make_unique<TLibImage>(&GlobalLibrary());
        item->SetNamePartial(name);
        item->SetExtention(QStringLiteral(".png"));
        // Loaded without a preview, since past its head the file holds no picture. Loading moves
        // the file in, so no copy of that size is made.
        EXPECT_TRUE(item->LoadFileWithoutPreview(SparseFile(name + QStringLiteral(".png"), "\x89PNG\r\n", size), true));
        // Add takes ownership. The returned reference stays valid while the library keeps the
        // item.
        return *GlobalLibrary().Add(std::move(item));
    }

    // Triggers a command of the library window's add menu and, in the item dialog it opens, loads
    // Path and presses OK; a dialog the refusal keeps open is cancelled.
    void AddThroughTheLibraryWindow(const char* command, const QString& path)
    {
        QAction* add = nullptr;
        // The match is on the visible menu text, as the user sees it. The last action with that
        // text wins.
        for (QAction* action : Library().AddItemButton()->menu()->actions())
            if (action->text() == QLatin1String(command))
                add = action;
        ASSERT_NE(add, nullptr);
        TModalDriver driver;
        // OnNext runs inside add->trigger() once the dialog's modal loop starts. The captured path
        // outlives it because trigger returns before this helper does.
        driver.OnNext([&](QWidget* modal) {
            auto* dialog = qobject_cast<TForm_LibItemProps*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Set inside the dialog, just before Load, so no earlier chooser can take the answer.
            m_OpenAnswers = {path};
            dialog->LoadButton()->click();
            // A name from the file's base, for example "huge" from "huge.png", so the name check
            // passes and only the file can cause a refusal.
            dialog->edtName()->setText(QFileInfo(path).completeBaseName());
            dialog->OKButton()->click();
            // A refusal leaves the dialog open. Cancelling ends its modal loop so that trigger()
            // returns.
            if (dialog->isVisible())
                dialog->CancelButton()->click();
        });
        add->trigger();
        // One handled modal: the command opened exactly one dialog.
        EXPECT_EQ(driver.Handled(), 1);
    }

    // Loads Path into Item through its item dialog and presses OK; true when the dialog took it.
    bool LoadThroughTheItemDialog(TLibItem& item, const QString& path)
    {
        TForm_LibItemProps dialog(&Library(), m_Dialogs);
        dialog.SetItem(&item);
        // Shown without a modal loop, so each click takes effect at once.
        dialog.show();
        m_OpenAnswers = {path};
        dialog.LoadButton()->click();
        dialog.OKButton()->click();
        // OK hides the dialog only when it accepts, so visibility after OK tells acceptance and
        // refusal apart.
        const bool taken = !dialog.isVisible();
        if (!taken)
            dialog.CancelButton()->click();
        return taken;
    }

    QString JpegFile(const QString& name, int width, int height)
    {
        // Written by Qt's JPG writer, so a ".jpeg" item holds real JPEG content, which PngFile
        // cannot give.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(qRgb(200, 30, 30));
        const QString path = Path(QStringLiteral("sources/") + name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }
};

} // namespace

TEST_F(LibraryFileRoads, ThePictureAndMovieRowsRefuseFilesThatAreNoPictureOrMovie)
{
    // The first image shows the library's picture and the second shows none. Both a filled and an
    // empty PicID must survive a refused file.
    AddItem(QStringLiteral("photo.png"));
    const QString first = AddComponent(TVEComponentImage::StaticClassInfo(), 20);
    const QString second = AddComponent(TVEComponentImage::StaticClassInfo(), 200);
    const QString movie = AddComponent(TVEComponentFlash::StaticClassInfo(), 400);
    Editor().SetCompProperty(first, QStringLiteral("PicID"), GlobalLibrary().GetItem(0)->ID(), false);
    const QStringList all{first, second, movie};

    // Both images are selected, so the row edits a multiple selection and must leave both
    // unchanged.
    Editor().SelectNone(true);
    Editor().SelectComponent(first, true);
    Editor().SelectComponent(second, true);
    ExpectRefused(BadPictures(), all, [&](const QString& path) {
        // One answer per press; the chooser consumes it with takeFirst.
        m_OpenAnswers = {path};
        PressOpen(QStringLiteral("PicID"));
    });

    Editor().SelectNone(true);
    // Only the movie is selected, so the row offered is FlashID.
    Editor().SelectComponent(movie, true);
    ExpectRefused(BadMovies(), all, [&](const QString& path) {
        m_OpenAnswers = {path};
        PressOpen(QStringLiteral("FlashID"));
    });
}

TEST_F(LibraryFileRoads, ANewLibraryItemRefusesFilesThatAreNoPictureOrMovie)
{
    AddItem(QStringLiteral("photo.png"));
    // The same steps as AddThroughTheLibraryWindow, but with a fixed name and an explicit check
    // that the refusal keeps the dialog open.
    const auto road = [&](const char* command, const QString& path) {
        QAction* add = nullptr;
        for (QAction* action : Library().AddItemButton()->menu()->actions())
            if (action->text() == QLatin1String(command))
                add = action;
        ASSERT_NE(add, nullptr);
        TModalDriver driver;
        driver.OnNext([&](QWidget* modal) {
            auto* dialog = qobject_cast<TForm_LibItemProps*>(modal);
            ASSERT_NE(dialog, nullptr);
            m_OpenAnswers = {path};
            dialog->LoadButton()->click();
            dialog->edtName()->setText(QStringLiteral("fresh"));
            dialog->OKButton()->click();
            EXPECT_TRUE(dialog->isVisible()) << "the refusal keeps the dialog open";
            dialog->CancelButton()->click();
        });
        add->trigger();
        EXPECT_EQ(driver.Handled(), 1);
    };
    ExpectRefused(BadPictures(), {}, [&](const QString& path) { road("Add Image item...", path); });
    ExpectRefused(BadMovies(), {}, [&](const QString& path) { road("Add Flash item...", path); });
    // The one file expected in the folder is the copy behind photo.png. A refused file that left
    // its copy behind would make two.
    EXPECT_EQ(QDir(GetTempFolder(true) + QStringLiteral("images")).entryList(QDir::Files).size(), 1)
        << "no private copy is left behind";
}

TEST_F(LibraryFileRoads, TheItemDialogKeepsAGoodPictureOrMovieWhenGivenABadFile)
{
    // Each kind of good item, the ".jpeg" one among them, under a component that shows it.
    TLibItem& photo = AddItem(QStringLiteral("photo.png"));
    // Built directly rather than through AddItem, which can only write PNG content.
    auto jpeg = std::make_unique<TLibImage>(&GlobalLibrary());
    jpeg->LoadFromFile(JpegFile(QStringLiteral("holiday.jpeg"), 24, 16), true);
    TLibItem& holiday = *GlobalLibrary().Add(std::move(jpeg));
    TLibItem& intro = AddItem(QStringLiteral("intro.swf"), true);
    const QString image = AddComponent(TVEComponentImage::StaticClassInfo(), 20);
    // The image component points at holiday, so World also reads its PicID, Width and Height after
    // each refusal.
    Editor().SetCompProperty(image, QStringLiteral("PicID"), holiday.ID(), false);

    const auto road = [&](TLibItem& item, const QString& path) {
        TForm_LibItemProps dialog(&Library(), m_Dialogs);
        dialog.SetItem(&item);
        dialog.show();
        m_OpenAnswers = {path};
        dialog.LoadButton()->click();
        dialog.OKButton()->click();
        // The refusal keeps the dialog open; Cancel is then pressed so the item stays as it was.
        EXPECT_TRUE(dialog.isVisible());
        dialog.CancelButton()->click();
    };
    // Each good item gets the bad files of its own kind, under every extension.
    ExpectRefused(BadPictures(), {image}, [&](const QString& path) { road(photo, path); });
    ExpectRefused(BadPictures(), {image}, [&](const QString& path) { road(holiday, path); });
    ExpectRefused(BadMovies(), {image}, [&](const QString& path) { road(intro, path); });
    // The preview survives every refusal. A load that dropped it before failing would leave null
    // here.
    ASSERT_NE(static_cast<TLibImage&>(holiday).GetPreview(), nullptr);
}

TEST_F(LibraryFileRoads, TheImageChooserRefusesFilesThatAreNoPicture)
{
    AddItem(QStringLiteral("photo.png"));
    TVLActionImage action(nullptr, QStringLiteral("Image1"));
    action.SetPicID(GlobalLibrary().GetItem(0)->ID());
    Tform_ActionImage chooser(&Main(), m_Dialogs);
    chooser.SetAction(&action);
    chooser.show();
    ExpectRefused(BadPictures(), {}, [&](const QString& path) {
        m_OpenAnswers = {path};
        chooser.AddFromFileButton()->click();
        // The chooser's list stays at 2 after each refused file, so nothing was added to it.
        EXPECT_EQ(chooser.ListImages()->count(), 2);
    });
    // The action still points at the photo after all the refusals.
    EXPECT_EQ(action.PicID(), GlobalLibrary().GetItem(0)->ID());
}

TEST_F(LibraryFileRoads, APictureOfEveryKindGivesTheImageItsSizeThroughThePictureRow)
{
    const QString image = AddComponent(TVEComponentImage::StaticClassInfo(), 20);
    Editor().SelectNone(true);
    Editor().SelectComponent(image, true);
    struct TCase
    {
        QString name;
        QByteArray format; // empty: a GIF
        int width;
        int height;
    };
    // Each case has a distinct size, so a width carried over from an earlier case fails.
    const TCase cases[] = {
        {QStringLiteral("a.jpeg"), "JPG", 31, 17},  {QStringLiteral("b.JPEG"), "JPG", 33, 19},
        {QStringLiteral("c.jpg"), "JPG", 35, 21},   {QStringLiteral("d.Png"), "PNG", 37, 23},
        {QStringLiteral("e.GIF"), {}, 2, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QString path = Path(QStringLiteral("sources/") + c.name);
        if (c.format.isEmpty()) {
            // No GIF writer at hand: a GIF of the test data.
            path = SourceFile(c.name, ReadTestFile(QStringLiteral(VELMORA_TEST_DATA "/library/transparent.gif")));
        } else {
            QImage picture(c.width, c.height, QImage::Format_RGB32);
            picture.fill(qRgb(10, 120, 200));
            QDir().mkpath(QFileInfo(path).path());
            // Fatal, because without the file the press below would test nothing.
            ASSERT_TRUE(picture.save(path, c.format.constData()));
        }
        m_OpenAnswers = {path};
        PressOpen(QStringLiteral("PicID"));
        EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'\n').toStdString();
        // Found by the given name, so the item keeps the file's name and letter case, for example
        // "b.JPEG".
        const auto* item = dynamic_cast<const TLibImage*>(GlobalLibrary().FindByFileName(c.name));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Editor().GetCompProperty(image, QStringLiteral("PicID")), item->ID());
        // The component takes the picture's own size, for example 31 by 17 for "a.jpeg".
        EXPECT_EQ(Editor().GetCompProperty(image, QStringLiteral("Width")), QString::number(c.width));
        EXPECT_EQ(Editor().GetCompProperty(image, QStringLiteral("Height")), QString::number(c.height));
        ASSERT_NE(item->GetPreview(), nullptr);
        // A preview is built at the picture's width.
        EXPECT_EQ(item->GetPreview()->Width(), c.width);
    }
}

TEST_F(LibraryFileRoads, EveryRoadRefusesAFileLargerThanAProjectHolds)
{
    TLibItem& photo = AddItem(QStringLiteral("photo.png"));
    TLibItem& intro = AddItem(QStringLiteral("intro.swf"), true);
    const QString image = AddComponent(TVEComponentImage::StaticClassInfo(), 20);
    const QString movie = AddComponent(TVEComponentFlash::StaticClassInfo(), 400);
    // One byte over the per-file limit, the smallest size that must be refused.
    const qint64 tooLarge = CoreProjectLimits::MaxFileBytes + 1;
    // The message is expected to follow the file name, hence the leading colon.
    const QString reason = QStringLiteral(": it is larger than 256 MiB, which no project takes back when it is opened.");
    // Whole signatures: nothing but the size is wrong with them.
    const QList<TBadFile> pictures = {{QStringLiteral("picture"), SparseFile(QStringLiteral("huge.png"), "\x89PNG\r\n\x1a\n", tooLarge), reason}};
    const QList<TBadFile> movies = {{QStringLiteral("movie"), SparseFile(QStringLiteral("huge.swf"), "FWS\x09", tooLarge), reason}};
    const QStringList all{image, movie};

    Editor().SelectNone(true);
    Editor().SelectComponent(image, true);
    // Each road runs against the same two sparse files; only the way the file arrives differs.
    ExpectRefused(pictures, all, [&](const QString& path) {
        m_OpenAnswers = {path};
        PressOpen(QStringLiteral("PicID"));
    });
    Editor().SelectNone(true);
    Editor().SelectComponent(movie, true);
    ExpectRefused(movies, all, [&](const QString& path) {
        m_OpenAnswers = {path};
        PressOpen(QStringLiteral("FlashID"));
    });
    ExpectRefused(pictures, all, [&](const QString& path) { AddThroughTheLibraryWindow("Add Image item...", path); });
    ExpectRefused(movies, all, [&](const QString& path) { AddThroughTheLibraryWindow("Add Flash item...", path); });
    // EXPECT_FALSE inside the road: the item dialog must not close on the huge file.
    ExpectRefused(pictures, all, [&](const QString& path) { EXPECT_FALSE(LoadThroughTheItemDialog(photo, path)); });
    ExpectRefused(movies, all, [&](const QString& path) { EXPECT_FALSE(LoadThroughTheItemDialog(intro, path)); });
    TVLActionImage action(nullptr, QStringLiteral("Image1"));
    Tform_ActionImage chooser(&Main(), m_Dialogs);
    chooser.SetAction(&action);
    chooser.show();
    // The image chooser takes pictures only, so only the picture case runs here.
    ExpectRefused(pictures, all, [&](const QString& path) {
        m_OpenAnswers = {path};
        chooser.AddFromFileButton()->click();
    });
    // The one file expected is the copy behind intro.swf.
    EXPECT_EQ(QDir(GetTempFolder(true) + QStringLiteral("flash")).entryList(QDir::Files).size(), 1)
        << "no private copy is left behind";
}

TEST_F(LibraryFileRoads, AnAdditionBringingTheLibraryBeyondWhatAProjectHoldsIsRefused)
{
    // The library's files fill what a project holds up to 100 bytes (sparse: nothing is written).
    TLibItem& first = AddSparsePicture(QStringLiteral("first"), CoreProjectLimits::MaxFileBytes);
    // The two sizes together reach MaxLibraryBytes - 100, leaving room for exactly 100 more bytes.
    AddSparsePicture(QStringLiteral("second"), CoreProjectLimits::MaxLibraryBytes - CoreProjectLimits::MaxFileBytes - 100);
    // The sparse items bypassed AddItem, so the library window is told about them here.
    Disp_LibListUpdated().Fire(nullptr);
    const QString reason = QStringLiteral(": the library's files would be larger than 512 MiB in all, which no project "
                                          "takes back when it is opened. The library is unchanged.");
    // leftJustified pads the head with spaces to 101 bytes, one more than the room left.
    const QString overflowing = SourceFile(QStringLiteral("overflowing.swf"), QByteArray("FWS\x09").leftJustified(101, ' '));
    // 100 bytes, exactly the room left.
    const QString fitting = SourceFile(QStringLiteral("fitting.swf"), QByteArray("FWS\x09").leftJustified(100, ' '));
    const QString small = PngFile(QStringLiteral("small.png"));
    const auto refused = [&](const char* what, const std::function<void()>& road) {
        SCOPED_TRACE(what);
        m_Boxes->Clear();
        const int count = GlobalLibrary().Count();
        road();
        ASSERT_EQ(Boxes().size(), 1) << Boxes().join(u'\n').toStdString();
        // endsWith the whole reason, so the closing "The library is unchanged." is checked too.
        EXPECT_TRUE(Boxes()[0].endsWith(reason)) << Boxes()[0].toStdString();
        EXPECT_EQ(GlobalLibrary().Count(), count);
    };

    // Refused before any component exists, so the window road is checked on its own.
    refused("new item", [&] { AddThroughTheLibraryWindow("Add Flash item...", overflowing); });
    const QString movie = AddComponent(TVEComponentFlash::StaticClassInfo(), 400);
    Editor().SelectNone(true);
    Editor().SelectComponent(movie, true);
    refused("movie row", [&] {
        m_OpenAnswers = {overflowing};
        PressOpen(QStringLiteral("FlashID"));
    });
    // The movie component's FlashID stays empty.
    EXPECT_EQ(Editor().GetCompProperty(movie, QStringLiteral("FlashID")), QString());
    // No movie item exists yet, so the flash folder must hold no files at all.
    EXPECT_EQ(QDir(GetTempFolder(true) + QStringLiteral("flash")).entryList(QDir::Files), QStringList())
        << "no private copy is left behind";

    // Up to the last byte is taken; then nothing more.
    m_Boxes->Clear();
    // Fitting fills the last 100 bytes, leaving none.
    AddThroughTheLibraryWindow("Add Flash item...", fitting);
    EXPECT_EQ(Boxes(), QStringList());
    // Three items: first, second and fitting.
    ASSERT_EQ(GlobalLibrary().Count(), 3);
    refused("image chooser", [&] {
        TVLActionImage action(nullptr, QStringLiteral("Image1"));
        Tform_ActionImage chooser(&Main(), m_Dialogs);
        chooser.SetAction(&action);
        chooser.show();
        // With no room left, even a small picture overflows.
        m_OpenAnswers = {small};
        chooser.AddFromFileButton()->click();
    });

    // A file replacing an item's own counts instead of it.
    m_Boxes->Clear();
    // First's own share of MaxFileBytes is dropped and the small file counts instead, so the total
    // falls well under the limit.
    EXPECT_TRUE(LoadThroughTheItemDialog(first, small));
    EXPECT_EQ(Boxes(), QStringList());
    // First's working file now has the small file's size.
    EXPECT_EQ(QFileInfo(first.FileName()).size(), QFileInfo(small).size());
}

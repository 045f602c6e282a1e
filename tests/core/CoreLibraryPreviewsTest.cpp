// Tests of the library's pictures and movies: previews, private copies, file checks, background loads.

#include "LibraryTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

// ---- previews ------------------------------------------------------------------------------

TEST_F(Library, PreviewsKeepTheRealAlpha)
{
    // A palette picture whose entries carry alpha (colour type 3 with a transparency chunk).
    QImage palette(3, 1, QImage::Format_Indexed8);
    // Palette entries 0, 1 and 2 have alpha 255, 128 and 0, giving one opaque, one
    // half-transparent and one fully transparent pixel.
    palette.setColorTable({qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 128), qRgba(0, 255, 0, 0)});
    // Pixel x uses palette index x, so the row shows each entry once.
    for (int x = 0; x < 3; ++x)
        palette.setPixel(x, 0, uint(x));
    const QString palettePng = SourcePicture(QStringLiteral("palette.png"), palette);
    // Byte 25 is the colour-type byte of the PNG header: 8 signature bytes, then length, chunk
    // type, width and height (4 bytes each), then the bit depth. The check makes sure the writer
    // really produced a palette PNG.
    ASSERT_EQ(ReadAll(palettePng).at(25), 3) << "not a palette PNG";

    QImage rgba(2, 1, QImage::Format_ARGB32);
    rgba.setPixel(0, 0, qRgba(10, 20, 30, 64));
    rgba.setPixel(1, 0, qRgba(40, 50, 60, 255));
    QImage opaque(2, 1, QImage::Format_RGB32);
    opaque.fill(qRgb(1, 2, 3));

    // This is one source picture with its expected size, whether its preview must blend, and the
    // expected pixels of row 0.
    struct Case
    {
        QString file;
        int width, height;
        bool blend;
        std::vector<TArgb> pixels; // row 0; 0 for "alpha 0, colour not checked"
    };
    // Expected pixels are ARGB. For example, qRgba(10, 20, 30, 64) becomes 0x400A141E, and palette
    // entry (0, 0, 255, 128) becomes 0x800000FF. Pictures without any alpha must give a preview
    // that does not blend. The JPEG case only checks size and blend.
    const Case cases[] = {
        {palettePng, 3, 1, true, {0xFFFF0000, 0x800000FF, 0}},
        {SourcePicture(QStringLiteral("rgba.png"), rgba), 2, 1, true, {0x400A141E, 0xFF28323C}},
        {SourcePicture(QStringLiteral("opaque.png"), opaque), 2, 1, false, {0xFF010203, 0xFF010203}},
        {SourcePicture(QStringLiteral("opaque.bmp"), opaque), 2, 1, false, {0xFF010203, 0xFF010203}},
        {QStringLiteral(VELMORA_TEST_DATA "/library/transparent.gif"), 2, 1, true, {0xFFFF0000, 0}},
        {SourcePicture(QStringLiteral("white.jpg"), SolidImage(8, 8, 0xFFFFFFFF)), 8, 8, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        TLibImage* image = AddFromFile<TLibImage>(c.file);
        const TVEBitmap* preview = image->GetPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(image->OriginalWidth(), c.width);
        EXPECT_EQ(image->OriginalHeight(), c.height);
        EXPECT_EQ(preview->Width(), c.width);
        EXPECT_EQ(preview->Height(), c.height);
        EXPECT_EQ(preview->Blend(), c.blend);
        for (size_t x = 0; x < c.pixels.size(); ++x) {
            SCOPED_TRACE(x);
            const TArgb pixel = preview->GetScanLine(0)[x];
            // A pixel with alpha 0 has no defined colour after premultiplication, so only its
            // alpha is checked.
            if (c.pixels[x] == 0) {
                EXPECT_EQ(ArgbAlpha(pixel), 0);
                continue;
            }
            EXPECT_EQ(ArgbAlpha(pixel), ArgbAlpha(c.pixels[x]));
            // Colours go through premultiplied painting: one step of rounding is allowed.
            EXPECT_NEAR(ArgbRed(pixel), ArgbRed(c.pixels[x]), 1);
            EXPECT_NEAR(ArgbGreen(pixel), ArgbGreen(c.pixels[x]), 1);
            EXPECT_NEAR(ArgbBlue(pixel), ArgbBlue(c.pixels[x]), 1);
        }
    }

    // ".jpeg" is a JPEG picture as ".jpg" is, in any case: its preview and its size.
    for (const QString& name : {QStringLiteral("photo.jpeg"), QStringLiteral("PHOTO.JPEG")}) {
        // The third argument names the encoding, so both spellings of the suffix hold real JPEG
        // data.
        TLibImage* jpeg = AddFromFile<TLibImage>(SourcePicture(name, SolidImage(4, 3, 0xFF808080), "JPG"));
        ASSERT_NE(jpeg->GetPreview(), nullptr);
        EXPECT_EQ(jpeg->GetPreview()->Width(), 4);
        EXPECT_EQ(jpeg->OriginalWidth(), 4);
        EXPECT_EQ(jpeg->OriginalHeight(), 3);
        // The private copy must exist under whatever suffix case the name has.
        EXPECT_TRUE(QFileInfo::exists(jpeg->FileName()));
    }
}

TEST_F(Library, AFailedPrivateCopyLeavesTheItemAsItWas)
{
    TLibImage* photo = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("photo.png"), SolidImage(6, 4, 0xFF0000FF)));
    TLibFlash* movie = AddFromFile<TLibFlash>(SourceFile(QStringLiteral("intro.swf"), "FWS movie"));
    const QString jpg = SourcePicture(QStringLiteral("other.jpg"), SolidImage(3, 3, 0xFFFF0000));
    const QString swf = SourceFile(QStringLiteral("Other.SWF"), "CWS movie");
    // The same check is run for a picture and for a movie.
    for (TLibItem* item : std::initializer_list<TLibItem*>{photo, movie}) {
        SCOPED_TRACE(item->GetFileName().toStdString());
        const QString copy = item->FileName();
        const QByteArray content = ReadAll(copy);
        // A folder in the place of the new copy (the extension changes, so does its name).
        const QString newExtention = item == photo ? QStringLiteral(".jpg") : QStringLiteral(".SWF");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path() + u'/' + item->ID() + newExtention));
        const QString name = item->GetFileName();
        // Taking the new file fails with a file error, and name, copy path and content must be
        // exactly as before.
        EXPECT_THROW(item->LoadFromFile(item == photo ? jpg : swf, true), EVLFileError);
        EXPECT_EQ(item->GetFileName(), name);
        EXPECT_EQ(item->FileName(), copy);
        EXPECT_EQ(ReadAll(copy), content);
    }
    // The picture's size and preview are also left from the old file.
    EXPECT_EQ(photo->OriginalWidth(), 6);
    ASSERT_NE(photo->GetPreview(), nullptr);
    EXPECT_EQ(photo->GetPreview()->Width(), 6);
}

TEST_F(Library, CheckFileTakesPicturesByTheirContentAndMoviesByTheirSignature)
{
    // Each case gives a name and content, which kind of item checks it, and whether the check must
    // accept it.
    struct TCase
    {
        const char* what;
        bool picture;
        QString name;
        QByteArray content;
        bool taken;
    };
    // A valid PNG is written in memory, so the cases can give it misleading names or cut it short.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        SolidImage(2, 2, 0xFF00FF00).save(&buffer, "PNG");
    }
    // Pictures are judged by decoding, whatever the extension. Movies are judged by an upper-case
    // "FWS", "CWS" or "ZWS" signature, so lower case, PNG bytes and a two-byte file are refused.
    const TCase cases[] = {
        {"a PNG named .gif", true, QStringLiteral("a.gif"), png, true},
        {"a PNG named .JPEG", true, QStringLiteral("b.JPEG"), png, true},
        {"a PNG cut short", true, QStringLiteral("c.png"), png.left(png.size() / 2), false},
        {"a movie", false, QStringLiteral("d.swf"), "FWS\x0a...", true},
        {"a zlib movie", false, QStringLiteral("e.swf"), "CWS\x0a...", true},
        {"an LZMA movie", false, QStringLiteral("f.swf"), "ZWS\x0d...", true},
        {"lower-case signature", false, QStringLiteral("g.swf"), "fws\x0a...", false},
        {"a picture named .swf", false, QStringLiteral("h.swf"), png, false},
        {"two bytes", false, QStringLiteral("i.swf"), "FW", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = SourceFile(c.name, c.content);
        // The items are never added to the library, so CheckFile alone is under test.
        std::unique_ptr<TLibItem> item;
        if (c.picture)
            item = std::make_unique<TLibImage>(&Lib());
        else
            item = std::make_unique<TLibFlash>(&Lib());
        if (c.taken) {
            EXPECT_NO_THROW(item->CheckFile(path));
            continue;
        }
        try {
            item->CheckFile(path);
            ADD_FAILURE() << "taken";
        } catch (const EVLLibraryError& e) {
            // The error quotes the file name and states that nothing changed.
            EXPECT_NE(std::string(e.what()).find('"' + c.name.toStdString() + '"'), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("The library is unchanged."), std::string::npos) << e.what();
        }
    }
    // No check adds an item or makes a private copy.
    EXPECT_EQ(Lib().Count(), 0);
    EXPECT_FALSE(QFileInfo::exists(Persistent() + "images"));
}

TEST_F(Library, UndecodablePictureKeepsItsItemWithoutPreview)
{
    // The PNG signature is followed by bytes that cannot be decoded.
    const QString bad = SourceFile(QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\n not really a picture"));
    const QString good = SourcePicture(QStringLiteral("good.png"), SolidImage(2, 2, 0xFF00FF00));

    auto item = std::make_unique<TLibImage>(&Lib());
    try {
        // The load throws, yet the item keeps the name and the private copy, with no preview and a
        // width of 0.
        item->LoadFromFile(bad, true);
        FAIL() << "no error for an undecodable picture";
    } catch (const EVLLibraryError& e) {
        EXPECT_NE(std::string(e.what()).find("\"broken.png\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(item->GetFileName(), QStringLiteral("broken.png"));
    EXPECT_EQ(ReadAll(item->FileName()), ReadAll(bad));
    EXPECT_EQ(item->GetPreview(), nullptr);
    // The broken item is added anyway to check that it survives a save and a load.
    Lib().Add(std::move(item));
    AddFromFile<TLibImage>(good);

    // A project holding it still opens: every item is there, the user is told about the one picture.
    ASSERT_TRUE(Lib().Save(Path("project"), true, false));
    Lib().Clear();
    const QStringList messages = Lib().Load(Path("project"));
    // The one message names the broken file. The good picture loads silently.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("\"broken.png\""))) << messages[0].toStdString();
    ASSERT_EQ(FileNames(Lib()), (QStringList{"broken.png", "good.png"}));
    auto* brokenBack = static_cast<TLibImage*>(Lib().GetItem(0));
    auto* fineBack = static_cast<TLibImage*>(Lib().GetItem(1));
    EXPECT_EQ(brokenBack->GetPreview(), nullptr);
    EXPECT_EQ(brokenBack->OriginalWidth(), 0);
    // The broken picture still has its private copy, which is why the export below can copy it.
    EXPECT_FALSE(brokenBack->FileName().isEmpty());
    ASSERT_NE(fineBack->GetPreview(), nullptr);
    EXPECT_EQ(fineBack->OriginalWidth(), 2);

    // It is still exported with the page.
    EXPECT_TRUE(Lib().Save(Path("export"), false, true));
    EXPECT_EQ(ReadAll(Path("export/images/broken.png")), ReadAll(bad));
}

TEST_F(Library, ReloadDecodesSideBySideButReportsInListOrder)
{
    // Previews are decoded in parallel: the messages must still follow the list, mixed with the others.
    const QByteArray broken("\x89PNG\r\n\x1a\n not really a picture");
    std::vector<TLibImage*> pictures;
    // Items 0, 3 and 6 are undecodable. The others get a width equal to their index, so each
    // preview can be told apart.
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("p%1.png").arg(i);
        const QString path = i % 3 == 0 ? SourceFile(name, broken) : SourcePicture(name, SolidImage(i, 1, 0xFF0000FF));
        auto item = std::make_unique<TLibImage>(&Lib());
        try {
            item->LoadFromFile(path, true);
        } catch (const EVLLibraryError&) {
        }
        // The failed load is ignored, so broken items are added with their copy but no preview.
        pictures.push_back(static_cast<TLibImage*>(Lib().Add(std::move(item))));
        // The movie goes in after p4, at list index 5. Its file is removed below to put a third
        // kind of message between the pictures.
        if (i == 4)
            AddFromFile<TLibFlash>(SourceFile(QStringLiteral("movie.swf"), "FWS"));
    }
    ASSERT_TRUE(Lib().Save(Path("project"), true, false));
    ASSERT_TRUE(QFile::remove(Path("project/flash/") + Lib().GetItem(5)->ID() + ".swf"));

    const QStringList messages = Lib().ReloadFiles(Path("project"));
    // There are three undecodable pictures and one missing movie. Messages come in list order: p0,
    // p3, the movie, p6.
    ASSERT_EQ(messages.size(), 4) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages[0].contains("\"p0.png\"")) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains("\"p3.png\"")) << messages[1].toStdString();
    EXPECT_EQ(messages[2], "The file of the library item \"movie.swf\" is missing.");
    EXPECT_TRUE(messages[3].contains("\"p6.png\"")) << messages[3].toStdString();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Only the undecodable pictures lack a preview and have a width of 0. The rest have width
        // i.
        EXPECT_EQ(pictures[i]->GetPreview() == nullptr, i % 3 == 0);
        EXPECT_EQ(pictures[i]->OriginalWidth(), i % 3 == 0 ? 0 : i);
    }
    // The copies are complete files under their own names, without a part file left behind.
    EXPECT_TRUE(QDir(Persistent() + "images").entryList({"*.part"}, QDir::Files).isEmpty());
}

TEST_F(Library, AStartedLoadTakesTheFilesAndAnswersAPictureBeforeItFinishes)
{
    // The open road moves the files out of its scratch folder and builds the page while the previews
    // decode: a picture asked for meanwhile must already be the one a full load gives, and the
    // finished load must report what a full load reports, in the same order.
    const QByteArray broken("\x89PNG\r\n\x1a\n not really a picture");
    // Varying pixels make the compressed data long enough that half of it keeps a whole header but
    // cuts into the pixels.
    QImage truncatedSource(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            truncatedSource.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 0xFF));
    QByteArray truncated;
    {
        QBuffer buffer(&truncated);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(truncatedSource.save(&buffer, "PNG"));
    }
    truncated.truncate(truncated.size() / 2); // the header is whole, the pixel data cut short
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("p%1.png").arg(i);
        // Item 1 is undecodable and item 4 is truncated. The others are solid pictures of width
        // i+1, each in its own colour.
        const QString path = i == 1 ? SourceFile(name, broken)
                             : i == 4 ? SourceFile(name, truncated)
                                      : SourcePicture(name, SolidImage(i + 1, 2, 0xFF000000u | (0x102030u * i)));
        auto item = std::make_unique<TLibImage>(&Lib());
        try {
            item->LoadFromFile(path, true);
        } catch (const EVLLibraryError&) {
        }
        Lib().Add(std::move(item));
    }
    // The same library is saved twice: "full" for a plain load as reference, and "taken" for the
    // started load, which moves its files.
    ASSERT_TRUE(Lib().Save(Path("full"), true, false));
    ASSERT_TRUE(Lib().Save(Path("taken"), true, false));
    // This plain load sets the reference: two messages, for p1 and p4, in list order.
    const QStringList expectedMessages = Lib().Load(Path("full"));
    ASSERT_EQ(expectedMessages.size(), 2) << expectedMessages.join(u'\n').toStdString();
    EXPECT_TRUE(expectedMessages[0].contains("\"p1.png\"")) << expectedMessages[0].toStdString();
    EXPECT_TRUE(expectedMessages[1].contains("\"p4.png\"")) << expectedMessages[1].toStdString();
    struct TShown
    {
        int Width, Height;
        QByteArray Pixels;
        QByteArray File;
    };
    // This captures what a picture shows: its size, its preview pixels at 4 bytes per pixel row by
    // row, and its copy's bytes. No preview gives empty pixels.
    auto shown = [](const TLibImage& image) {
        const TVEBitmap* preview = image.GetPreview();
        QByteArray pixels;
        for (int y = 0; preview && y < preview->Height(); ++y)
            pixels.append(reinterpret_cast<const char*>(preview->GetScanLine(y)), preview->Width() * 4);
        return TShown{image.OriginalWidth(), image.OriginalHeight(), pixels, ReadAll(image.FileName())};
    };
    std::vector<TShown> expected;
    for (int i = 0; i < Lib().Count(); ++i)
        expected.push_back(shown(*static_cast<TLibImage*>(Lib().GetItem(i))));

    Lib().Clear();
    // Items must be in the list as soon as StartLoad returns, before the decoding is finished.
    Lib().StartLoad(Path("taken"), true);
    ASSERT_EQ(Lib().Count(), 6);
    for (int i = 0; i < Lib().Count(); ++i) {
        SCOPED_TRACE(i);
        // Asking for a picture during the load must give exactly what the plain load gave.
        const TShown now = shown(*static_cast<TLibImage*>(Lib().GetItem(i)));
        EXPECT_EQ(now.Width, expected[size_t(i)].Width);
        EXPECT_EQ(now.Height, expected[size_t(i)].Height);
        EXPECT_EQ(now.Pixels, expected[size_t(i)].Pixels);
        EXPECT_EQ(now.File, expected[size_t(i)].File);
        // The truncated picture, like the broken one, ends up with no preview at all.
        EXPECT_EQ(now.Pixels.isEmpty(), i == 1 || i == 4);
    }
    // The finished load reports what the plain load reported, in the same order.
    EXPECT_EQ(Lib().FinishLoad(), expectedMessages);
    EXPECT_EQ(Lib().FinishLoad(), QStringList{}) << "a finished load leaves nothing pending";
    // Because of StartLoad's second argument, the files are moved out of "taken". The plain load
    // left "full" as it was.
    EXPECT_TRUE(QDir(Path("taken/images")).entryList(QDir::Files).isEmpty()) << "the files were moved";
    EXPECT_EQ(QDir(Path("full/images")).entryList(QDir::Files).size(), 6) << "a plain load only copies";

    // Items freed while their previews decode take their decoding with them.
    ASSERT_TRUE(Lib().Save(Path("again"), true, false));
    Lib().StartLoad(Path("again"), true);
    // Items removed or cleared while their previews decode must not leave results behind for
    // FinishLoad.
    Lib().Remove(Lib().GetItem(0));
    Lib().Clear();
    EXPECT_EQ(Lib().FinishLoad(), QStringList{});
}

} // namespace

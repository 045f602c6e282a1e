// Tests of the main window's rich-text services: placed Texts, undo, New, code viewer, open and save.

#include "CoreComponentsText.h"
#include "CoreRichTextServices.h"
#include "ProjectFixture.h"
#include "RichTextFixtures.h"
#include "RichTextStream.h"
#include "f_ViewExported.h"
#include "u_ZipArchive.h"

#include <Qsci/qsciscintilla.h>

#include <random>

namespace
{
// Decodes the Text's stream and joins the text of every run in its first block, skipping pictures
// and other items; it gives an empty string when the stream cannot be read or holds no blocks.
// std::get throws std::bad_variant_access if that first block is not a paragraph.
QString TextOf(TVEComponentText& text)
{
    const auto stream = ReadRichTextStream(text.RVStream().data());
    if (!stream || stream->Document.IsEmpty())
        return {};
    QString result;
    for (const TRTItem& item : std::get<TRTParagraph>(stream->Document.Blocks[0]).Items)
        if (const auto* run = std::get_if<TRTRun>(&item))
            result += run->Text;
    return result;
}

class RichTextShell : public ProjectFixture
{
protected:
    // The name must exist, because the found pointer is dereferenced. The cast to a reference
    // throws std::bad_cast if the component found is not a Text.
    TVEComponentText& Placed(const QString& name)
    {
        return dynamic_cast<TVEComponentText&>(*Editor().Container()->FindByName(name));
    }
    // Reads the page entry from a saved project archive, so that two saves can be compared byte
    // for byte.
    QByteArray PageXML(const QString& archive)
    {
        TZipReader reader(archive);
        return reader.ReadEntry(QStringLiteral("WebPage.xml"));
    }
};
} // namespace

// A Text dropped from the palette is named Text1 and shows that name in Arial 10, its first text
// style. Its content is then changed, it is deleted and the deletion is undone: the undo must
// bring back the changed stream, not a fresh one made from the name.
TEST_F(RichTextShell, APlacedTextShowsItsNameAndUndoOfItsDeletionGivesItsOwnTextBack)
{
    StartProject();
    DropFromPalette(QPoint(40, 40), QStringLiteral("Text"));
    TVEComponentText& placed = Placed(QStringLiteral("Text1"));
    EXPECT_EQ(TextOf(placed), QStringLiteral("Text1"));
    const auto stream = ReadRichTextStream(placed.RVStream().data());
    EXPECT_EQ(stream->Styles.TextStyles.at(0).FontName, QStringLiteral("Arial"));
    EXPECT_EQ(stream->Styles.TextStyles.at(0).Size, 10);

    // Gives the Text content that differs from its name, so that the restored stream can be told
    // apart from a newly made one.
    m_Main->RichTextServices().TextToRichText(static_cast<TVEComponent*>(&placed), QStringLiteral("Changed"),
                                              QString(), QStringLiteral("Arial"), 10, 0, true, false);
    const QByteArray changed = placed.RVStream().data();
    // Only this component is selected, so EditDelete removes it alone.
    Editor().SelectNone(false);
    Editor().SelectComponent(placed.ID(), false);
    Trigger("EditDelete");
    EXPECT_EQ(Editor().Container()->FindByName(QStringLiteral("Text1")), nullptr);
    Trigger("EditUndo");
    TVEComponentText& restored = Placed(QStringLiteral("Text1"));
    EXPECT_EQ(restored.RVStream().data(), changed) << "not replaced by its name";
    EXPECT_EQ(TextOf(restored), QStringLiteral("Changed"));
}

// Giving a Text a second font setting adds a second text style to the shared style sheet; New must
// bring the sheet back to one text style and one paragraph style.
TEST_F(RichTextShell, NewResetsTheSharedStyles)
{
    StartProject();
    auto& text = AddComponent<TVEComponentText>(QStringLiteral("Text1"), 10, 10);
    m_Main->RichTextServices().TextToRichText(static_cast<TVEComponent*>(&text), QStringLiteral("big"),
                                              QStringLiteral("right"), QStringLiteral("Arial"), 30, 0, false, true);
    EXPECT_EQ(m_Main->RichTextServices().Styles().TextStyles.size(), 2u);
    // Queues No as the answer to the message box New shows; the count check below requires exactly
    // one box.
    BoxRecorder().Answer({QMessageBox::No});
    Trigger("FileNew");
    EXPECT_EQ(Boxes().size(), 1);
    EXPECT_EQ(m_Main->RichTextServices().Styles().TextStyles.size(), 1u);
    EXPECT_EQ(m_Main->RichTextServices().Styles().ParaStyles.size(), 1u);
}

// The stream is set directly with a run and a 4×3 picture. The viewer must render both into its
// HTML tab, and no images folder may appear in the project folder or the program folder.
TEST_F(RichTextShell, TheCodeViewerShowsTheCurrentTextAndWritesNoFile)
{
    StartProject();
    auto& text = AddComponent<TVEComponentText>(QStringLiteral("Text1"), 10, 10);
    TRTStyleSheet styles = TRTStyleSheet::Initial();
    TRTDocument doc;
    doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QStringLiteral("Now shown"), {}},
                                             TRTPicture{PlainPng(qRgb(255, 0, 0), 4, 3), 4, 3, {}, false}}});
    // SetRVText takes the stream bytes as Base64, as RVStream later gives them back.
    text.SetRVText(QString::fromLatin1(WriteRichTextStream(doc, &styles).toBase64()));
    TForm_ViewExported viewer;
    viewer.ShowComponent(&text, &Editor());
    const QString html = viewer.HighHTML()->text();
    EXPECT_TRUE(html.contains(QStringLiteral("<span class=\"rvts0\">Now shown</span>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<img width=\"4\" height=\"3\" border=\"0\">"))) << html.toStdString();
    EXPECT_TRUE(QDir(m_Dir.path()).entryList({QStringLiteral("images")}, QDir::Dirs).isEmpty());
    EXPECT_TRUE(QDir(BinFolder()).entryList({QStringLiteral("images")}, QDir::Dirs).isEmpty());
}

// Text1 keeps its plain content and Text2 gets the fixture document and a border. A text action is
// bound to Text1's OnClick. Saving, opening and saving again must show no box and must give
// identical page XML in both archives.
TEST_F(RichTextShell, TextsAndTextActionsSaveOpenAndSaveToTheSameWebPage)
{
    StartProject();
    auto& plain = AddComponent<TVEComponentText>(QStringLiteral("Text1"), 10, 10);
    auto& rich = AddComponent<TVEComponentText>(QStringLiteral("Text2"), 10, 60);
    rich.SetBorderStyle(QStringLiteral("solid"));
    const TRTStyleSheet styles = FixtureStyles();
    rich.SetRVText(QString::fromLatin1(
        WriteRichTextStream(FixtureDocument(QStringLiteral(VELMORA_TEST_DATA)), &styles).toBase64()));
    auto* fill = ThePage().ActionLibrary().AddAction<TVLActionText>(rich.Name());
    m_Main->RichTextServices().TextToRichText(static_cast<TVLAction*>(fill), QStringLiteral("Clicked"),
                                              QStringLiteral("center"), QStringLiteral("Arial"), 12, 0xFF, true, false);
    Bind(plain, "OnClick", *fill);
    const QString first = Path(QStringLiteral("first.vlp"));
    SaveAs(first);
    Open(first);
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'\n').toStdString();
    EXPECT_EQ(TextOf(Placed(QStringLiteral("Text1"))), QStringLiteral("Text1"));
    const QString second = Path(QStringLiteral("second.vlp"));
    SaveAs(second);
    const QByteArray xml = PageXML(first);
    EXPECT_TRUE(xml.contains("TVEComponentText"));
    EXPECT_TRUE(xml.contains("TVLActionText"));
    EXPECT_EQ(PageXML(second), xml);
}

// An RTF stream that the rich-text reader cannot read must bring exactly one box on open, naming
// Text1 and not the readable Text2. Its bytes must stay unchanged and be written back as the same
// Base64.
TEST_F(RichTextShell, AnUnreadableTextSurvivesOpenAndSaveByteForByteWithItsNote)
{
    StartProject();
    auto& text = AddComponent<TVEComponentText>(QStringLiteral("Text1"), 10, 10);
    const QByteArray foreign("{\\rtf1\\ansi Another program's text}");
    text.SetRVText(QString::fromLatin1(foreign.toBase64()));
    AddComponent<TVEComponentText>(QStringLiteral("Text2"), 10, 60);
    const QString first = Path(QStringLiteral("first.vlp"));
    SaveAs(first);
    Open(first);
    ASSERT_EQ(Boxes().size(), 1) << Boxes().join(u'\n').toStdString();
    EXPECT_TRUE(Boxes()[0].contains(QStringLiteral("Text1")));
    EXPECT_FALSE(Boxes()[0].contains(QStringLiteral("Text2")));
    EXPECT_EQ(Placed(QStringLiteral("Text1")).RVStream().data(), foreign);
    const QString second = Path(QStringLiteral("second.vlp"));
    SaveAs(second);
    EXPECT_TRUE(PageXML(second).contains(foreign.toBase64()));
    EXPECT_EQ(PageXML(second), PageXML(first));
}

TEST_F(RichTextShell, ATextOfTheLargestSizeSurvivesSaveOpenCopyAndPaste)
{
    // Photographs are not compressible: the pictures are padded with random bytes, as a project
    // holding them would be.
    StartProject();
    auto& text = AddComponent<TVEComponentText>(QStringLiteral("Text1"), 10, 10);
    const TRTStyleSheet styles = TRTStyleSheet::Initial();
    TRTDocument doc;
    doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QStringLiteral("photos"), {}}}});
    auto& items = std::get<TRTParagraph>(doc.Blocks[0]).Items;
    const QByteArray png = PlainPng(qRgb(0, 128, 0), 4, 3);
    for (int i = 0; i < 4; ++i)
        items.emplace_back(TRTPicture{png, 4, 3, {}, false});
    // room is what is left below the stream limit once the four plain pictures are in. It is
    // shared among the pictures and the first takes the remainder: for room 1003, the first gets
    // 250 + 3 extra bytes and the others 250 each.
    const qsizetype room = RTMaxStreamBytes - CheckRichTextStream(doc, &styles).Bytes;
    // The fixed seed makes the padding the same on every run.
    std::mt19937 random(7);
    for (int i = 0; i < 4; ++i) {
        // Item 0 is the run, so the pictures are items 1 to 4.
        QByteArray& bytes = std::get<TRTPicture>(items[size_t(i + 1)]).Bytes;
        bytes.resize(png.size() + room / 4 + (i == 0 ? room % 4 : 0));
        // Only the bytes after the PNG are randomised, so each picture still starts with a
        // readable image.
        for (qsizetype b = png.size(); b < bytes.size(); ++b)
            bytes[b] = char(random());
    }
    const QByteArray largest = WriteRichTextStream(doc, &styles);
    // Stops here if the padding did not give exactly the limit, since the rest would then test a
    // smaller stream.
    ASSERT_EQ(largest.size(), RTMaxStreamBytes);
    text.SetRVText(QString::fromLatin1(largest.toBase64()));
    ASSERT_EQ(text.RVStream().data(), largest);

    const QString file = Path(QStringLiteral("largest.vlp"));
    SaveAs(file);
    Open(file);
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'\n').toStdString();
    EXPECT_EQ(Placed(QStringLiteral("Text1")).RVStream().data(), largest);

    // Copy and paste of the selected Text must give a second Text, named Text2, with the same
    // maximal bytes and no box.
    Editor().SelectNone(false);
    Editor().SelectComponent(Placed(QStringLiteral("Text1")).ID(), false);
    Trigger("EditCopy");
    Trigger("EditPaste");
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'\n').toStdString();
    auto* pasted = dynamic_cast<TVEComponentText*>(Editor().Container()->FindByName(QStringLiteral("Text2")));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->RVStream().data(), largest);
}

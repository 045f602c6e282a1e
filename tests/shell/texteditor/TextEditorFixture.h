/*
 * Sets up a test fixture that opens a TfrmTextEditor on an in-memory QBuffer and records every
 * message the window reports. Test documents are written to bytes with WriteRichTextStream against
 * a fixed style sheet, then loaded through LoadBytes. Saved reads the editor's current text back
 * with ReadRichTextStream so tests can check what would be stored. Other helpers read picture
 * files from the test data folder, make one-colour PNGs, and list the pictures a QTextDocument
 * shows together with their resource images. SetUp must run before any other member, since each
 * one reaches the window through m_Window.
 */
#pragma once

// A text editor window on a caller's stream, with texts of plain and bold runs, a GIF and a PNG.

#include "RichTextBridge.h"
#include "RichTextStream.h"
#include "c_RichTextEdit.h"
#include "f_TextEditor.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QUrl>

#include <gtest/gtest.h>

inline QByteArray TextEditorDataFile(const char* name)
{
    QFile file(QStringLiteral(VELMORA_TEST_DATA "/richtext/") + QString::fromLatin1(name));
    // A file that cannot be opened gives an empty array, so a missing data file yields a picture
    // with no bytes instead of a failure here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline TRTPicture TextEditorPicture(const char* name, int width, int height)
{
    return TRTPicture{TextEditorDataFile(name), width, height, {}, false};
}

// The PNG file of a picture of one colour.
inline QByteArray TextEditorPng(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A picture of a text as the editor shows it: its resource, bytes, shown size and the image shown.
struct TShownPicture
{
    QString Name;
    QByteArray Bytes;
    QSize Shown;
    QImage Image;
};

// Every picture of a QTextDocument, table cells included, in the order of the text.
inline std::vector<TShownPicture> ShownPictures(const QTextDocument& document)
{
    std::vector<TShownPicture> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QTextImageFormat image = format.toImageFormat();
            // Adjacent images with the same format merge into one fragment, one character per
            // image, so a fragment of length 2 adds two entries.
            for (int i = 0; i < it.fragment().length(); ++i)
                pictures.push_back({image.name(), image.property(RTPropPictureBytes).toByteArray(),
                                    QSize(qRound(image.width()), qRound(image.height())),
                                    document.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>()});
        }
    return pictures;
}

class TextEditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Window = std::make_unique<TfrmTextEditor>();
        // Collected so tests can require that a refused step produced exactly one message, or none
        // for an accepted one.
        m_Window->OnMessage = [this](const QString& text) { m_Messages << text; };
    }

    TfrmTextEditor& Window() { return *m_Window; }
    TRichTextEdit& Editor() { return m_Window->Editor(); }

    // Sheet: style 0 plain, 1 bold; paragraph styles 0 Default, 1 indented 250, 2 centred, 3 indented 10.
    static TRTStyleSheet Sheet()
    {
        TRTStyleSheet sheet = TRTStyleSheet::Initial();
        TRTTextStyle bold;
        bold.Bold = true;
        bold.Standard = false;
        sheet.TextStyles.push_back(bold);
        TRTParaStyle indented;
        indented.LeftIndent = 250;
        TRTParaStyle centred;
        centred.Alignment = TRTAlignment::Center;
        TRTParaStyle small;
        small.LeftIndent = 10;
        // Pushed in this order so the indices 1, 2 and 3 after Default match the comment above.
        for (TRTParaStyle* style : {&indented, &centred, &small}) {
            style->Standard = false;
            sheet.ParaStyles.push_back(*style);
        }
        return sheet;
    }

    // "plain " bold "bold", a GIF and a PNG (positions 0-5, 6-9, 10, 11), then "second" from 13.
    static TRTDocument MixedDocument(int firstPara = 0)
    {
        TRTDocument doc;
        // firstPara sets only the first paragraph's style; the second always uses style 0. The 7×5
        // and 4×3 are the pictures' shown sizes.
        doc.Blocks.emplace_back(TRTParagraph{firstPara, {TRTRun{0, QStringLiteral("plain "), {}},
                                                         TRTRun{1, QStringLiteral("bold"), {}},
                                                         TextEditorPicture("green.gif", 7, 5),
                                                         TextEditorPicture("red.png", 4, 3)}});
        doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QStringLiteral("second"), {}}}});
        return doc;
    }

    void Load(const TRTDocument& doc, const TRTStyleSheet& sheet = Sheet(), bool marginEditable = true, int margin = 5)
    {
        LoadBytes(WriteRichTextStream(doc, &sheet), marginEditable, margin);
    }

    void LoadBytes(const QByteArray& bytes, bool marginEditable = true, int margin = 5)
    {
        // QBuffer::setData does nothing while the buffer is open, so it is closed first to let
        // each load replace the bytes.
        m_Stream.close();
        m_Stream.setData(bytes);
        // Reopened read-write at position 0, so the window reads the new bytes from their start.
        m_Stream.open(QIODevice::ReadWrite);
        m_Window->LoadRichText(&m_Stream, marginEditable, margin);
    }

    void Select(int anchor, int position)
    {
        QTextCursor cursor(Editor().document());
        cursor.setPosition(anchor);
        // With equal anchor and position this only places the caret, as in Select(11, 11).
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        Editor().setTextCursor(cursor);
    }

    TRTStream Saved() const
    {
        const auto stream = ReadRichTextStream(m_Window->Editor().SaveStream());
        // EXPECT rather than ASSERT, so an unreadable save is reported and an empty stream is
        // returned for the test to go on with.
        EXPECT_TRUE(stream.has_value());
        return stream.value_or(TRTStream{});
    }

    static const TRTParagraph& Para(const TRTStream& stream, int index)
    {
        // at throws for an index past the blocks, and std::get throws if that block is a table
        // rather than a paragraph.
        return std::get<TRTParagraph>(stream.Document.Blocks.at(size_t(index)));
    }

    // Pictures of the first paragraph: their bytes and sizes.
    static std::vector<TRTPicture> Pictures(const TRTStream& stream)
    {
        std::vector<TRTPicture> pictures;
        // Copies each picture ForEachPicture reports for the document, in the order it reports
        // them.
        ForEachPicture(stream.Document, [&](const TRTPicture& p) { pictures.push_back(p); });
        return pictures;
    }

    void Trigger(const char* action) { m_Window->Action(QString::fromLatin1(action))->trigger(); }

    std::unique_ptr<TfrmTextEditor> m_Window;
    // The caller's stream: LoadBytes refills it, and the window reads the text from it.
    QBuffer m_Stream;
    QStringList m_Messages;
};

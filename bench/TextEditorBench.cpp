// Benchmark of the rich-text editor window: typing, formatting, loading, spelling and tables.
//
// The rich-text editor window shown offscreen on a text of 2,000 paragraphs (about 100,000
// characters of mixed styles, a link in every paragraph): typing latency from the key event to the
// finished repaint at the start, middle and end against a plain QTextEdit holding the same document
// (the floor; target at most 1.25 and below 16.7 ms); Bold over the whole text against
// QTextCursor::mergeCharFormat over the same selection (target at most 2); LoadRichText then OK
// against QTextDocument::setHtml plus toHtml of the same content (target at most 1.5). Tables and
// spelling: the first live-checking pass over 20,000 words against asking libaspell about each word
// alone (target at most 1.5); typing with live checking against the same without it (at most 1.25 and
// below 16.7 ms); inserting a row into a 200-row table against QTextTable::insertRows alone (at most
// 2). Prints the best of several runs (typing: the median of its keystrokes).

#include "RichTextBridge.h"
#include "RichTextStream.h"
#include "RichTextTags.h"
#include "c_RichTextEdit.h"
#include "f_TextEditor.h"
#include "c_SpellHighlighter.h"
#include "u_Spelling.h"
#include "u_TableCommands.h"

#include <aspell.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextTable>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

constexpr int Paragraphs = 2000;

void Stored(TRTDocument& doc, TRTStyleSheet& sheet)
{
    sheet = TRTStyleSheet::Initial();
    TRTTextStyle bold;
    bold.Bold = true;
    TRTTextStyle red;
    red.Italic = true;
    red.Color = 0xFFCC0000u;
    red.Size = 12;
    TRTTextStyle link;
    link.Jump = true;
    link.Underline = true;
    link.Color = 0xFF0000FFu;
    for (TRTTextStyle* s : {&bold, &red, &link}) {
        s->Standard = false;
        sheet.TextStyles.push_back(*s);
    }
    TRTParaStyle centred;
    centred.Alignment = TRTAlignment::Center;
    centred.Standard = false;
    sheet.ParaStyles.push_back(centred);
    for (int i = 0; i < Paragraphs; ++i) {
        doc.Blocks.emplace_back(TRTParagraph{
            i % 5 == 0 ? 1 : 0,
            {TRTRun{0, QStringLiteral("Paragraph %1 holds plain words, ").arg(i), {}},
             TRTRun{1, QStringLiteral("bold ones"), {}}, TRTRun{0, QStringLiteral(", "), {}},
             TRTRun{2, QStringLiteral("red italics"), {}}, TRTRun{0, QStringLiteral(" and "), {}},
             TRTRun{3, QStringLiteral("a link"), TagFromLink(QStringLiteral("https://example.org/%1").arg(i), i % 2)},
             TRTRun{0, QStringLiteral("."), {}}}});
    }
}

double Best(int runs, const std::function<double()>& run)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, run());
    return best;
}

// Milliseconds from a typed key to the finished repaint of the editor's viewport: the median.
double TypingLatency(QTextEdit& edit, int position)
{
    std::vector<double> times;
    for (int i = 0; i < 31; ++i) {
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(std::min(position + i, edit.document()->characterCount() - 1));
        edit.setTextCursor(cursor);
        edit.ensureCursorVisible();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&edit, &release);
        edit.viewport()->repaint();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// 20,000 words of sentences as a text runs: common words, one in thirty misspelled.
QString SpellingText(int words)
{
    const QStringList correct = QStringLiteral(
        "the quick brown fox jumps over lazy dog while page designer places buttons images panels timers "
        "forms lists memos edits frames and exports them with scripts styles color favorite organize "
        "analyze theater center license defense traveled people would could should about which their "
        "there other after first never always every because between through during before under")
                                    .split(u' ');
    const QStringList wrong =
        QStringLiteral("teh wrold recieve definately acommodate occurence seperate goverment enviroment beleive")
            .split(u' ');
    QString text;
    quint32 seed = 12345;
    for (int i = 0; i < words; ++i) {
        seed = seed * 1103515245u + 12345u;
        const quint32 pick = seed >> 16;
        text += pick % 30 == 0 ? wrong[int(pick / 30 % quint32(wrong.size()))]
                               : correct[int(pick % quint32(correct.size()))];
        text += (i % 12 == 11) ? QStringLiteral(".\n") : QStringLiteral(" ");
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TRTDocument doc;
    TRTStyleSheet sheet;
    Stored(doc, sheet);
    const QByteArray bytes = WriteRichTextStream(doc, &sheet);

    TfrmTextEditor window;
    window.resize(900, 700);
    QBuffer stream;
    stream.setData(bytes);
    stream.open(QIODevice::ReadWrite);
    window.LoadRichText(&stream, true, 5);
    window.show();
    QApplication::processEvents();

    QTextEdit plain;
    plain.resize(window.Editor().size());
    ToQTextDocument(doc, sheet, *plain.document());
    plain.show();
    QApplication::processEvents();
    const int length = window.Editor().document()->characterCount();
    std::printf("text: %d paragraphs, %d characters\n", Paragraphs, length);

    std::printf("%-34s %10s %10s %8s\n", "milliseconds", "editor", "floor", "ratio");
    const char* names[] = {"typing at the start", "typing in the middle", "typing at the end"};
    const int positions[] = {1, length / 2, length - 40};
    for (int i = 0; i < 3; ++i) {
        const double editor = TypingLatency(window.Editor(), positions[i]);
        const double floor = TypingLatency(plain, positions[i]);
        std::printf("%-34s %10.3f %10.3f %8.2f\n", names[i], editor, floor, editor / floor);
    }

    // Bold over the whole text, undone between the runs.
    const double bold = Best(5, [&] {
        window.Editor().selectAll();
        QElapsedTimer timer;
        timer.start();
        window.Action(QStringLiteral("ActionBold"))->trigger();
        const double ms = timer.nsecsElapsed() / 1e6;
        window.Editor().undo();
        return ms;
    });
    const double merge = Best(5, [&] {
        QTextCursor cursor(plain.document());
        cursor.select(QTextCursor::Document);
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        QElapsedTimer timer;
        timer.start();
        cursor.mergeCharFormat(format);
        const double ms = timer.nsecsElapsed() / 1e6;
        plain.document()->undo();
        return ms;
    });
    std::printf("%-34s %10.3f %10.3f %8.2f\n", "Bold over the whole text", bold, merge, bold / merge);

    // LoadRichText then OK, against setHtml plus toHtml.
    window.hide();
    const double load = Best(5, [&] {
        stream.close();
        stream.setData(bytes);
        stream.open(QIODevice::ReadWrite);
        QElapsedTimer timer;
        timer.start();
        window.LoadRichText(&stream, true, 5);
        window.OKButton().click();
        return timer.nsecsElapsed() / 1e6;
    });
    const QString html = plain.document()->toHtml();
    const double htmlFloor = Best(5, [&] {
        QTextDocument document;
        QElapsedTimer timer;
        timer.start();
        document.setHtml(html);
        const QString out = document.toHtml();
        const double ms = timer.nsecsElapsed() / 1e6;
        return out.isEmpty() ? ms + 1 : ms;
    });
    std::printf("%-34s %10.3f %10.3f %8.2f\n", "LoadRichText then OK", load, htmlFloor, load / htmlFloor);
    std::printf("targets: typing ratio 1.25 and 16.7 ms, Bold ratio 2, load and OK ratio 1.5\n\n");

    // Live checking: the first pass over 20,000 words, against asking libaspell about each word.
    constexpr int Words = 20000;
    const QString spellingText = SpellingText(Words);
    window.Editor().setPlainText(spellingText);
    window.show();
    QApplication::processEvents();
    TSpellHighlighter& highlighter = window.Highlighter();
    // The floor: libaspell asked about each word of the same text, with a speller of its own.
    std::vector<QByteArray> words;
    for (QTextBlock block = window.Editor().document()->begin(); block.isValid(); block = block.next())
        for (const TSpellWord& word : SpellWords(block.text()))
            words.push_back(block.text().mid(word.Start, word.Length).toUtf8());
    AspellConfig* config = new_aspell_config();
    aspell_config_replace(config, "master", window.Speller().LanguageName().toUtf8().constData());
    aspell_config_replace(config, "encoding", "utf-8");
    AspellSpeller* speller = to_aspell_speller(new_aspell_speller(config));
    delete_aspell_config(config);
    int misspelled = 0;
    const auto askEach = [&] {
        misspelled = 0;
        QElapsedTimer timer;
        timer.start();
        for (const QByteArray& word : words)
            misspelled += aspell_speller_check(speller, word.constData(), int(word.size())) == 0;
        return timer.nsecsElapsed() / 1e6;
    };
    // The pass marks the blocks on screen at once and the others in slices from the event loop: the
    // GUI thread is held for the first part and for each slice; the whole pass ends with the last slice.
    const auto stop = [&] {
        highlighter.Start(nullptr);
        // Stopping clears the marks and lays the document out again: that repaint is not the pass's.
        QApplication::processEvents();
    };
    // The pass and its floor take turns, so that both meet the machine as it is at the time; the best
    // of each.
    double pass = 1e300;
    double wholePass = 1e300;
    double ask = 1e300;
    for (int round = 0; round < 9; ++round) {
        stop();
        QElapsedTimer timer;
        timer.start();
        highlighter.Start(window.Editor().document());
        pass = std::min(pass, timer.nsecsElapsed() / 1e6);
        while (highlighter.Marking())
            QApplication::processEvents();
        wholePass = std::min(wholePass, timer.nsecsElapsed() / 1e6);
        // Asked twice: the floor is timed with libaspell's own data warm, as when asked alone.
        askEach();
        ask = std::min(ask, askEach());
    }
    // The same pass with its slices run one after the other: without the repaint of the marks on screen.
    double checking = 0;
    const double unpainted = Best(5, [&] {
        stop();
        QElapsedTimer timer;
        timer.start();
        highlighter.Start(window.Editor().document());
        QElapsedTimer slices;
        slices.start();
        while (highlighter.Marking())
            highlighter.MarkSlice();
        const double rest = slices.nsecsElapsed() / 1e6;
        checking = checking == 0 ? rest : std::min(checking, rest);
        return timer.nsecsElapsed() / 1e6;
    });
    // What Qt takes to show any change at the top of this text, marks or not: the first block laid out
    // again (which lays out the blocks below it too) and the viewport repainted.
    const double relayout = Best(5, [&] {
        QTextDocument& document = *window.Editor().document();
        QElapsedTimer timer;
        timer.start();
        document.markContentsDirty(document.firstBlock().position(), document.firstBlock().length());
        window.Editor().viewport()->repaint();
        return timer.nsecsElapsed() / 1e6;
    });
    delete_aspell_speller(speller);
    std::printf("spelling text: %zu words, %d distinct, %d misspelled\n", words.size(), highlighter.CacheSize(),
                misspelled);
    std::printf("%-34s %10s %10s %8s\n", "milliseconds", "editor", "floor", "ratio");
    std::printf("%-34s %10.3f %10.3f %8.2f\n", "first live pass, GUI held at start", pass, ask, pass / ask);
    std::printf("%-34s %10.3f %10.3f %8.2f\n", "first live pass, to the last slice", wholePass, ask,
                wholePass / ask);
    std::printf("%-34s %10.3f %10.3f %8.2f\n", "  the same without the repaint", unpainted, ask, unpainted / ask);
    std::printf("%-34s %10.3f %10.3f %8.2f\n", "  of which checking off screen", checking, ask, checking / ask);
    std::printf("%-34s %10.3f %10.3f %8.2f\n", "  Qt: top block relaid, repainted", relayout, ask, relayout / ask);

    // Typing with live checking on, against the same window without it.
    // Taking turns, the best of each.
    const int middle = window.Editor().document()->characterCount() / 2;
    double checked = 1e300;
    double unchecked = 1e300;
    for (int round = 0; round < 3; ++round) {
        while (highlighter.Marking())
            QApplication::processEvents();
        checked = std::min(checked, TypingLatency(window.Editor(), middle));
        highlighter.Start(nullptr);
        unchecked = std::min(unchecked, TypingLatency(window.Editor(), middle));
        highlighter.Start(window.Editor().document());
    }
    std::printf("%-34s %10.3f %10.3f %8.2f\n", "typing with live checking", checked, unchecked, checked / unchecked);

    // A row into a 200-row table: the command against QTextTable::insertRows.
    window.Editor().setPlainText(QString());
    window.Tables().InsertTable(200, 4, TTableCommands::DefaultSettings(), true);
    // The command against the same insertion on the same document in one edit block, taking turns. An
    // undo may give the document another table object: it is looked up again each round.
    double row = 1e300;
    double insertRows = 1e300;
    for (int round = 0; round < 7; ++round) {
        QTextTable* table = qobject_cast<QTextTable*>(window.Editor().document()->rootFrame()->childFrames().value(0));
        if (!table)
            return 1;
        window.Editor().setTextCursor(table->cellAt(100, 1).firstCursorPosition());
        QElapsedTimer timer;
        timer.start();
        window.Action(QStringLiteral("rvActionTableInsertRowsBelow"))->trigger();
        row = std::min(row, timer.nsecsElapsed() / 1e6);
        window.Editor().undo();
        table = qobject_cast<QTextTable*>(window.Editor().document()->rootFrame()->childFrames().value(0));
        if (!table)
            return 1;
        timer.start();
        QTextCursor step(window.Editor().document());
        step.beginEditBlock();
        table->insertRows(101, 1);
        step.endEditBlock();
        insertRows = std::min(insertRows, timer.nsecsElapsed() / 1e6);
        window.Editor().undo();
    }
    std::printf("%-34s %10.3f %10.3f %8.2f\n", "a row into a 200-row table", row, insertRows, row / insertRows);
    std::printf("targets: first pass ratio 1.5, typing with checking ratio 1.25 and 16.7 ms, row ratio 2\n");
    return 0;
}

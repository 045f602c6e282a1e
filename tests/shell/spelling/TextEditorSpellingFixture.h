#pragma once

// A text editor window whose speller sees a temporary home and libaspell settings of the test's own
// (the installed English dictionaries, American English first), or an empty dictionary folder.

#include "TextEditorFixture.h"

#include "c_SpellHighlighter.h"
#include "u_Spelling.h"

#include "VEAssert.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextLayout>

class TextEditorSpellingFixture : public TextEditorFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Home.isValid());
        Point(QStringLiteral("home-dir %1; lang en_US").arg(m_Home.path()));
        TextEditorFixture::SetUp();
    }

    void TearDown() override
    {
        m_Window.reset();
        Restore("HOME", m_OldHome);
        Restore("ASPELL_CONF", m_OldConf);
    }

    // Points HOME at the temporary home and ASPELL_CONF at Settings (the window is made after).
    void Point(const QString& settings)
    {
        if (!m_Saved) {
            m_OldHome = qgetenv("HOME");
            m_OldConf = qgetenv("ASPELL_CONF");
            m_Saved = true;
        }
        qputenv("HOME", m_Home.path().toUtf8());
        qputenv("ASPELL_CONF", settings.toUtf8());
    }

    static void Restore(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    static TRTDocument PlainText(const QString& text)
    {
        TRTDocument doc;
        doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, text, {}}}});
        return doc;
    }

    // The marked ranges of the block holding Position, as (start, length) within the block.
    std::vector<std::pair<int, int>> Marks(int block = 0)
    {
        std::vector<std::pair<int, int>> marks;
        const QTextBlock b = Editor().document()->findBlockByNumber(block);
        for (const QTextLayout::FormatRange& range : b.layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                marks.emplace_back(range.start, range.length);
        return marks;
    }

    void ShowAndType(const QString& text)
    {
        Window().show();
        Type(text);
    }

    // Types the text as key presses that carry it (also beyond Latin-1).
    void Type(const QString& text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, c == u' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&Editor(), &press);
            QKeyEvent release(QEvent::KeyRelease, c == u' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&Editor(), &release);
        }
    }

    QStringList MenuItems()
    {
        QStringList items;
        for (QAction* action : Window().PopupMenu().actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->objectName().isEmpty() ? action->text()
                                                                                                    : action->objectName());
        return items;
    }

    QTemporaryDir m_Home;
    QByteArray m_OldHome;
    QByteArray m_OldConf;
    bool m_Saved = false;
};

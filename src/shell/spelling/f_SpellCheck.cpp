// The "Spelling" dialog of the rich-text editor: each misspelled word with the speller's suggestions.

#include "f_SpellCheck.h"

#include "c_SpellHighlighter.h"
#include "u_Spelling.h"

#include "VEScopeGuard.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextEdit>
#include <QVBoxLayout>

// Lays the dialog out as a grid: the sentence, the "Change to" field and the suggestion list go
// down the left column, and the action buttons form one column on the right that spans rows 1 to
// 5.
TfrmSpellCheck::TfrmSpellCheck(QTextEdit& editor, TSpeller& speller, QWidget* parent)
    : QDialog(parent), m_Editor(editor), m_Speller(speller)
{
    setObjectName(QStringLiteral("frmSpellCheck"));
    setWindowTitle(tr("Spelling"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Not in dictionary:"), this), 0, 0, 1, 2);
    m_Sentence = new QLabel(this);
    m_Sentence->setObjectName(QStringLiteral("lblSentence"));
    m_Sentence->setTextFormat(Qt::RichText);
    m_Sentence->setWordWrap(true);
    m_Sentence->setFrameShape(QFrame::StyledPanel);
    m_Sentence->setMinimumSize(320, 48);
    m_Sentence->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_Sentence, 1, 0);
    layout->addWidget(new QLabel(tr("Change to:"), this), 2, 0);
    m_ChangeTo = new QLineEdit(this);
    m_ChangeTo->setObjectName(QStringLiteral("edtChangeTo"));
    layout->addWidget(m_ChangeTo, 3, 0);
    layout->addWidget(new QLabel(tr("Suggestions:"), this), 4, 0);
    m_Suggestions = new QListWidget(this);
    m_Suggestions->setObjectName(QStringLiteral("lstSuggestions"));
    layout->addWidget(m_Suggestions, 5, 0);
    // Picking a suggestion copies it into the "Change to" field. Show selects row 0, so this also
    // fills the field with the first suggestion.
    connect(m_Suggestions, &QListWidget::currentTextChanged, m_ChangeTo, &QLineEdit::setText);

    auto* buttons = new QVBoxLayout;
    // Makes one action button and hooks a click to the member function Handler. Auto-default is
    // off, so Enter only ever presses the default button.
    const auto button = [this, buttons](const char* name, const QString& caption, void (TfrmSpellCheck::*handler)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        buttons->addWidget(b);
    };
    button("btnChange", tr("&Change"), &TfrmSpellCheck::Change);
    button("btnChangeAll", tr("Change A&ll"), &TfrmSpellCheck::ChangeAll);
    button("btnIgnore", tr("&Ignore"), &TfrmSpellCheck::Ignore);
    button("btnIgnoreAll", tr("I&gnore All"), &TfrmSpellCheck::IgnoreAll);
    button("btnAdd", tr("&Add"), &TfrmSpellCheck::Add);
    buttons->addStretch(1);
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    layout->addLayout(buttons, 1, 1, 5, 1);
    // Enter applies Change. Button finds buttons by object name, which is why each one gets a name
    // above.
    Button(QStringLiteral("btnChange")).setDefault(true);
}

QPushButton& TfrmSpellCheck::Button(const QString& name) const
{
    // Name must be one of the object names set in the constructor.
    return *findChild<QPushButton*>(name);
}

bool TfrmSpellCheck::Begin()
{
    // Restarts the walk at the start of the text. FindNext either shows the first misspelled word
    // or leaves m_Word empty.
    m_Position = 0;
    FindNext();
    return !m_Word.isEmpty();
}

void TfrmSpellCheck::FindNext()
{
    m_Word.clear();
    m_WordStart = -1;
    QTextDocument& document = *m_Editor.document();
    // The walk resumes in the block that holds m_Position, and skips words in that block that
    // start before it. For example, after ignoring a word at 10 of length 5, m_Position is 15 and
    // the next word of the same block is checked. Each word goes straight to the speller; the
    // highlighter's cache is not used.
    for (QTextBlock block = document.findBlock(m_Position); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (const TSpellWord& found : SpellWords(text)) {
            const int start = block.position() + found.Start;
            if (start < m_Position)
                continue;
            const QString word = text.mid(found.Start, found.Length);
            if (!m_Speller.IsMisspelled(word))
                continue;
            m_WordStart = start;
            m_Word = word;
            Show();
            return;
        }
    }
    // At the end of the text the walk parks past it. The dialog is only accepted if it is shown,
    // so a Begin that finds nothing closes nothing.
    m_Position = document.characterCount();
    if (isVisible())
        accept();
}

void TfrmSpellCheck::Show()
{
    const QTextBlock block = m_Editor.document()->findBlock(m_WordStart);
    const QString text = block.text();
    const int offset = m_WordStart - block.position();
    // The sentence around the word.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
    // If the word itself starts a sentence, the sentence starts there; otherwise it starts at the
    // previous boundary. A result of -1 (no boundary) is clamped to 0 below, or to the end of the
    // text for the closing side.
    finder.setPosition(offset);
    int from = finder.isAtBoundary() ? offset : int(finder.toPreviousBoundary());
    finder.setPosition(offset + int(m_Word.size()));
    int to = finder.isAtBoundary() ? offset + int(m_Word.size()) : int(finder.toNextBoundary());
    from = std::max(from, 0);
    if (to < 0)
        to = int(text.size());
    // The label shows rich text, so each part is escaped before the word is wrapped in markup. For
    // example, with text "Ths is." and offset 0, before is empty and after is " is.".
    const QString before = text.mid(from, offset - from).toHtmlEscaped();
    const QString after = text.mid(offset + m_Word.size(), to - offset - m_Word.size()).toHtmlEscaped();
    m_Sentence->setText(before + QLatin1String("<b><font color=\"#C00000\">") + m_Word.toHtmlEscaped() +
                        QLatin1String("</font></b>") + after);
    m_Suggestions->clear();
    const QStringList suggestions = m_Speller.Suggestions(m_Word);
    m_Suggestions->addItems(suggestions);
    // With no suggestions the field holds the word itself, so Change without typing puts back the
    // same text.
    m_ChangeTo->setText(suggestions.value(0, m_Word));
    if (!suggestions.isEmpty())
        m_Suggestions->setCurrentRow(0);
    // The editor shows the word selected.
    QTextCursor cursor(m_Editor.document());
    cursor.setPosition(m_WordStart);
    cursor.setPosition(m_WordStart + int(m_Word.size()), QTextCursor::KeepAnchor);
    m_Editor.setTextCursor(cursor);
}

bool TfrmSpellCheck::Replace(const QString& text, bool everyOccurrence)
{
    // The word shown and, for Change All, its later occurrences; from the last one back, so that
    // the earlier positions hold. One undo step.
    std::vector<int> starts{m_WordStart};
    // Change All collects only occurrences that start after the shown word, from its block to the
    // end. They must match it exactly as a whole word from SpellWords, case included. Earlier
    // occurrences stay as they are.
    if (everyOccurrence) {
        const QTextDocument& document = *m_Editor.document();
        for (QTextBlock block = document.findBlock(m_WordStart); block.isValid(); block = block.next()) {
            const QString blockText = block.text();
            for (const TSpellWord& found : SpellWords(blockText)) {
                const int start = block.position() + found.Start;
                if (start > m_WordStart && QStringView(blockText).mid(found.Start, found.Length) == m_Word)
                    starts.push_back(start);
            }
        }
    }
    const auto replace = [&] {
        QTextCursor cursor(m_Editor.document());
        // Replacing from the last occurrence back keeps the earlier start positions valid when the
        // lengths differ. For example, with starts 10 and 30 and "teh" replaced by "there", going
        // forward would shift the second start to 32.
        for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
            cursor.setPosition(*start);
            cursor.setPosition(*start + int(m_Word.size()), QTextCursor::KeepAnchor);
            cursor.insertText(text);
        }
    };
    // If EditRunner raises, the error goes to OnError and m_Position is untouched, so the same
    // word stays shown. Without a runner, the scope guard closes the edit block even when an
    // insert throws.
    try {
        if (EditRunner) {
            EditRunner(replace);
        } else {
            QTextCursor cursor(m_Editor.document());
            cursor.beginEditBlock();
            const auto step = MakeScopeGuard([&cursor] { cursor.endEditBlock(); });
            replace();
        }
    } catch (const std::exception& e) {
        if (OnError)
            OnError(QString::fromStdString(e.what()));
        return false;
    }
    // The walk resumes right after the new text. For example, "teh" at 40 replaced by "the" gives
    // 43, so the replacement is not checked again.
    m_Position = m_WordStart + int(text.size());
    return true;
}

void TfrmSpellCheck::Change()
{
    if (m_WordStart >= 0 && Replace(m_ChangeTo->text(), false))
        FindNext();
}

void TfrmSpellCheck::ChangeAll()
{
    if (m_WordStart >= 0 && Replace(m_ChangeTo->text(), true))
        FindNext();
}

void TfrmSpellCheck::Ignore()
{
    if (m_WordStart < 0)
        return;
    // Skips only this occurrence: the next search starts at the end of the word.
    m_Position = m_WordStart + int(m_Word.size());
    FindNext();
}

void TfrmSpellCheck::IgnoreAll()
{
    if (m_WordStart < 0)
        return;
    // The word is ignored for the speller's lifetime, and listeners are told so the live marks can
    // be redone. The walk then moves past this occurrence.
    m_Speller.Ignore(m_Word);
    if (OnWordListsChanged)
        OnWordListsChanged();
    Ignore();
}

void TfrmSpellCheck::Add()
{
    if (m_WordStart < 0)
        return;
    try {
        // On failure the word stays shown and OnWordListsChanged is not called.
        m_Speller.AddToPersonal(m_Word);
    } catch (const std::exception& e) {
        if (OnError)
            OnError(QString::fromStdString(e.what()));
        return;
    }
    if (OnWordListsChanged)
        OnWordListsChanged();
    Ignore();
}

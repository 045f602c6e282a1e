#pragma once

// The "Spelling" dialog of the rich-text editor: walks the editor's text from its start, showing each
// misspelled word in its sentence with the speller's suggestions; Change, Change All (this word and
// its occurrences further on), Ignore, Ignore All, Add and Close. Each change is one undo step.

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class TSpeller;

class TfrmSpellCheck : public QDialog
{
    Q_OBJECT
public:
    TfrmSpellCheck(QTextEdit& editor, TSpeller& speller, QWidget* parent);

    // Finds the first misspelled word; false when the text has none (the dialog need not be shown).
    bool Begin();
    // The word shown, empty once the walk is over.
    QString Word() const { return m_Word; }

    QLabel& Sentence() const { return *m_Sentence; }
    QLineEdit& ChangeTo() const { return *m_ChangeTo; }
    QListWidget& SuggestionList() const { return *m_Suggestions; }
    QPushButton& Button(const QString& name) const;

    // Called after Ignore All and Add, so that the live marks follow.
    std::function<void()> OnWordListsChanged;
    // A failure of the speller (a word it refuses to add) or a change the text cannot take: the
    // message for the user.
    std::function<void(const QString&)> OnError;
    // Runs each change of the text as one undo step, and may refuse it by raising (nothing changed
    // then). Without it the dialog makes the step itself.
    std::function<void(const std::function<void()>& edit)> EditRunner;

private:
    // Moves to the next misspelled word from m_Position; closes the dialog at the end of the text.
    void FindNext();
    void Show();
    // Puts Text in place of the word shown, and of its later occurrences too when asked, as one step,
    // and moves the walk past it. A change refused tells OnError and leaves the word shown: false.
    bool Replace(const QString& text, bool everyOccurrence);
    void Change();
    void ChangeAll();
    void Ignore();
    void IgnoreAll();
    void Add();

    QTextEdit& m_Editor;
    TSpeller& m_Speller;
    QLabel* m_Sentence;
    QLineEdit* m_ChangeTo;
    QListWidget* m_Suggestions;
    // Where the walk goes on, and the word found (start in the document).
    int m_Position = 0;
    int m_WordStart = -1;
    QString m_Word;
};

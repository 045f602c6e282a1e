// Tests of spelling in the rich-text editor: the dictionary box, live marks, the menu and the dialog.

#include "TextEditorSpellingFixture.h"

#include "RichTextWeb.h"
#include "c_DictionaryBox.h"
#include "f_SpellCheck.h"

#include <aspell.h>

#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QToolBar>

namespace {

using TextEditorSpelling = TextEditorSpellingFixture;

// What libaspell answers for a word given in UTF-8, asked without our layer.
bool AspellSaysMisspelled(const QString& word)
{
    // Builds a speller of its own with only the master dictionary and the encoding set, so the
    // answer does not come from the editor's speller or its cache; the tests compare that
    // speller's marks against this answer.
    AspellConfig* config = new_aspell_config();
    aspell_config_replace(config, "master", "en_US");
    aspell_config_replace(config, "encoding", "utf-8");
    // The config is needed only to make the speller, so it is freed straight after.
    AspellCanHaveError* made = new_aspell_speller(config);
    delete_aspell_config(config);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void and this one returns bool.
    EXPECT_EQ(aspell_error_number(made), 0u);
    AspellSpeller* speller = to_aspell_speller(made);
    const QByteArray bytes = word.toUtf8();
    // libaspell returns 1 for a known word, 0 for an unknown one and -1 on error, so only 0 counts
    // as misspelled. The length is in UTF-8 bytes, not QChars: "café" is 4 QChars but 5 bytes.
    const bool misspelled = aspell_speller_check(speller, bytes.constData(), int(bytes.size())) == 0;
    delete_aspell_speller(speller);
    return misspelled;
}

// Returns the first action in the popup's current list with this object name, or null when the
// menu holds none; some tests expect the null.
QAction* MenuAction(TfrmTextEditor& window, const QString& name)
{
    for (QAction* action : window.PopupMenu().actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// The words a check asks about: letters with inner apostrophes, nothing from a token holding digits or
// from a chunk that names an address.
TEST(SpellWords, AreLettersWithInnerApostrophesOutsideAddressesAndNumbers)
{
    // Each input is paired with the exact words SpellWords must give, in order. For example,
    // "4ward x2 2x and 42" keeps only "and" because every other token holds a digit.
    // "example.com", "path/to", "back\\slash" and "e.g." are dropped whole, while "end." still
    // gives "end". Outer apostrophes are cut and inner ones kept: "'twas" gives "twas" and
    // "rock'n'rollers'" gives "rock'n'rollers".
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("the cat, it's 'quoted' here."), {"the", "cat", "it's", "quoted", "here"}},
        {QStringLiteral("4ward x2 2x and 42"), {"and"}},
        {QStringLiteral("mail user@example.com now"), {"mail", "now"}},
        {QStringLiteral("see http://a.b and a://b"), {"see", "and"}},
        {QStringLiteral("WWW.Example and www. alone"), {"and", "alone"}},
        {QStringLiteral("example.com path/to back\\slash e.g. end."), {"end"}},
        {QStringLiteral("key:value a:/b x.-y"), {"key", "value", "a", "b", "x", "y"}},
        {QStringLiteral("na\u00efve caf\u00e9\u2019s \u0441\u043b\u043e\u0432\u043e"),
         {"na\u00efve", "caf\u00e9\u2019s", "\u0441\u043b\u043e\u0432\u043e"}},
        {QStringLiteral("  \t\n"), {}},
        // Runs of ASCII letters longer than eight, ending on each kind of character and at the end.
        {QStringLiteral("extraordinarily internationalization's rock'n'rollers' 'twas"),
         {"extraordinarily", "internationalization's", "rock'n'rollers", "twas"}},
        {QStringLiteral("abcdefgh1 abcdefghijklmno9p xyz"), {"xyz"}},
        {QStringLiteral("Wunderbarkeit\u00e9s ABCDEFGHIJ\u0301 end"), {"Wunderbarkeit\u00e9s", "ABCDEFGHIJ\u0301", "end"}},
        {QStringLiteral("abcdefghij@example.org abcdefghijkl.mnopq abcdefghijklmnop"), {"abcdefghijklmnop"}},
        {QStringLiteral("abcdefgh[ijklmnopq] ABCDEFGHI`JKL{MNO"), {"abcdefgh", "ijklmnopq", "ABCDEFGHI", "JKL", "MNO"}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        QStringList words;
        // Start and Length are QChar offsets into the text given, so mid() gives back the word
        // exactly as it stands.
        for (const TSpellWord& word : SpellWords(text))
            words << text.mid(word.Start, word.Length);
        EXPECT_EQ(words, expected);
    }
}

// Answers kept for many words, through the table's growth, including words alike in all but one
// character.
TEST(SpellWordCache, KeepsEachWordsAnswerThroughGrowth)
{
    // Find returns -1 for a word never inserted, otherwise 1 or 0 for the flag stored with it.
    TSpellWordCache cache;
    QStringList words;
    // Three hundred turns give 300 distinct "w000q" to "w299q" words and only 26 distinct words
    // for each lettered pattern. After removeDuplicates that is 378 words, and 380 with the two
    // added below.
    for (int i = 0; i < 300; ++i)
        words << QStringLiteral("w%1q").arg(i, 3, 10, QChar(u'0')) << QStringLiteral("ab%1cd").arg(QChar(u'a' + i % 26))
              // Longer words told apart by a character in their middle only.
              << QStringLiteral("abcd%1efgh").arg(QChar(u'a' + i % 26))
              << QStringLiteral("abcdefgh%1ijklmnopq").arg(QChar(u'a' + i % 26));
    words.removeDuplicates();
    // A one-character key and a zero-length key cover the shortest lengths the cache can be given.
    words << QStringLiteral("a") << QString();
    // Each word is looked up before it is inserted, so a false hit between near twins such as
    // "abcdaefgh" and "abcdbefgh" shows up before the word exists. Words 0, 3, 6 and so on are
    // stored with true.
    for (int i = 0; i < words.size(); ++i) {
        EXPECT_EQ(cache.Find(words[i].constData(), int(words[i].size())), -1) << words[i].toStdString();
        cache.Insert(words[i].constData(), int(words[i].size()), i % 3 == 0);
    }
    // Size counts distinct entries, so it must equal the list length, 380.
    EXPECT_EQ(cache.Size(), words.size());
    for (int i = 0; i < words.size(); ++i)
        EXPECT_EQ(cache.Find(words[i].constData(), int(words[i].size())), i % 3 == 0 ? 1 : 0) << words[i].toStdString();
    // Shares its first character and its length with the stored "w000q" words but is none of them.
    const QString absent = QStringLiteral("w999x");
    EXPECT_EQ(cache.Find(absent.constData(), int(absent.size())), -1);
    // After Clear, even the first word inserted must read as absent.
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0);
    EXPECT_EQ(cache.Find(words[0].constData(), int(words[0].size())), -1);
}

TEST_F(TextEditorSpelling, DictionaryBoxListsTheKnownEnglishDictionariesInTheSpellersOrder)
{
    // The fixture's ASPELL_CONF sets lang en_US, which is why "English (US)" is the current entry.
    TDictionaryBox& box = Window().DictionaryBox();
    QStringList shown;
    for (int i = 0; i < box.count(); ++i)
        shown << box.itemText(i);
    EXPECT_EQ(shown, (QStringList{"English", "English (CA)", "English (GB)", "English (US)"}));
    EXPECT_TRUE(box.isEnabled());
    EXPECT_EQ(box.currentText(), QStringLiteral("English (US)"));
    // DictionaryCodes runs parallel to the box rows: row i shows the name of code i.
    EXPECT_EQ(box.DictionaryCodes(), (QStringList{"en", "en_CA", "en_GB", "en_US"}));
    // The speller's list is longer than the box: the selected entry maps to its own position.
    EXPECT_GT(box.Dictionaries().size(), box.count());
    // SelectedDictionaryIndex indexes the speller's list, not the box rows. value() yields an
    // empty string for an index out of range, so a wrong index fails the comparison rather than
    // crashing.
    EXPECT_EQ(box.Dictionaries().value(box.SelectedDictionaryIndex()), QStringLiteral("en_US"));
    EXPECT_EQ(TDictionaryBox::LanguageNames.size(), 140u);
    // The region part is matched without regard to case: "en_gb" finds "English (GB)".
    EXPECT_EQ(TDictionaryBox::LanguageNameOfCode(QStringLiteral("en_gb")), QStringLiteral("English (GB)"));
    EXPECT_EQ(TDictionaryBox::LanguageNameOfCode(QStringLiteral("sg")), QStringLiteral("Sangro"));
    // A code with no entry in the table has an empty name.
    EXPECT_TRUE(TDictionaryBox::LanguageNameOfCode(QStringLiteral("en_AU")).isEmpty());

    // Choosing English (GB) changes the speller and the marks follow at once.
    ShowAndType(QStringLiteral("colour "));
    // "colour" is unknown to the American dictionary, so it is the one mark; the trailing space
    // ends the word.
    EXPECT_EQ(Marks().size(), 1u);
    // QComboBox::setCurrentIndex does not emit activated, which fires only on a user's choice, so
    // the signal is emitted by hand to take the same path a click would. Row 2 is "English (GB)".
    box.setCurrentIndex(2);
    emit box.activated(2);
    EXPECT_EQ(Window().Speller().LanguageName(), QStringLiteral("en_GB"));
    // Checked without running the event loop, so the remarking after a language change must happen
    // inside the activated handler.
    EXPECT_TRUE(Marks().empty());
}

TEST_F(TextEditorSpelling, TypingMarksOnlyTheMisspelledWordAndTheMarksReachNothingStored)
{
    Load({});
    // Of these tokens only "teh" is marked: "4ward" holds a digit, the two addresses are skipped,
    // and "it's" is a known word. That gives the single mark (0, 3).
    ShowAndType(QStringLiteral("teh cat 4ward user@example.com www.example.org it's "));
    EXPECT_EQ(Marks(), (std::vector<std::pair<int, int>>{{0, 3}}));
    // The modified flag, undo depth, saved stream and body HTML are recorded with checking on,
    // then compared with the same typing with checking off. This shows the marks live only in
    // layout formats and never become stored character formats.
    const bool modified = Editor().document()->isModified();
    const int undo = Editor().document()->availableUndoSteps();
    const QByteArray stream = Editor().SaveStream();
    const TRTStream saved = Saved();
    const QString html = RichTextBodyHTML(saved.Document, saved.Styles, {});
    EXPECT_TRUE(html.contains(QStringLiteral("teh")));

    // The same typing without live checking.
    Load({});
    // Start(nullptr) detaches the highlighter from the document, which turns live checking off.
    Window().Highlighter().Start(nullptr);
    Type(QStringLiteral("teh cat 4ward user@example.com www.example.org it's "));
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(Editor().document()->isModified(), modified);
    EXPECT_EQ(Editor().document()->availableUndoSteps(), undo);
    EXPECT_EQ(Editor().SaveStream(), stream);
    const TRTStream plain = Saved();
    // Equal HTML means no spell underline reached what is saved.
    EXPECT_EQ(RichTextBodyHTML(plain.Document, plain.Styles, {}), html);
}

TEST_F(TextEditorSpelling, ClosingWithMarksShownAsksNothing)
{
    Load(PlainText(QStringLiteral("teh wrold")));
    Window().show();
    // Lets the highlighter mark the loaded text before the marks are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(Marks().size(), 2u);
    EXPECT_FALSE(Editor().document()->isModified());
    int asked = 0;
    // Were the question asked, Cancel would keep the window open, so asking would fail both the
    // count and the visibility check below.
    Window().OnCloseQuestion = [&asked] {
        ++asked;
        return QMessageBox::Cancel;
    };
    Window().close();
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(TextEditorSpelling, TheMenuOffersSuggestionsAndReplacesIgnoresOrAddsTheWord)
{
    struct TCase
    {
        const char* Word;
        const char* Choice;   // what is clicked: "Suggestion", "IgnoreAll" or "AddToDictionary"
    };
    // Two cases take the top suggestion; Ignore All and Add to Dictionary are each taken once.
    for (const TCase& c : {TCase{"teh", "Suggestion"}, TCase{"acommodate", "Suggestion"},
                           TCase{"definately", "IgnoreAll"}, TCase{"xylophonne", "AddToDictionary"}}) {
        SCOPED_TRACE(c.Word);
        const QString word = QString::fromLatin1(c.Word);
        Load({});
        ShowAndType(word + QStringLiteral(" rest"));
        // An ASSERT here ends the whole test, since the later steps rely on this single mark.
        ASSERT_EQ(Marks(), (std::vector<std::pair<int, int>>{{0, int(word.size())}}));
        Select(1, 1);
        Window().PopupMenuPopup();
        // The caret's word is selected and the menu starts with its suggestions.
        EXPECT_EQ(Editor().textCursor().selectedText(), word);
        const QStringList all = Window().Speller().Suggestions(word);
        // The menu's suggestion cap as this test expects it: more than 10 suggestions show only
        // the first 9, while 10 or fewer show all. For example, 12 suggestions give 9 items and 10
        // give 10.
        const QStringList expected = all.size() > 10 ? all.mid(0, 9) : all;
        ASSERT_FALSE(expected.isEmpty());
        QStringList expectedItems = expected;
        expectedItems << "-" << "IgnoreAll" << "AddToDictionary" << "-" << "ActionCut" << "ActionCopy"
                      << "ActionPaste" << "-" << "ActionParagr" << "ActionFont" << "-" << "-" << "ActionHyperText";
        QStringList items;
        // Every suggestion action has the object name "Suggestion", so its text tells them apart;
        // any other action is named by its object name.
        for (QAction* action : Window().PopupMenu().actions())
            items << (action->isSeparator()                               ? QStringLiteral("-")
                      : action->objectName() == QLatin1String("Suggestion") ? action->text()
                                                                            : action->objectName());
        EXPECT_EQ(items, expectedItems);
        QAction* ignore = MenuAction(Window(), QStringLiteral("IgnoreAll"));
        EXPECT_EQ(ignore->text(), QStringLiteral("Ignore all"));
        EXPECT_EQ(MenuAction(Window(), QStringLiteral("AddToDictionary"))->text(), QStringLiteral("Add to Dictionary"));

        // The personal word list that libaspell keeps for the "en" language in the fixture's
        // temporary home.
        const QString personal = m_Home.filePath(QStringLiteral(".aspell.en.pws"));
        const QString choice = QString::fromLatin1(c.Choice);
        if (choice == QLatin1String("Suggestion")) {
            // The first action is the top suggestion, expected.first().
            Window().PopupMenu().actions().first()->trigger();
            EXPECT_EQ(Editor().toPlainText(), expected.first() + QStringLiteral(" rest"));
        } else {
            MenuAction(Window(), choice)->trigger();
            EXPECT_EQ(Editor().toPlainText(), word + QStringLiteral(" rest"));
        }
        // After each choice the word is either replaced by a known one, ignored for the session or
        // added, so no mark is left.
        EXPECT_TRUE(Marks().empty());
        QFile file(personal);
        // Only Add to Dictionary may write the word as a line of the file; for the other choices
        // the word must be absent if the file exists at all.
        if (choice == QLatin1String("AddToDictionary")) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.readAll().split('\n').contains(QByteArray(c.Word)));
        } else if (file.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(file.readAll().contains(c.Word));
        }
    }
}

TEST_F(TextEditorSpelling, ARefusedWordIsToldAndNonAsciiWordsGetLibaspellsAnswer)
{
    // A word holding a space is refused with EVEError rather than written to the personal list.
    EXPECT_THROW(Window().Speller().AddToPersonal(QStringLiteral("two words")), EVEError);
    Load(PlainText(QStringLiteral("two words")));
    Select(0, 9);
    Window().PopupMenuPopup();
    // No misspelled word at the caret: the menu has no spelling items.
    EXPECT_EQ(MenuAction(Window(), QStringLiteral("AddToDictionary")), nullptr);

    // The expectation is not hard-coded: it comes from libaspell asked directly in UTF-8, so the
    // test holds whatever the installed dictionary says of these accented words.
    for (const char* text : {"café", "naïve", "Grüße", "Müller", "cafe"}) {
        SCOPED_TRACE(text);
        const QString word = QString::fromUtf8(text);
        Load({});
        ShowAndType(word);
        EXPECT_EQ(!Marks().empty(), AspellSaysMisspelled(word));
        if (!Marks().empty()) {
            // A mark spans the whole word in QChars, for example 5 for "Grüße".
            EXPECT_EQ(Marks().front(), std::make_pair(0, int(word.size())));
        }
    }
}

TEST_F(TextEditorSpelling, SpellCheckChangesAndIgnoresThenSaysItFinished)
{
    Load(PlainText(QStringLiteral("A cat saw teh dog. The wrold is big.")));
    Window().show();
    QStringList shown;
    // OnExecDialog takes the place of the modal run. The lambda drives the dialog synchronously
    // and returns its result, recording the word shown before each click and the word after the
    // last one.
    Window().OnExecDialog = [&shown](QDialog& dialog) {
        auto& spelling = dynamic_cast<TfrmSpellCheck&>(dialog);
        shown << spelling.Word();
        // The sentence label shows the context with the current word in bold.
        EXPECT_TRUE(spelling.Sentence().text().contains(QStringLiteral("saw <b>")));
        spelling.ChangeTo().setText(QStringLiteral("the"));
        spelling.Button(QStringLiteral("btnChange")).click();
        shown << spelling.Word();
        EXPECT_FALSE(spelling.SuggestionList().count() == 0);
        spelling.Button(QStringLiteral("btnIgnore")).click();
        // An empty word means the walk has reached the end of the text.
        shown << spelling.Word();
        return dialog.result();
    };
    QStringList information;
    Window().OnInformation = [&information](const QString& text) { information << text; };
    // From the menu, as a user starts it.
    QAction* command = nullptr;
    // Searches every menu-bar menu for the command, the way a user reaches it; the last match
    // found is kept.
    for (QAction* menu : Window().Inner().menuBar()->actions())
        if (menu->menu())
            for (QAction* action : menu->menu()->actions())
                if (action->objectName() == QLatin1String("ActionSpellCheck"))
                    command = action;
    ASSERT_NE(command, nullptr);
    command->trigger();
    // "teh" is changed, "wrold" is ignored, and the empty word shows that the walk ended.
    EXPECT_EQ(shown, (QStringList{"teh", "wrold", ""}));
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("A cat saw the dog. The wrold is big."));
    EXPECT_EQ(information, QStringList{"Spell check finished."});
    // The change is one undo step.
    Window().Action(QStringLiteral("ActionUndo"))->trigger();
    // A single undo brings back "teh", so the change was one step.
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("A cat saw teh dog. The wrold is big."));
}

TEST_F(TextEditorSpelling, SpellCheckRefusesAChangePastALimitOfTheTextAndKeepsTheWordShown)
{
    // "A cat saw teh wrold " and pictures that fill the stored text to its last byte.
    QByteArray photo = TextEditorDataFile("red.png");
    // Each picture stays 100 KiB under the per-picture limit, padded with zero bytes, so that only
    // the limit on the whole stream is reached.
    photo.resize(RTMaxPictureBytes - 100 * 1024, '\0');
    const QString words = QStringLiteral("A cat saw teh wrold ");
    TRTDocument doc = PlainText(words);
    auto& items = std::get<TRTParagraph>(doc.Blocks.front()).Items;
    for (int i = 0; i < 4; ++i)
        items.emplace_back(TRTPicture{photo, 4, 3, {}, false});
    items.emplace_back(TRTPicture{TextEditorDataFile("red.png"), 4, 3, {}, false});
    const TRTStyleSheet sheet = TRTStyleSheet::Initial();
    QByteArray last = TextEditorDataFile("red.png");
    // The last picture grows by exactly the bytes still free under RTMaxStreamBytes. For example,
    // if the check reports the limit minus 5000 bytes, 5000 zero bytes are added, so any later
    // growth of the text is refused.
    last.resize(last.size() + RTMaxStreamBytes - CheckRichTextStream(doc, &sheet).Bytes, '\0');
    std::get<TRTPicture>(items.back()).Bytes = last;
    Load(doc, sheet);
    ASSERT_EQ(Editor().SaveStream().size(), RTMaxStreamBytes);

    // A longer word is refused, by Change and by Change All, each time told, and the word stays
    // shown; one of the same length is taken and the walk goes on.
    QStringList shown;
    QStringList refused;
    // "thee" is one character longer than "teh" and must be refused; "the" keeps the size and is
    // taken.
    Window().OnExecDialog = [&](QDialog& dialog) {
        auto& spelling = dynamic_cast<TfrmSpellCheck&>(dialog);
        for (const char* button : {"btnChange", "btnChangeAll"}) {
            spelling.ChangeTo().setText(QStringLiteral("thee"));
            spelling.Button(QString::fromLatin1(button)).click();
            shown << spelling.Word();
        }
        // The refusal messages are moved out here, so the later check that m_Messages is empty
        // covers only what follows.
        refused = m_Messages;
        m_Messages.clear();
        spelling.ChangeTo().setText(QStringLiteral("the"));
        spelling.Button(QStringLiteral("btnChange")).click();
        shown << spelling.Word();
        return dialog.result();
    };
    Window().OnInformation = [](const QString&) {};
    Window().Action(QStringLiteral("ActionSpellCheck"))->trigger();
    // "teh" is shown twice because each refusal keeps it, and "wrold" comes next once "the" is
    // taken.
    EXPECT_EQ(shown, (QStringList{"teh", "teh", "wrold"}));
    // Both Change and Change All report the stream-size limit message.
    EXPECT_EQ(refused, QStringList(2, RichTextLimitMessage(TRTLimit::StreamBytes)));
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Editor().toPlainText().startsWith(QStringLiteral("A cat saw the wrold "))) << Editor().toPlainText().toStdString();
    // The stream stays exactly at the limit, because the accepted word has the same length.
    EXPECT_EQ(Editor().SaveStream().size(), RTMaxStreamBytes);
    // The change taken is one undo step, the refused ones none.
    Window().Action(QStringLiteral("ActionUndo"))->trigger();
    EXPECT_TRUE(Editor().toPlainText().startsWith(words));
    // One undo restores the original and no step remains, so the refused changes left no undo
    // step.
    EXPECT_FALSE(Editor().document()->isUndoAvailable());
}

TEST_F(TextEditorSpelling, SpellCheckFromTheToolBarChangesAllIgnoresAllAddsAndCloses)
{
    // The text holds "teh" four times, "wrold" twice and "zorbify" twice, which gives the 8 marks
    // of the "close" case. In the second case, a single Ignore leaves the first "teh" marked while
    // Ignore All clears both "wrold" marks, which leaves 3 marks.
    const QString text = QStringLiteral("teh cat saw teh dog. teh wrold is wrold. zorbify zorbify teh");
    struct TClick
    {
        const char* Button;
        const char* ChangeTo;   // typed into "Change to" first, when not null
    };
    struct TCase
    {
        const char* Name;
        std::vector<TClick> Clicks;
        QStringList Shown;      // the word shown before each click, then after the last one
        const char* Text;       // the text afterwards
        QStringList Personal;   // words the personal word list file holds afterwards
        int Marks;              // misspelling marks left in the text
        int UndoSteps;          // the steps that take the text back
    };
    const std::vector<TCase> cases = {
        {"change all reaches occurrences beyond other misspellings",
         {{"btnChangeAll", "the"}, {"btnClose", nullptr}},
         {"teh", "wrold", "wrold"},
         "the cat saw the dog. the wrold is wrold. zorbify zorbify the",
         {},
         4,
         1},
        {"change all leaves an occurrence ignored before",
         {{"btnIgnore", nullptr}, {"btnChangeAll", "the"}, {"btnIgnoreAll", nullptr}, {"btnClose", nullptr}},
         {"teh", "teh", "wrold", "zorbify", "zorbify"},
         "teh cat saw the dog. the wrold is wrold. zorbify zorbify the",
         {},
         3,
         1},
        {"ignore all skips the other occurrences",
         {{"btnIgnoreAll", nullptr}, {"btnIgnore", nullptr}, {"btnClose", nullptr}},
         {"teh", "wrold", "wrold", "wrold"},
         "teh cat saw teh dog. teh wrold is wrold. zorbify zorbify teh",
         {},
         4,
         0},
        {"add writes the word list and skips the other occurrences",
         {{"btnAdd", nullptr}, {"btnClose", nullptr}},
         {"teh", "wrold", "wrold"},
         "teh cat saw teh dog. teh wrold is wrold. zorbify zorbify teh",
         {"teh"},
         4,
         0},
        {"close stops at once",
         {{"btnClose", nullptr}},
         {"teh", "teh"},
         "teh cat saw teh dog. teh wrold is wrold. zorbify zorbify teh",
         {},
         8,
         0},
        {"to the end",
         {{"btnChangeAll", "the"}, {"btnChangeAll", "world"}, {"btnAdd", nullptr}},
         {"teh", "wrold", "zorbify", ""},
         "the cat saw the dog. the world is world. zorbify zorbify the",
         {"zorbify"},
         0,
         2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh speller for each case: ignored words last as long as it does.
        m_Window.reset();
        // Removes the personal list so a word added in one case does not carry into the next.
        QFile::remove(m_Home.filePath(QStringLiteral(".aspell.en.pws")));
        // Only the base SetUp runs again, to make a new window; the environment already points at
        // the temporary home.
        TextEditorFixture::SetUp();
        Load(PlainText(text));
        Window().show();
        QStringList shown;
        int result = -1;
        // The dialog runs modally; the clicks come from its own event loop. One left open after them
        // ends with -1.
        Window().OnExecDialog = [&](QDialog& dialog) {
            auto& spelling = dynamic_cast<TfrmSpellCheck&>(dialog);
            // A zero-time timer runs the clicks once exec's own loop is running, so they are
            // handled as they would be in an open modal dialog.
            QTimer::singleShot(0, &dialog, [&] {
                for (const TClick& click : c.Clicks) {
                    shown << spelling.Word();
                    if (click.ChangeTo)
                        spelling.ChangeTo().setText(QString::fromLatin1(click.ChangeTo));
                    QTest::mouseClick(&spelling.Button(QString::fromLatin1(click.Button)), Qt::LeftButton);
                }
                shown << spelling.Word();
                // A dialog still open after the last click is ended with -1 so exec returns and
                // the test cannot hang.
                if (spelling.isVisible())
                    spelling.done(-1);
            });
            result = dialog.exec();
            return result;
        };
        QStringList information;
        Window().OnInformation = [&information](const QString& message) { information << message; };
        // The Spell tool bar's button, as a user starts it.
        QToolBar* bar = Window().Inner().findChild<QToolBar*>(QStringLiteral("tbSpell"));
        ASSERT_NE(bar, nullptr);
        QWidget* button = bar->widgetForAction(Window().Action(QStringLiteral("ActionSpellCheck")));
        ASSERT_NE(button, nullptr);
        // A real mouse click on the tool bar's button, the way a user starts the check.
        QTest::mouseClick(button, Qt::LeftButton);

        EXPECT_EQ(shown, c.Shown);
        // A walk that reached the end (empty last word) is expected to return Accepted; one
        // stopped by Close is expected to return Rejected.
        EXPECT_EQ(result, c.Shown.back().isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
        EXPECT_EQ(Editor().toPlainText(), QString::fromLatin1(c.Text));
        EXPECT_EQ(information, QStringList{"Spell check finished."});
        QStringList personal;
        QFile file(m_Home.filePath(QStringLiteral(".aspell.en.pws")));
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n').mid(1))   // the first line is the header
                if (!line.isEmpty())
                    personal << QString::fromUtf8(line);
        EXPECT_EQ(personal, c.Personal);
        // Lets live marking settle after the dialog's changes, ignores and additions before the
        // marks are counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(int(Marks().size()), c.Marks);
        // Each Change All is one undo step.
        for (int step = 0; step < c.UndoSteps; ++step) {
            EXPECT_NE(Editor().toPlainText(), text);
            Window().Action(QStringLiteral("ActionUndo"))->trigger();
        }
        // Once the listed undo steps are taken the original text is back and no further step
        // remains, so each Change All made exactly one step.
        EXPECT_EQ(Editor().toPlainText(), text);
        EXPECT_FALSE(Editor().document()->isUndoAvailable());
    }
}

// While slices wait, edits above, at and below the next block to check: the waiting position moves
// with them, and once the event loop has run dry every block holds exactly the marks of its misspelled
// words, shown as layout formats when it is painted.
TEST_F(TextEditorSpelling, WaitingSlicesFollowEditsAndEveryBlockEndsMarkedRight)
{
    constexpr int Paragraphs = 120;
    constexpr int Pending = 40;
    // Each paragraph starts with its loaded index, which SpellWords skips as a number. This lets
    // the test tell which loaded paragraph a block came from after edits renumber the blocks.
    const auto paragraph = [](int i) {
        return i % 2 ? QStringLiteral("%1 a wrold of good words").arg(i) : QStringLiteral("%1 the cat saw teh dog").arg(i);
    };
    // The text's misspellings; every other word is right.
    const QStringList misspelled = {"teh", "wrold", "recieve", "seperate", "zorbify"};
    TRTDocument doc;
    for (int i = 0; i < Paragraphs; ++i)
        doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, paragraph(i), {}}}});

    enum class TEdit { DeleteParagraph, DeleteRun, InsertParagraph, TypeAtEnd, TypeAtStart, CorrectWord };
    struct TCase
    {
        const char* Name;
        TEdit Edit;
        int Block;     // the block edited (the first one of a run)
        int Waiting;   // the loaded paragraph the waiting position is in afterwards
    };
    const std::vector<TCase> cases = {
        {"a paragraph deleted above", TEdit::DeleteParagraph, 20, Pending},
        {"the waiting paragraph deleted", TEdit::DeleteParagraph, Pending, Pending + 1},
        {"a paragraph deleted below", TEdit::DeleteParagraph, 60, Pending},
        {"paragraphs deleted across the waiting one", TEdit::DeleteRun, Pending - 2, Pending + 3},
        {"a paragraph inserted above", TEdit::InsertParagraph, 20, Pending},
        {"a paragraph inserted before the waiting one", TEdit::InsertParagraph, Pending, Pending},
        {"a paragraph inserted below", TEdit::InsertParagraph, 60, Pending},
        {"typed at the end of a checked paragraph", TEdit::TypeAtEnd, 20, Pending},
        {"typed at the end of the waiting paragraph", TEdit::TypeAtEnd, Pending, Pending},
        {"typed at the start of the waiting paragraph", TEdit::TypeAtStart, Pending, Pending},
        {"typed at the end of a waiting paragraph below", TEdit::TypeAtEnd, 60, Pending},
        {"a misspelling corrected in the waiting paragraph", TEdit::CorrectWord, Pending, Pending},
        {"a misspelling corrected below", TEdit::CorrectWord, 80, Pending},
    };
    Window().resize(500, 400);
    Window().show();
    TSpellHighlighter& highlighter = Window().Highlighter();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Loading starts a new pass: the blocks on screen are marked, the others wait.
        Load(doc);
        QTextDocument& document = *Editor().document();
        ASSERT_TRUE(highlighter.Marking());
        // After this call, block Pending is where checking resumes and is not yet checked.
        highlighter.MarkSlice(Pending);
        ASSERT_EQ(highlighter.PendingBlock().blockNumber(), Pending);
        ASSERT_FALSE(highlighter.Checked(document.findBlockByNumber(Pending)));

        QTextCursor cursor(document.findBlockByNumber(c.Block));
        switch (c.Edit) {
        case TEdit::DeleteParagraph:
        case TEdit::DeleteRun:
            // Keeping the anchor at the block start and moving 1 or 5 blocks on selects that many
            // whole paragraphs, which are then removed.
            cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, c.Edit == TEdit::DeleteRun ? 5 : 1);
            cursor.removeSelectedText();
            break;
        case TEdit::InsertParagraph:
            // Typed at a block's start and followed by a block break, so a new paragraph with two
            // misspellings lands before the edited one.
            cursor.insertText(QStringLiteral("zorbify recieve the dog"));
            cursor.insertBlock();
            break;
        case TEdit::TypeAtEnd:
        case TEdit::TypeAtStart:
            if (c.Edit == TEdit::TypeAtEnd)
                cursor.movePosition(QTextCursor::EndOfBlock);
            Editor().setTextCursor(cursor);
            Type(c.Edit == TEdit::TypeAtEnd ? QStringLiteral(" and recieve it") : QStringLiteral("seperate "));
            break;
        case TEdit::CorrectWord: {
            const int at = int(cursor.block().text().indexOf(QStringLiteral("teh")));
            ASSERT_GE(at, 0);
            // Selects the "eh" of "teh" so that typing "he" gives "the" without changing the
            // block's length.
            cursor.setPosition(cursor.position() + at + 1);
            cursor.setPosition(cursor.position() + 2, QTextCursor::KeepAnchor);
            Editor().setTextCursor(cursor);
            Type(QStringLiteral("he"));
            break;
        }
        }
        // The waiting position moved with the edit.
        ASSERT_TRUE(highlighter.Marking());
        // The pending block is recognized by the index word it began with.
        EXPECT_TRUE(highlighter.PendingBlock().text().split(u' ').contains(QString::number(c.Waiting)))
            << highlighter.PendingBlock().text().toStdString();

        // The turn limit turns a pass that never ends into a failure instead of a hang.
        for (int turns = 0; highlighter.Marking() && turns < 10000; ++turns)
            QCoreApplication::processEvents();
        ASSERT_FALSE(highlighter.Marking());

        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            SCOPED_TRACE(block.text().toStdString());
            std::vector<std::pair<int, int>> expected;
            // The expected marks are the SpellWords of each block that appear in the misspelled
            // list; every other word in the text is known.
            for (const TSpellWord& word : SpellWords(block.text()))
                if (misspelled.contains(block.text().mid(word.Start, word.Length)))
                    expected.emplace_back(word.Start, word.Length);
            EXPECT_TRUE(highlighter.Checked(block));
            std::vector<std::pair<int, int>> kept;
            for (const QTextLayout::FormatRange& range : highlighter.Marks(block))
                kept.emplace_back(range.start, range.length);
            EXPECT_EQ(kept, expected);
            // Painted, the block shows them.
            Editor().setTextCursor(QTextCursor(block));
            Editor().ensureCursorVisible();
            Editor().viewport()->repaint();
            EXPECT_EQ(Marks(block.blockNumber()), expected);
        }
    }
}

// The slices read the text once and keep it while they wait: an edit made meanwhile must make them
// read it again, or they would ask about words gone or cut at shifted places. Each paragraph holds a
// word of its own, so the speller is asked about exactly the words of the paragraphs checked before
// the edit and those of the text as edited.
TEST_F(TextEditorSpelling, WaitingSlicesAskAboutTheTextAsEdited)
{
    constexpr int Paragraphs = 120;
    constexpr int Pending = 40;
    // Gives each paragraph a word of its own, "zz" followed by i in base 26 letters: 0 gives
    // "zzaa" and 27 gives "zzbb".
    const auto own = [](int i) { return QStringLiteral("zz") + QChar(u'a' + i / 26) + QChar(u'a' + i % 26); };
    struct TCase
    {
        const char* Name;
        int Block;     // the first paragraph edited
        bool Insert;   // paragraphs inserted there, or ten deleted
    };
    const std::vector<TCase> cases = {
        {"paragraphs deleted below the waiting one", 60, false},
        {"paragraphs deleted above the waiting one", 20, false},
        {"paragraphs deleted across the waiting one", Pending - 5, false},
        {"paragraphs inserted above the waiting one", 20, true},
    };
    Window().resize(500, 300);
    Window().show();
    TSpellHighlighter& highlighter = Window().Highlighter();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRTDocument doc;
        for (int i = 0; i < Paragraphs; ++i)
            doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QStringLiteral("the cat saw ") + own(i), {}}}});
        Load(doc);
        QTextDocument& document = *Editor().document();
        ASSERT_TRUE(highlighter.Marking());
        highlighter.MarkSlice(Pending);
        QTextCursor cursor(document.findBlockByNumber(c.Block));
        if (c.Insert) {
            // The newlines split the inserted text into two new paragraphs before block c.Block.
            cursor.insertText(QStringLiteral("a new paragraph\nand another one\n"));
        } else {
            // Selects from block c.Block's start to block c.Block+10's start, which removes ten
            // paragraphs.
            cursor.setPosition(document.findBlockByNumber(c.Block + 10).position(), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        for (int turns = 0; highlighter.Marking() && turns < 10000; ++turns)
            QCoreApplication::processEvents();
        ASSERT_FALSE(highlighter.Marking());
        QSet<QString> words;
        // The own words of paragraphs 0 to 39 were asked before the edit, even for those deleted
        // afterwards.
        for (int i = 0; i < Pending; ++i)
            words.insert(own(i));
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (const TSpellWord& word : SpellWords(block.text()))
                words.insert(block.text().mid(word.Start, word.Length));
        // The cache holds one entry per word asked, so an entry for a word deleted below, or for a
        // fragment cut at a shifted place, would make it larger than this set.
        EXPECT_EQ(highlighter.CacheSize(), words.size());
    }
}

// Live checking started on an empty text leaves the marks of edits to QSyntaxHighlighter; started on
// a loaded text (a window opened on a stored text) it sets them itself. Each edit must end with the
// same layout formats either way (under input-method composition too), marking exactly the misspelled
// words, and with the undo steps and modified flag of the same edit without live checking.
TEST_F(TextEditorSpelling, EditsAreMarkedAlikeWhetherCheckingStartedOnAnEmptyOrALoadedText)
{
    // The first block is 17 characters long, so position 17 is its end and the second block starts
    // at 18. Position 30 is offset 12 of the second block, where "teh" begins.
    const QString text = QStringLiteral("A wrold of words.\nThe cat saw teh dog.");
    const QStringList misspelled = {"wrold", "teh", "recieve", "seperate", "zorbify"};
    const auto at = [this](int position) {
        QTextCursor cursor(Editor().document());
        cursor.setPosition(position);
        return cursor;
    };
    // Sends a preedit with a single underline across its whole length and an optional commit
    // string, the way an input method composes.
    const auto compose = [this](const QString& preedit, const QString& commit) {
        QTextCharFormat underline;
        underline.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        QInputMethodEvent event(preedit, {{QInputMethodEvent::TextFormat, 0, int(preedit.size()), underline}});
        event.setCommitString(commit);
        QApplication::sendEvent(&Editor(), &event);
    };
    struct TCase
    {
        const char* Name;
        std::function<void()> Edit;
        bool Composing;   // the first block is left under composition
    };
    const std::vector<TCase> cases = {
        {"typed at the end", [&] { Editor().setTextCursor(at(int(text.size()))); Type(QStringLiteral(" recieve it")); }, false},
        {"a misspelling typed over", [&] { Select(2, 7); Type(QStringLiteral("world")); }, false},
        {"a paragraph inserted",
         [&] {
             QTextCursor cursor = at(17);
             cursor.insertBlock();
             cursor.insertText(QStringLiteral("seperate lines"));
         },
         false},
        {"two paragraphs pasted at the start", [&] { at(0).insertText(QStringLiteral("zorbify one\nteh two\n")); }, false},
        {"a misspelling deleted",
         [&] {
             QTextCursor cursor = at(30);
             cursor.setPosition(34, QTextCursor::KeepAnchor);
             cursor.removeSelectedText();
         },
         false},
        {"composing before a misspelling", [&] { Editor().setTextCursor(at(0)); compose(QStringLiteral("teh"), {}); }, true},
        {"a composition committed",
         [&] {
             Editor().setTextCursor(at(0));
             compose(QStringLiteral("teh"), {});
             compose({}, QStringLiteral("zorbify "));
         },
         false},
    };
    // Each edit runs three times: on typed-in text (Empty), on loaded text (Loaded), and with
    // checking detached (Off).
    enum class TStart { Empty, Loaded, Off };
    struct TResult
    {
        std::vector<QList<QTextLayout::FormatRange>> Formats;
        int UndoSteps = 0;
        bool Modified = false;
    };
    Window().resize(600, 400);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TResult> results;
        for (TStart start : {TStart::Empty, TStart::Loaded, TStart::Off}) {
            SCOPED_TRACE(int(start));
            // Loaded while hidden, checking starts when the window is shown.
            Window().hide();
            TRTDocument doc;
            if (start != TStart::Empty)
                for (const QString& paragraph : text.split(u'\n'))
                    doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, paragraph, {}}}});
            Load(doc);
            Window().show();
            QTextDocument& document = *Editor().document();
            if (start == TStart::Empty) {
                // The typed-in text is made to look freshly loaded, with no undo steps and no
                // modified flag, so all three runs start alike.
                QTextCursor(&document).insertText(text);
                document.clearUndoRedoStacks();
                document.setModified(false);
            }
            if (start == TStart::Off)
                Window().Highlighter().Start(nullptr);
            ASSERT_EQ(Editor().toPlainText(), text);
            c.Edit();
            Editor().viewport()->repaint();
            TResult result;
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
                result.Formats.push_back(block.layout()->formats());
            result.UndoSteps = document.availableUndoSteps();
            result.Modified = document.isModified();
            results.push_back(result);
            // The Off run has no marks, and a composition adds a format of its own, so the Marks
            // check does not fit either case.
            if (start == TStart::Off || c.Composing)
                continue;
            for (int b = 0; b < document.blockCount(); ++b) {
                const QString blockText = document.findBlockByNumber(b).text();
                SCOPED_TRACE(blockText.toStdString());
                std::vector<std::pair<int, int>> expected;
                for (const TSpellWord& word : SpellWords(blockText))
                    if (misspelled.contains(blockText.mid(word.Start, word.Length)))
                        expected.emplace_back(word.Start, word.Length);
                EXPECT_EQ(Marks(b), expected);
            }
        }
        // Empty and Loaded must give identical formats, and all three runs must agree on undo
        // depth and the modified flag.
        EXPECT_EQ(results[1].Formats, results[0].Formats);
        EXPECT_EQ(results[1].UndoSteps, results[2].UndoSteps);
        EXPECT_EQ(results[0].UndoSteps, results[2].UndoSteps);
        EXPECT_EQ(results[1].Modified, results[2].Modified);
        if (c.Composing) {
            // The composition keeps its own format; the mark of "wrold" moved past it.
            ASSERT_FALSE(results[1].Formats.empty());
            // The preedit "teh" sits at 0 to 3 with its single underline; "wrold", first at offset
            // 2, shifts by the 3 preedit characters to 5, length 5.
            const QList<QTextLayout::FormatRange>& first = results[1].Formats[0];
            ASSERT_EQ(first.size(), 2);
            EXPECT_EQ(std::make_pair(first[0].start, first[0].length), std::make_pair(0, 3));
            EXPECT_EQ(first[0].format.underlineStyle(), QTextCharFormat::SingleUnderline);
            EXPECT_EQ(std::make_pair(first[1].start, first[1].length), std::make_pair(5, 5));
            EXPECT_EQ(first[1].format.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
        }
    }
}

// A window opened on a text longer than the screen: the blocks below are checked in slices but get no
// layout formats until painted (QSyntaxHighlighter's own pass over the whole text would set them all).
TEST_F(TextEditorSpelling, OpeningOnALongTextLaysOutTheMarksOfThePaintedBlocksOnly)
{
    TRTDocument doc;
    // In "the cat saw teh dog", "teh" starts at offset 12, after "the cat saw ".
    for (int i = 0; i < 200; ++i)
        doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QStringLiteral("the cat saw teh dog"), {}}}});
    Window().resize(500, 300);
    Load(doc);
    Window().show();
    TSpellHighlighter& highlighter = Window().Highlighter();
    for (int turns = 0; highlighter.Marking() && turns < 10000; ++turns)
        QCoreApplication::processEvents();
    ASSERT_FALSE(highlighter.Marking());
    const QTextBlock first = Editor().document()->firstBlock();
    const QTextBlock last = Editor().document()->lastBlock();
    EXPECT_EQ(Marks(0), (std::vector<std::pair<int, int>>{{12, 3}}));
    EXPECT_TRUE(highlighter.Checked(first));
    EXPECT_TRUE(highlighter.Checked(last));
    // The highlighter keeps one mark for the last block, yet its layout holds none until that
    // block is painted.
    ASSERT_EQ(highlighter.Marks(last).size(), 1);
    EXPECT_TRUE(last.layout()->formats().isEmpty());
    // Painted, it shows them.
    Editor().setTextCursor(QTextCursor(last));
    Editor().ensureCursorVisible();
    Editor().viewport()->repaint();
    EXPECT_EQ(Marks(last.blockNumber()), (std::vector<std::pair<int, int>>{{12, 3}}));
}

// What a pass paints on screen: it repaints only the blocks whose marks changed, so the screen must then
// be what a repaint of everything shows, marks included.
TEST_F(TextEditorSpelling, TheScreenAfterAPassIsWhatAWholeRepaintShows)
{
    TRTDocument doc;
    for (int i = 0; i < 60; ++i) {
        // Only every third paragraph (i % 3 == 1) holds a misspelling.
        const QString text = i % 3 == 1 ? QStringLiteral("the cat saw teh dog") : QStringLiteral("the cat saw the dog");
        doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, text, {}}}});
    }
    Window().resize(500, 300);
    Load(doc);
    Window().show();
    TSpellHighlighter& highlighter = Window().Highlighter();
    QWidget& viewport = *Editor().viewport();
    // The window's pixels as last painted (not painted again as QWidget::grab would).
    const auto screen = [&] {
        QCoreApplication::processEvents();
        const QRect area(viewport.mapTo(&Window(), QPoint(0, 0)), viewport.size());
        // grabWindow reads back the pixels already on screen rather than asking the widget to
        // paint again.
        const QPixmap shot =
            Window().screen()->grabWindow(Window().winId(), area.x(), area.y(), area.width(), area.height());
        return shot.toImage();
    };
    // Detaching first captures the screen without marks; reattaching starts a new pass over the
    // loaded text.
    highlighter.Start(nullptr);
    const QImage unmarked = screen();
    highlighter.Start(Editor().document());
    for (int turns = 0; highlighter.Marking() && turns < 10000; ++turns)
        QCoreApplication::processEvents();
    ASSERT_FALSE(highlighter.Marking());
    const QImage passed = screen();
    viewport.repaint();
    const QImage whole = screen();
    ASSERT_FALSE(whole.isNull());
    // Marks must have changed the screen, and the pass must match a full repaint pixel for pixel.
    EXPECT_NE(passed, unmarked);
    EXPECT_EQ(passed, whole);
}

class TextEditorWithoutDictionaries : public TextEditorSpellingFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Empty.isValid());
        // The dictionary and data folders both point at the empty temporary folder, through the
        // same %2, so libaspell finds no dictionary.
        Point(QStringLiteral("home-dir %1; dict-dir %2; data-dir %2").arg(m_Home.path(), m_Empty.path()));
        TextEditorFixture::SetUp();
    }
    QTemporaryDir m_Empty;
};

TEST_F(TextEditorWithoutDictionaries, TheBoxSaysSoSpellCheckIsOffAndNothingIsMarked)
{
    EXPECT_TRUE(Window().Speller().Dictionaries().isEmpty());
    // The single entry is a placeholder, and the box is disabled.
    EXPECT_EQ(Window().DictionaryBox().count(), 1);
    EXPECT_EQ(Window().DictionaryBox().currentText(), QStringLiteral("No dictionaries available"));
    EXPECT_FALSE(Window().DictionaryBox().isEnabled());
    EXPECT_FALSE(Window().Action(QStringLiteral("ActionSpellCheck"))->isEnabled());
    Load({});
    ShowAndType(QStringLiteral("teh wrold "));
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("teh wrold "));
    Select(1, 1);
    Window().PopupMenuPopup();
    // With no speller, the menu starts straight with Cut and has no spelling items.
    EXPECT_EQ(MenuItems().first(), QStringLiteral("ActionCut"));
}

} // namespace

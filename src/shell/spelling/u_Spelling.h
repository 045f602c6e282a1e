#pragma once

// The program's spelling layer over libaspell's C API: the installed dictionaries in libaspell's
// order, one UTF-8 speller for the chosen language, the misspelling test, suggestions, words ignored
// until the program ends and the personal word list. GUI thread only: a libaspell speller must not
// be used from two threads, so nothing here is asked from another one.

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

struct AspellSpeller;

class TSpeller
{
public:
    // Lists the dictionaries and loads the speller of libaspell's default language (or of the first
    // dictionary). The settings of ASPELL_CONF apply to the list as they apply to the speller.
    TSpeller();
    ~TSpeller();
    TSpeller(const TSpeller&) = delete;
    TSpeller& operator=(const TSpeller&) = delete;

    // The dictionary names (en, en_GB, en_GB-ise...) as libaspell lists them.
    const QStringList& Dictionaries() const { return m_Dictionaries; }
    // Whether a speller is loaded.
    bool Active() const { return m_Speller != nullptr; }
    // The name of the loaded speller's dictionary, empty without one.
    QString LanguageName() const { return m_Language >= 0 ? m_Dictionaries.value(m_Language) : QString(); }
    // Loads the speller of that dictionary; without success none is loaded and the reason is kept.
    bool SetLanguage(int index);

    bool IsMisspelled(const QString& word) const;
    // libaspell's suggestions in its order.
    QStringList Suggestions(const QString& word) const;
    // The word passes from now until the program ends.
    void Ignore(const QString& word);
    // Adds the word to the personal word list and saves the list; raises EVEError with libaspell's
    // message when it refuses the word or cannot save.
    void AddToPersonal(const QString& word);
    // Why the last speller could not be made.
    QString Error() const { return m_Error; }

private:
    void Release();

    QStringList m_Dictionaries;
    AspellSpeller* m_Speller = nullptr;
    int m_Language = -1;
    QSet<QString> m_Ignored;
    QString m_Error;
};

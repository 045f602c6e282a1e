#pragma once

// The dictionary box of the rich-text editor's Spell tool bar: the speller's dictionaries whose names
// are language codes of LanguageNames, shown by their English names in the speller's order. Without
// a dictionary it shows "No dictionaries available" and is disabled.

#include <QComboBox>
#include <QStringList>

#include <array>

class TSpeller;

struct TLanguageName
{
    const char* Code;
    const char* Name;
};

class TDictionaryBox : public QComboBox
{
    Q_OBJECT
public:
    // The language codes (ISO 639 in its older form, and four regions) with their names, searched in order.
    static const std::array<TLanguageName, 140> LanguageNames;

    TDictionaryBox(TSpeller& speller, QWidget* parent);

    // Fills the box from the speller and selects the entry of the current dictionary.
    void BuildDictionaryBox();
    // The speller's dictionaries, in its order.
    void LoadDictionaries();
    // Those dictionaries whose name is a code of LanguageNames, in the same order.
    void FillDictionaryCodes();
    // The name of a code (compared upper-cased), or nothing.
    static QString LanguageNameOfCode(const QString& code);
    // The speller's position of the selected entry's dictionary, -1 when there is none.
    int SelectedDictionaryIndex() const;

    const QStringList& Dictionaries() const { return m_Dictionaries; }
    const QStringList& DictionaryCodes() const { return m_DictionaryCodes; }

private:
    TSpeller& m_Speller;
    QStringList m_Dictionaries;
    QStringList m_DictionaryCodes;
};

// The dictionary box of the rich-text editor's Spell tool bar: the speller's dictionaries by name.

#include "c_DictionaryBox.h"

#include "u_Spelling.h"

// LanguageNameOfCode searches this table in order and returns the first entry whose code matches,
// so the regional entries such as EN_GB only match a name carrying that region.
const std::array<TLanguageName, 140> TDictionaryBox::LanguageNames = {{
    {"AA", "Afar"},
    {"AB", "Abkhazian"},
    {"AF", "Afrikaans"},
    {"AM", "Amharic"},
    {"AR", "Arabic"},
    {"AS", "Assamese"},
    {"AY", "Aymara"},
    {"AZ", "Azerbaijani"},
    {"BA", "Bashkir"},
    {"BE", "Byelorussian"},
    {"BG", "Bulgarian"},
    {"BH", "Bihari"},
    {"BI", "Bislama"},
    {"BN", "Bengali, Bangla"},
    {"BO", "Tibetan"},
    {"BR", "Breton"},
    {"CA", "Catalan"},
    {"CO", "Corsican"},
    {"CS", "Czech"},
    {"CY", "Welsh"},
    {"DA", "Danish"},
    {"DE", "German"},
    {"DZ", "Bhutani"},
    {"EL", "Greek"},
    {"EN", "English"},
    {"EN_GB", "English (GB)"},
    {"EN_US", "English (US)"},
    {"EN_CA", "English (CA)"},
    {"EO", "Esperanto"},
    {"ES", "Spanish"},
    {"ET", "Estonian"},
    {"EU", "Basque"},
    {"FA", "Persian"},
    {"FI", "Finnish"},
    {"FJ", "Fiji"},
    {"FO", "Faeroese"},
    {"FR", "French"},
    {"FR_CH", "French (CH)"},
    {"FY", "Frisian"},
    {"GA", "Irish"},
    {"GD", "Gaelic, Scots Gaelic"},
    {"GL", "Galician"},
    {"GN", "Guarani"},
    {"GU", "Gujarati"},
    {"HA", "Hausa"},
    {"HI", "Hindi"},
    {"HR", "Croatian"},
    {"HU", "Hungarian"},
    {"HY", "Armenian"},
    {"IA", "Interlingua"},
    {"IE", "Interlingue"},
    {"IK", "Inupiak"},
    {"IN", "Indonesian"},
    {"IS", "Icelandic"},
    {"IT", "Italian"},
    {"IW", "Hebrew"},
    {"JA", "Japanese"},
    {"JI", "Yiddish"},
    {"JW", "Javanese"},
    {"KA", "Georgian"},
    {"KK", "Kazakh"},
    {"KL", "Greenlandic"},
    {"KM", "Cambodian"},
    {"KN", "Kannada"},
    {"KO", "Korean"},
    {"KS", "Kashmiri"},
    {"KU", "Kurdish"},
    {"KY", "Kirghiz"},
    {"LA", "Latin"},
    {"LN", "Lingala"},
    {"LO", "Laothian"},
    {"LT", "Lithuanian"},
    {"LV", "Latvian, Lettish"},
    {"MG", "Malagasy"},
    {"MI", "Maori"},
    {"MK", "Macedonian"},
    {"ML", "Malayalam"},
    {"MN", "Mongolian"},
    {"MO", "Moldavian"},
    {"MR", "Marathi"},
    {"MS", "Malay"},
    {"MT", "Maltese"},
    {"MY", "Burmese"},
    {"NA", "Nauru"},
    {"NE", "Nepali"},
    {"NL", "Dutch"},
    {"NO", "Norwegian"},
    {"OC", "Occitan"},
    {"OM", "Oromo, Afan"},
    {"OR", "Oriya"},
    {"PA", "Punjabi"},
    {"PL", "Polish"},
    {"PS", "Pashton, Pushto"},
    {"PT", "Portuguese"},
    {"QU", "Quechua"},
    {"RM", "Rhaeto-Romance"},
    {"RN", "Kirundi"},
    {"RO", "Romanian"},
    {"RU", "Russian"},
    {"RW", "Kinyarwanda"},
    {"SA", "Sanskrit"},
    {"SD", "Sindhi"},
    {"SG", "Sangro"},
    {"SH", "Serbo-Croatian"},
    {"SI", "Singhalese"},
    {"SK", "Slovak"},
    {"SL", "Slovenian"},
    {"SM", "Samoan"},
    {"SN", "Shona"},
    {"SO", "Somali"},
    {"SQ", "Albanian"},
    {"SR", "Serbian"},
    {"SS", "Siswati"},
    {"ST", "Sesotho"},
    {"SU", "Sudanese"},
    {"SV", "Swedish"},
    {"SW", "Swahili"},
    {"TA", "Tamil"},
    {"TE", "Tegulu"},
    {"TG", "Tajik"},
    {"TH", "Thai"},
    {"TI", "Tigrinya"},
    {"TK", "Turkmen"},
    {"TL", "Tagalog"},
    {"TN", "Setswana"},
    {"TO", "Tonga"},
    {"TR", "Turkish"},
    {"TS", "Tsonga"},
    {"TT", "Tatar"},
    {"TW", "Twi"},
    {"UK", "Ukrainian"},
    {"UR", "Urdu"},
    {"UZ", "Uzbek"},
    {"VI", "Vietnamese"},
    {"VO", "Volapuk"},
    {"WO", "Wolof"},
    {"XH", "Xhosa"},
    {"YO", "Yoruba"},
    {"ZH", "Chinese"},
    {"ZU", "Zulu"},
}};

TDictionaryBox::TDictionaryBox(TSpeller& speller, QWidget* parent) : QComboBox(parent), m_Speller(speller)
{
    setObjectName(QStringLiteral("tbxcboxDictList"));
    // The box widens to fit its longest language name.
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

void TDictionaryBox::LoadDictionaries()
{
    // An inactive speller gives no dictionaries, which BuildDictionaryBox turns into the disabled
    // placeholder entry.
    m_Dictionaries = m_Speller.Active() ? m_Speller.Dictionaries() : QStringList();
}

void TDictionaryBox::FillDictionaryCodes()
{
    m_DictionaryCodes.clear();
    // The speller's order is kept; a name is left out unless it matches a table code whole, so
    // "en_gb" is kept while a name such as "en-GB" is not.
    for (const QString& name : m_Dictionaries)
        if (!LanguageNameOfCode(name).isEmpty())
            m_DictionaryCodes << name;
}

QString TDictionaryBox::LanguageNameOfCode(const QString& code)
{
    // Upper-casing lets "de" match "DE" and give "German"; the bytes are compared with each table
    // code in turn.
    const QByteArray upper = code.toUpper().toLatin1();
    for (const TLanguageName& entry : LanguageNames)
        if (upper == entry.Code)
            return QString::fromLatin1(entry.Name);
    return {};
}

void TDictionaryBox::BuildDictionaryBox()
{
    // Signals are blocked, so the clearing, refilling and selection below reach no listener as
    // index changes.
    QSignalBlocker blocker(this);
    clear();
    LoadDictionaries();
    if (m_Dictionaries.isEmpty()) {
        // With the codes emptied, the placeholder at index 0 is out of range for
        // SelectedDictionaryIndex, which then returns -1.
        m_DictionaryCodes.clear();
        addItem(tr("No dictionaries available"));
        setEnabled(false);
        return;
    }
    FillDictionaryCodes();
    // Box entry i is the language of m_DictionaryCodes[i], which is how SelectedDictionaryIndex
    // maps an entry back to its code.
    for (const QString& code : m_DictionaryCodes)
        addItem(LanguageNameOfCode(code));
    // The entry whose code is the current dictionary's name; none when it is not in the box.
    setCurrentIndex(int(m_DictionaryCodes.indexOf(m_Speller.LanguageName())));
    setEnabled(true);
}

int TDictionaryBox::SelectedDictionaryIndex() const
{
    const int selected = currentIndex();
    // This covers no selection (-1) and the placeholder entry.
    if (selected < 0 || selected >= m_DictionaryCodes.size())
        return -1;
    const QString& code = m_DictionaryCodes[selected];
    // Codes are a subset of the dictionaries, so the positions can differ: with dictionaries "de",
    // "xx", "fr" the box shows German and French, and choosing French (entry 1) returns 2. The
    // first case-insensitive match wins.
    for (int i = 0; i < m_Dictionaries.size(); ++i)
        if (m_Dictionaries[i].compare(code, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

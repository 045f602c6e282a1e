// The program's spelling layer over libaspell: dictionaries, the speller, suggestions, personal words.

#include "u_Spelling.h"

#include "VEAssert.h"

#include <aspell.h>

#include <QByteArray>

namespace {

// libaspell reads ASPELL_CONF only when it makes a speller; the list is made from the same settings.
void ApplyEnvironmentSettings(AspellConfig* config)
{
    // ASPELL_CONF is read as entries separated by semicolons, each a key, a space, then a value.
    // For example, "lang en_GB; home-dir /x" sets lang to en_GB and home-dir to /x. Entries with
    // no space after the key are skipped.
    const QString settings = qEnvironmentVariable("ASPELL_CONF");
    for (const QString& part : settings.split(u';', Qt::SkipEmptyParts)) {
        const QString entry = part.trimmed();
        const qsizetype blank = entry.indexOf(u' ');
        if (blank <= 0)
            continue;
        aspell_config_replace(config, entry.left(blank).toUtf8().constData(),
                              entry.mid(blank + 1).trimmed().toUtf8().constData());
    }
}

struct TConfigDeleter
{
    // Frees the config on every return path of its users.
    void operator()(AspellConfig* config) const { delete_aspell_config(config); }
};
using TConfig = std::unique_ptr<AspellConfig, TConfigDeleter>;

TConfig MakeConfig()
{
    TConfig config(new_aspell_config());
    ApplyEnvironmentSettings(config.get());
    return config;
}

} // namespace

TSpeller::TSpeller()
{
    const TConfig config = MakeConfig();
    // The list is read from the same environment-adjusted config, so it matches what SetLanguage
    // will load.
    AspellDictInfoList* list = get_aspell_dict_info_list(config.get());
    AspellDictInfoEnumeration* dictionaries = aspell_dict_info_list_elements(list);
    while (const AspellDictInfo* info = aspell_dict_info_enumeration_next(dictionaries))
        m_Dictionaries << QString::fromUtf8(info->name);
    delete_aspell_dict_info_enumeration(dictionaries);
    if (m_Dictionaries.isEmpty())
        return;
    // Uses the config's "lang" if it names a listed dictionary, otherwise the first one. For
    // example, "de" when only en entries are listed gives index 0.
    const char* language = aspell_config_retrieve(config.get(), "lang");
    const int position = language ? int(m_Dictionaries.indexOf(QString::fromUtf8(language))) : -1;
    SetLanguage(position >= 0 ? position : 0);
}

TSpeller::~TSpeller()
{
    Release();
}

void TSpeller::Release()
{
    // Resetting m_Language makes the next SetLanguage build a speller even for the same index.
    if (m_Speller)
        delete_aspell_speller(m_Speller);
    m_Speller = nullptr;
    m_Language = -1;
}

bool TSpeller::SetLanguage(int index)
{
    if (index < 0 || index >= m_Dictionaries.size())
        return false;
    if (index == m_Language && m_Speller)
        return true;
    Release();
    const TConfig config = MakeConfig();
    // The dictionary's own name, so that variants (en_GB-ise) load as listed.
    aspell_config_replace(config.get(), "master", m_Dictionaries[index].toUtf8().constData());
    aspell_config_replace(config.get(), "encoding", "utf-8");
    AspellCanHaveError* made = new_aspell_speller(config.get());
    // The old speller is already released here, so after a failure there is none. m_Error keeps
    // libaspell's message, and every word then counts as correct.
    if (aspell_error_number(made) != 0) {
        m_Error = QString::fromUtf8(aspell_error_message(made));
        delete_aspell_can_have_error(made);
        return false;
    }
    m_Speller = to_aspell_speller(made);
    m_Language = index;
    m_Error.clear();
    return true;
}

bool TSpeller::IsMisspelled(const QString& word) const
{
    // aspell_speller_check returns 0 only for a word it does not know, so an error result (-1)
    // counts as correct too.
    if (!m_Speller || word.isEmpty() || m_Ignored.contains(word))
        return false;
    const QByteArray bytes = word.toUtf8();
    return aspell_speller_check(m_Speller, bytes.constData(), int(bytes.size())) == 0;
}

QStringList TSpeller::Suggestions(const QString& word) const
{
    QStringList result;
    if (!m_Speller || word.isEmpty())
        return result;
    const QByteArray bytes = word.toUtf8();
    const AspellWordList* list = aspell_speller_suggest(m_Speller, bytes.constData(), int(bytes.size()));
    // A null list from libaspell gives no suggestions.
    if (!list)
        return result;
    AspellStringEnumeration* words = aspell_word_list_elements(list);
    while (const char* suggestion = aspell_string_enumeration_next(words))
        result << QString::fromUtf8(suggestion);
    delete_aspell_string_enumeration(words);
    return result;
}

void TSpeller::Ignore(const QString& word)
{
    if (!word.isEmpty())
        m_Ignored.insert(word);
}

void TSpeller::AddToPersonal(const QString& word)
{
    // The word lists are saved only when adding succeeded. Any libaspell error, from adding or
    // saving, is raised with its message.
    if (!m_Speller)
        throw EVEError("No dictionary is loaded.");
    const QByteArray bytes = word.toUtf8();
    aspell_speller_add_to_personal(m_Speller, bytes.constData(), int(bytes.size()));
    if (aspell_speller_error_number(m_Speller) == 0)
        aspell_speller_save_all_word_lists(m_Speller);
    if (aspell_speller_error_number(m_Speller) != 0)
        throw EVEError(aspell_speller_error_message(m_Speller));
}

// The preview browsers: the configured list with its F12 shortcuts, the default browser and the launch.

#include "CoreBrowsers.h"

#include "CoreFileAccess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

// Copies the name, file name and shortcut as plain fields, so no container's F12 or Ctrl+F12
// holder is updated; TBrowserContainer::Assign reapplies the shortcuts through its setters
// afterwards for that reason.
void TBrowser::Assign(const TBrowser& source)
{
    m_Name = source.m_Name;
    m_FileName = source.m_FileName;
    m_ShortCut = source.m_ShortCut;
}

// The list takes ownership. The returned pointer stays valid until Remove or CopyFrom destroys the
// browser, because the vector moves only the unique_ptr and never the object it points to.
TBrowser* TBrowserList::Add(std::unique_ptr<TBrowser> browser)
{
    VE_ASSERT(browser != nullptr, "TBrowserList::Add without a browser");
    m_Items.push_back(std::move(browser));
    return m_Items.back().get();
}

// Returns a non-owning pointer; the list keeps ownership.
TBrowser* TBrowserList::GetItem(int index) const
{
    VE_ASSERT(index >= 0 && index < Count(), "Browser index out of range");
    return m_Items[size_t(index)].get();
}

// Matches by pointer identity, not by name, so two browsers with equal fields are still told
// apart; an unknown or null pointer gives -1.
int TBrowserList::IndexOf(const TBrowser* browser) const
{
    const auto found = std::find_if(m_Items.begin(), m_Items.end(), [browser](const auto& item) { return item.get() == browser; });
    return found == m_Items.end() ? -1 : int(found - m_Items.begin());
}

// Erasing destroys the browser, so any pointer to it dangles afterwards; a pointer the list does
// not hold is ignored.
void TBrowserList::Remove(TBrowser* browser)
{
    const int index = IndexOf(browser);
    if (index >= 0)
        m_Items.erase(m_Items.begin() + index);
}

// Deep copy through TBrowser::Assign. The self check is needed because clear() would destroy the
// source's items before they are copied. Every old item is destroyed, so outside pointers into the
// list dangle.
void TBrowserList::CopyFrom(const TBrowserList& source)
{
    if (&source == this)
        return;
    m_Items.clear();
    for (const auto& item : source.m_Items) {
        auto copy = std::make_unique<TBrowser>();
        copy->Assign(*item);
        m_Items.push_back(std::move(copy));
    }
}

// Does not look at the new browser's shortcut; it becomes a holder only through SetF12Browser or
// SetCtrlF12Browser.
TBrowser* TBrowserContainer::Add(std::unique_ptr<TBrowser> browser)
{
    return m_List.Add(std::move(browser));
}

// The holders are cleared before the list destroys the browser, so they never point at freed
// memory; a null or foreign pointer changes nothing.
void TBrowserContainer::Remove(TBrowser* browser)
{
    if (!browser || m_List.IndexOf(browser) < 0)
        return;
    if (m_F12Browser == browser)
        m_F12Browser = nullptr;
    if (m_CtrlF12Browser == browser)
        m_CtrlF12Browser = nullptr;
    m_List.Remove(browser);
}

void TBrowserContainer::Assign(const TBrowserContainer& source)
{
    if (&source == this)
        return;
    m_List.CopyFrom(source.m_List);
    // Both holders pointed into the list that CopyFrom just replaced, so they must be reset before
    // the setters run.
    m_F12Browser = nullptr;
    m_CtrlF12Browser = nullptr;
    // Through the setters, so that a damaged source with two F12 browsers gives one holder
    // and one shortcut, as reading the settings does.
    for (int i = 0; i < m_List.Count(); ++i) {
        // Example: the source lists A and B, both marked F12. SetF12Browser(A) makes A the holder,
        // then SetF12Browser(B) resets A to None and B holds F12, so the last one wins.
        TBrowser* browser = m_List.GetItem(i);
        if (browser->ShortCut() == TBrowserShortCut::F12)
            SetF12Browser(browser);
        else if (browser->ShortCut() == TBrowserShortCut::CtrlF12)
            SetCtrlF12Browser(browser);
    }
}

// Keeps the rule that each shortcut has at most one holder and that a holder's ShortCut matches
// its slot. The old holder loses its shortcut first. If the new browser held Ctrl+F12, that slot
// is emptied and its shortcut is overwritten with F12. Passing null only clears the slot.
void TBrowserContainer::SetF12Browser(TBrowser* browser)
{
    VE_ASSERT(!browser || m_List.IndexOf(browser) >= 0, "The F12 browser must belong to the browser list");
    if (m_F12Browser)
        m_F12Browser->SetShortCut(TBrowserShortCut::None);
    if (browser && browser == m_CtrlF12Browser)
        m_CtrlF12Browser = nullptr;
    m_F12Browser = browser;
    if (browser)
        browser->SetShortCut(TBrowserShortCut::F12);
}

// The mirror of SetF12Browser, with the two slots swapped.
void TBrowserContainer::SetCtrlF12Browser(TBrowser* browser)
{
    VE_ASSERT(!browser || m_List.IndexOf(browser) >= 0, "The Ctrl+F12 browser must belong to the browser list");
    if (m_CtrlF12Browser)
        m_CtrlF12Browser->SetShortCut(TBrowserShortCut::None);
    if (browser && browser == m_F12Browser)
        m_F12Browser = nullptr;
    m_CtrlF12Browser = browser;
    if (browser)
        browser->SetShortCut(TBrowserShortCut::CtrlF12);
}

namespace {

// The helpers asked here answer at once; a hung one must not hold up the caller for long.
constexpr int QueryTimeoutMs = 5000;
// Poll interval of the wait loop, which bounds how late a stop request is noticed.
constexpr int StopPollMs = 50;
// Upper limit of 1 MiB on how much of a desktop file is read.
constexpr qint64 MaxDesktopFileSize = 1 << 20;

// Searches the given environment's PATH, not this process's own, split on ':' with empty entries
// dropped.
QString FindInPath(const QString& name, const QProcessEnvironment& environment)
{
    const QStringList dirs = environment.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // An empty list would make Qt search the process's own PATH instead.
    return dirs.isEmpty() ? QString() : QStandardPaths::findExecutable(name, dirs);
}

// The first line a helper prints, or an empty text when it fails, hangs, cannot be started or is
// stopped.
QString QueryFirstLine(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                       const std::function<bool()>& stopRequested)
{
    // Standard input comes from the null device, so a helper that tries to read gets end of file
    // at once; standard error is discarded.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    QElapsedTimer waited;
    waited.start();
    // In short waits, so that a stop is heard soon.
    while (!process.waitForFinished(StopPollMs)) {
        // A program that failed to start reports NotRunning here, so the loop returns at once
        // instead of polling until the timeout.
        if (process.state() == QProcess::NotRunning)
            return QString();
        // On timeout or stop, the helper is killed and then waited for, so it has finished before
        // the QProcess object is destroyed.
        if (waited.elapsed() >= QueryTimeoutMs || (stopRequested && stopRequested())) {
            process.kill();
            process.waitForFinished(QueryTimeoutMs);
            return QString();
        }
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    // Only the first 4096 bytes are read. Example: "firefox.desktop;other.desktop\n" gives
    // "firefox.desktop": the first line, cut at the first ';' and trimmed.
    const QByteArray output = process.readAllStandardOutput().left(4096);
    return QString::fromUtf8(output).section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(';'), 0, 0).trimmed();
}

// A desktop file ID as the helpers print it; anything that could act as a path is refused.
bool IsDesktopId(const QString& id)
{
    // Example: "../x.desktop" is refused for its leading dot and its slash, and "a\\b.desktop" for
    // its backslash; the limit is 255 characters.
    if (!id.endsWith(QStringLiteral(".desktop")) || id.size() > 255 || id.startsWith(QLatin1Char('.')))
        return false;
    return std::none_of(id.begin(), id.end(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control;
    });
}

// The user folder comes first, so DesktopEntryProgram prefers the user's entries. When both
// XDG_DATA_HOME and HOME are empty, the empty home is dropped by the absolute-path filter below.
QStringList DataFolders(const QProcessEnvironment& environment)
{
    QStringList folders;
    QString home = environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (home.isEmpty() && !environment.value(QStringLiteral("HOME")).isEmpty())
        home = environment.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share");
    folders << home;
    QString dirs = environment.value(QStringLiteral("XDG_DATA_DIRS"));
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    folders << dirs.split(QLatin1Char(':'));
    // Relative entries are invalid in these variables and ignored.
    folders.removeIf([](const QString& folder) { return !QDir::isAbsolutePath(folder); });
    return folders;
}

// The Exec value of the file's [Desktop Entry] group, with the string escapes undone.
QString DesktopExecValue(const QString& fileName)
{
    // A file that fails to open or is larger than MaxDesktopFileSize gives an empty text.
    QFile file;
    if (!OpenRegularFile(file, fileName) || file.size() > MaxDesktopFileSize)
        return QString();
    bool inEntryGroup = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // A header line switches groups, so Exec keys under other groups such as [Desktop
            // Action ...] are skipped.
            inEntryGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // The key must be exactly "Exec" ("Exec[de]" does not match), and the first match ends the
        // search.
        if (!inEntryGroup || equals <= 0 || line.left(equals).trimmed() != QStringLiteral("Exec"))
            continue;
        const QString value = line.mid(equals + 1).trimmed();
        QString result;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QChar c = value.at(i);
            // A backslash as the last character is kept as it is.
            if (c != QLatin1Char('\\') || i + 1 == value.size()) {
                result += c;
                continue;
            }
            const QChar next = value.at(++i);
            if (next == QLatin1Char('s'))
                result += QLatin1Char(' ');
            else if (next == QLatin1Char('n'))
                result += QLatin1Char('\n');
            else if (next == QLatin1Char('t'))
                result += QLatin1Char('\t');
            else if (next == QLatin1Char('r'))
                result += QLatin1Char('\r');
            else if (next == QLatin1Char('\\'))
                result += QLatin1Char('\\');
            else
                result += QLatin1Char('\\') + QString(next);  // left for the quoting rules
        }
        return result;
    }
    return QString();
}

// The program of an Exec command line: its first argument, quoted or not.
QString FirstArgument(const QString& exec)
{
    // Example: `  "/opt/my app/run" %u` gives "/opt/my app/run"; inside quotes a backslash takes
    // the next character literally; unquoted, the argument ends at the first whitespace.
    qsizetype i = 0;
    while (i < exec.size() && exec.at(i).isSpace())
        ++i;
    QString argument;
    if (i < exec.size() && exec.at(i) == QLatin1Char('"')) {
        for (++i; i < exec.size(); ++i) {
            const QChar c = exec.at(i);
            if (c == QLatin1Char('"'))
                return argument;
            if (c == QLatin1Char('\\') && i + 1 < exec.size())
                argument += exec.at(++i);
            else
                argument += c;
        }
        return QString();  // unterminated quote
    }
    for (; i < exec.size() && !exec.at(i).isSpace(); ++i)
        argument += exec.at(i);
    return argument;
}

// A field code such as "%u" in the program's place gives nothing. An absolute path must be an
// executable regular file, a relative path containing '/' is refused, and a bare name is looked up
// in the environment's PATH.
QString ResolveProgram(const QString& program, const QProcessEnvironment& environment)
{
    if (program.isEmpty() || program.startsWith(QLatin1Char('%')))
        return QString();
    if (program.startsWith(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? program : QString();
    }
    if (program.contains(QLatin1Char('/')))
        return QString();
    return FindInPath(program, environment);
}

// The first folder that holds the file decides, even when its Exec value resolves to nothing;
// later folders are not tried.
QString DesktopEntryProgram(const QString& id, const QProcessEnvironment& environment)
{
    for (const QString& folder : DataFolders(environment)) {
        const QString fileName = folder + QStringLiteral("/applications/") + id;
        if (QFileInfo(fileName).isFile())
            return ResolveProgram(FirstArgument(DesktopExecValue(fileName)), environment);
    }
    return QString();
}

} // namespace

namespace CoreBrowsers {

// None gives an empty text; the result is what TextToShortCut reads back.
QString ShortCutToText(TBrowserShortCut shortCut)
{
    switch (shortCut) {
    case TBrowserShortCut::F12:
        return QStringLiteral("F12");
    case TBrowserShortCut::CtrlF12:
        return QStringLiteral("Ctrl+F12");
    case TBrowserShortCut::None:
        break;
    }
    return QString();
}

// Trimmed and compared without case, so " ctrl+f12" gives CtrlF12, while "Ctrl + F12" or any other
// text gives None.
TBrowserShortCut TextToShortCut(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QStringLiteral("F12"), Qt::CaseInsensitive) == 0)
        return TBrowserShortCut::F12;
    if (trimmed.compare(QStringLiteral("Ctrl+F12"), Qt::CaseInsensitive) == 0)
        return TBrowserShortCut::CtrlF12;
    return TBrowserShortCut::None;
}

// None gives an empty key sequence, which binds no key.
QKeySequence ShortCutToKeySequence(TBrowserShortCut shortCut)
{
    switch (shortCut) {
    case TBrowserShortCut::F12:
        return QKeySequence(Qt::Key_F12);
    case TBrowserShortCut::CtrlF12:
        return QKeySequence(Qt::CTRL | Qt::Key_F12);
    case TBrowserShortCut::None:
        break;
    }
    return QKeySequence();
}

// Uses the process's environment and passes no stop request.
QString GetDefaultBrowserPath()
{
    return GetDefaultBrowserPath(QProcessEnvironment::systemEnvironment());
}

// Each helper's desktop ID goes through IsDesktopId and is resolved through its desktop entry; the
// first program found wins. A stop request between steps returns an empty text.
QString GetDefaultBrowserPath(const QProcessEnvironment& environment, const std::function<bool()>& stopRequested)
{
    struct TQuery
    {
        QString m_Tool;
        QStringList m_Arguments;
    };
    // Tried in this order: xdg-settings first, then xdg-mime for the text/html handler.
    const TQuery queries[] = {
        {QStringLiteral("xdg-settings"), {QStringLiteral("get"), QStringLiteral("default-web-browser")}},
        {QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")}},
    };
    for (const TQuery& query : queries) {
        if (stopRequested && stopRequested())
            return QString();
        const QString tool = FindInPath(query.m_Tool, environment);
        if (tool.isEmpty())
            continue;
        const QString id = QueryFirstLine(tool, query.m_Arguments, environment, stopRequested);
        if (!IsDesktopId(id))
            continue;
        const QString program = DesktopEntryProgram(id, environment);
        if (!program.isEmpty())
            return program;
    }
    if (stopRequested && stopRequested())
        return QString();
    // Fallback when neither helper yields a program: x-www-browser, then xdg-open, whichever PATH
    // has first.
    for (const QString& name : {QStringLiteral("x-www-browser"), QStringLiteral("xdg-open")}) {
        const QString program = FindInPath(name, environment);
        if (!program.isEmpty())
            return program;
    }
    return QString();
}

// Throws EBrowserLaunchError when the browser has no file name or the process cannot be started;
// otherwise the browser runs detached from this process.
void LaunchBrowser(const TBrowser& browser, const QString& pagePath)
{
    const QString program = browser.FileName();
    if (program.trimmed().isEmpty())
        throw EBrowserLaunchError(QStringLiteral("the browser \"%1\" has no executable").arg(browser.Name()));
    // An absolute path can never be taken for an option of the browser.
    const QString page = QFileInfo(pagePath).absoluteFilePath();
    // The page is passed as one argument with no shell, so spaces in its path do not split it.
    if (!QProcess::startDetached(program, {page}))
        throw EBrowserLaunchError(QStringLiteral("could not start \"%1\"").arg(program));
}

} // namespace CoreBrowsers

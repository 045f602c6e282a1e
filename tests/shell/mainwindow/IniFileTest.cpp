// Tests of the INI file: values read ignoring case, order and unknown lines kept, atomic saving,
// failures that name their cause.

#include "u_IniFile.h"

#include "FileSizeLimit.h"
#include "NoFileOverride.h"
#include "TestFiles.h"
#include "VEAssert.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// A settings file as people leave it: comments, blank lines, odd spacing, stray lines.
const char* const MessyText =
    "; written by hand\n"
    "stray line before any section\n"
    "\n"
    "[Visual Editor]\n"
    "GridSnap=0\n"
    "  GridVisible =  1  \n"
    "# another comment\n"
    "\n"
    "[BrowserList]\n"
    "BrowserCount=2\n"
    "BrowserName0=Fire, Fox\n"
    "BrowserFileName0=C:\\Program Files\\Fox\\fox.exe\n"
    "BrowserShortCut0=F12\n"
    "not a key line\n"
    "BrowserName1=%20odd\n"
    "\n"
    "  [ PropertiesView ]  \n"
    "SplitterPosition=120\n";

} // namespace

TEST(IniFile, ReadsValuesAsTextIgnoringCase)
{
    enum TKind { String, Integer, Bool };
    struct TCase
    {
        const char* m_Text;
        const char* m_Section;
        const char* m_Key;
        TKind m_Kind;
        QString m_Default;
        QString m_Expected;
    };
    // Each case reads one key from a file of one or a few lines. Bool: "2" and "-1" read as true,
    // "true" does not, an empty value gives the default. Integer: spaces around the digits are
    // dropped, while "12px", a number past the int range and "0x10" all give the default 90.
    // String: the value is everything after the first '=', kept as written; of two keys differing
    // only in case the first wins; a ';' line, a line before any section and a key of another
    // section are not found; CR and a leading UTF-8 signature are left out.
    const std::vector<TCase> cases = {
        {"[Visual Editor]\nGridSnap=0\n", "Visual Editor", "GridSnap", Bool, "1", "0"},
        {"[visual editor]\ngridsnap=0\n", "Visual Editor", "GRIDSNAP", Bool, "1", "0"},
        {"  [ Visual Editor ]  \n  GridSnap =  0  \n", "Visual Editor", "GridSnap", Bool, "1", "0"},
        {"[V]\nB=2\n", "V", "B", Bool, "0", "1"},
        {"[V]\nB=-1\n", "V", "B", Bool, "0", "1"},
        {"[V]\nB=true\n", "V", "B", Bool, "0", "0"},
        {"[V]\nB=\n", "V", "B", Bool, "1", "1"},
        {"[V]\nB=1\n", "V", "Missing", Bool, "0", "0"},
        {"[P]\nSplitterPosition= 120 \n", "P", "SplitterPosition", Integer, "90", "120"},
        {"[P]\nSplitterPosition=-5\n", "P", "SplitterPosition", Integer, "90", "-5"},
        {"[P]\nSplitterPosition=12px\n", "P", "SplitterPosition", Integer, "90", "90"},
        {"[P]\nSplitterPosition=99999999999\n", "P", "SplitterPosition", Integer, "90", "90"},
        {"[P]\nSplitterPosition=0x10\n", "P", "SplitterPosition", Integer, "90", "90"},
        {"[B]\nName=C:\\Program Files\\a, b\n", "B", "Name", String, "none", "C:\\Program Files\\a, b"},
        {"[B]\nName=a=b\n", "B", "Name", String, "none", "a=b"},
        {"[B]\nName=\"quoted\" %20 \\n\n", "B", "Name", String, "none", "\"quoted\" %20 \\n"},
        {"[B]\nName=\n", "B", "Name", String, "none", ""},
        {"[B]\nName=first\nname=second\n", "B", "Name", String, "none", "first"},
        {"[B]\n;Name=commented\n", "B", "Name", String, "none", "none"},
        {"Name=before any section\n[B]\n", "B", "Name", String, "none", "none"},
        {"[A]\nName=in A\n[B]\n", "B", "Name", String, "none", "none"},
        {"[B]\r\nName=crlf\r\n", "B", "Name", String, "none", "crlf"},
        {"\xEF\xBB\xBF[B]\nName=after a signature\n", "B", "Name", String, "none", "after a signature"},
        {"[B]\nName=caf\xC3\xA9\n", "B", "Name", String, "none", QString::fromUtf8("caf\xC3\xA9")},
    };
    // A fresh TIniFile per case, filled by SetText without any file; the trace shows the case's
    // raw text on failure.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.m_Text);
        TIniFile ini;
        ini.SetText(QString::fromUtf8(c.m_Text));
        QString got;
        switch (c.m_Kind) {
        case String:
            got = ini.ReadString(c.m_Section, c.m_Key, c.m_Default);
            break;
        case Integer:
            // The integer is turned back into decimal text so all three kinds compare as strings;
            // "90" becomes the int default 90.
            got = QString::number(ini.ReadInteger(c.m_Section, c.m_Key, c.m_Default.toInt()));
            break;
        case Bool:
            // The default is true only for "1", and the result is written back as "1" or "0".
            got = ini.ReadBool(c.m_Section, c.m_Key, c.m_Default == "1") ? "1" : "0";
            break;
        }
        EXPECT_EQ(got, c.m_Expected);
    }
}

TEST(IniFile, KeepsOrderAndUnknownLinesAndChangesOnlyWhatIsWritten)
{
    TIniFile ini;
    // Reading keeps every line as it was: comments, the stray line, blank lines and the odd
    // spacing all come back from Text unchanged.
    ini.SetText(MessyText);
    EXPECT_EQ(ini.Text(), QString(MessyText));
    // The padded header "  [ PropertiesView ]  " gives the bare name, and ReadSection finds
    // "browserlist" ignoring case and skips "not a key line".
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Visual Editor", "BrowserList", "PropertiesView"}));
    EXPECT_EQ(ini.ReadSection("browserlist"),
              (QStringList{"BrowserCount", "BrowserName0", "BrowserFileName0", "BrowserShortCut0", "BrowserName1"}));

    // The whole line is rewritten as "GridVisible=0", dropping its spaces but keeping the spelling
    // the file used rather than the one passed in.
    ini.WriteBool("visual editor", "gridvisible", false);     // existing key: its line, its spelling
    // The value is written trimmed, as "Extra=padded", after the section's last non-blank line, so
    // the blank line before the next section stays where it was.
    ini.WriteString("Visual Editor", "Extra", "  padded  "); // new key: after the last line, before the blank
    // A section not in the file goes at the end, after one blank line.
    ini.WriteInteger("Layout", "Saved", 3);                  // new section: at the end, after a blank line
    QString expected = MessyText;
    expected.replace("  GridVisible =  1  \n", "GridVisible=0\n");
    expected.replace("# another comment\n", "# another comment\nExtra=padded\n");
    expected += "\n[Layout]\nSaved=3\n";
    EXPECT_EQ(ini.Text(), expected);

    // Erasing takes the header and every line up to the next section, the stray "not a key line"
    // and the blank line included.
    ini.EraseSection("BROWSERLIST");
    ini.DeleteKey("Visual Editor", "GridSnap");
    EXPECT_FALSE(ini.SectionExists("BrowserList"));
    EXPECT_FALSE(ini.ValueExists("Visual Editor", "GridSnap"));
    // The span removed runs from "[BrowserList]" to the start of "  [ PropertiesView ]", so that
    // header keeps its leading spaces.
    expected.remove(expected.indexOf("[BrowserList]"), expected.indexOf("  [ PropertiesView ]") - expected.indexOf("[BrowserList]"));
    expected.replace("GridSnap=0\n", "");
    EXPECT_EQ(ini.Text(), expected);
}

TEST(IniFile, WritesSectionNamesAndValuesLiterally)
{
    TIniFile ini;
    // Written into an empty file, sections come in the order first written, separated by one blank
    // line.
    ini.WriteBool("Visual Editor", "GridSnap", true);
    ini.WriteBool("Visual Editor", "GridVisible", false);
    // Spaces, a comma and a backslash are written as they are, and an empty value still gives a
    // "key=" line.
    ini.WriteString("BrowserList", "BrowserFileName0", "/opt/my browser/run, now\\x");
    ini.WriteString("BrowserList", "BrowserShortCut0", "");
    EXPECT_EQ(ini.Text(), QString("[Visual Editor]\nGridSnap=1\nGridVisible=0\n\n"
                                  "[BrowserList]\nBrowserFileName0=/opt/my browser/run, now\\x\nBrowserShortCut0=\n"));

    // A name or value that would change the file's structure is refused and changes nothing.
    const QString before = ini.Text();
    // Each write would add a section, a key line or a line break the reader would see as
    // structure: ']' or a newline in a section name, '=' in a key, an empty key, a key starting
    // with '[' or ';', a value holding lines.
    const std::vector<std::function<void()>> refused = {
        [&] { ini.WriteString("Bad]Section", "Key", "v"); },
        [&] { ini.WriteString("Line\nBreak", "Key", "v"); },
        [&] { ini.WriteString("S", "Key=1", "v"); },
        [&] { ini.WriteString("S", "", "v"); },
        [&] { ini.WriteString("S", "[Other]", "v"); },
        [&] { ini.WriteString("S", ";Key", "v"); },
        [&] { ini.WriteString("BrowserList", "BrowserName0", "first\n[Other]\nKey=stolen"); },
    };
    for (size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(refused[i](), EVEError);
        // A refused write must leave the text byte for byte as before, not half written.
        EXPECT_EQ(ini.Text(), before);
    }
}

TEST(IniFile, LoadsAndSavesTheFileAtomically)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("settings/config.ini");

    // A file that does not exist reads as empty rather than failing.
    TIniFile missing(fileName);
    EXPECT_TRUE(missing.ReadSections().isEmpty());
    missing.WriteInteger("BrowserList", "BrowserCount", 0);
    // Lines end in LF in a file the object created itself.
    missing.UpdateFile();  // creates the folder
    EXPECT_EQ(ReadTestFile(fileName), QByteArray("[BrowserList]\nBrowserCount=0\n"));

    // The same messy text with CRLF endings: the save keeps CRLF and changes only the value
    // written.
    WriteTestFile(fileName, QByteArray(MessyText).replace("\n", "\r\n"));
    TIniFile crlf(fileName);
    crlf.WriteInteger("PropertiesView", "SplitterPosition", 150);
    crlf.UpdateFile();
    EXPECT_EQ(ReadTestFile(fileName), QByteArray(MessyText).replace("SplitterPosition=120", "SplitterPosition=150").replace("\n", "\r\n"));

    // A folder it may not write to: an error, the old file as it was, no stray file.
    const QByteArray old = ReadTestFile(fileName);
    // The folder becomes readable but not writable, so no new file can be made in it.
    QFile::setPermissions(dir.filePath("settings"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        TNoFileOverride asUser;
        TIniFile readOnly(fileName);
        readOnly.WriteInteger("PropertiesView", "SplitterPosition", 10);
        // The save fails with EVEError rather than leaving the old file half replaced.
        EXPECT_THROW(readOnly.UpdateFile(), EVEError);
    }
    // Write access is given back so the file can be read below and the temporary folder removed at
    // the end.
    QFile::setPermissions(dir.filePath("settings"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadTestFile(fileName), old);
    // The listing includes hidden files, so a temporary file left by the failed save would show.
    EXPECT_EQ(QDir(dir.filePath("settings")).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"});

    // A file that exists but cannot be read is an error rather than an empty file to overwrite.
    QFile::setPermissions(fileName, {});
    {
        TNoFileOverride asUser;
        // Reading such a file throws in the constructor, so an unreadable file is never taken for
        // an empty one that a later save would overwrite.
        EXPECT_THROW(TIniFile unreadable(fileName), EVEError);
    }
}

TEST(IniFile, ASaveCutShortByTheFileSizeLimitNamesTheCauseAndKeepsTheFormerFile)
{
    // The save runs in a process of its own whose files may grow no further than 4 KiB (what it
    // prints goes to a file too); it prints what it told.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The messy file stands as the former file the cut-short saves must not touch.
    QTemporaryDir dir;
    const QString fileName = dir.filePath("config.ini");
    WriteTestFile(fileName, MessyText);
    // Within one buffer of Qt's and past it.
    for (const int size : {6000, 100000}) {
        SCOPED_TRACE(testing::Message() << size << " bytes");
        // The child exits 0 whether the save fails or not; only the text it prints tells, and
        // "saved" would not match the expected message, so a save that ends without an error fails
        // the test. Exit code 2 means the limit could not be set.
        EXPECT_EXIT(
            {
                TIniFile file(fileName);
                file.WriteString("Layout", "State", QString(size, u'x'));
                if (!LimitFileSize(4096))
                    std::exit(2);
                QString told = QStringLiteral("saved");
                try {
                    file.UpdateFile();
                } catch (const EVEError& e) {
                    told = QString::fromUtf8(e.what());
                }
                std::fprintf(stderr, "%s\n", qPrintable(told));
                std::exit(0);
            },
            testing::ExitedWithCode(0), "Could not save the file .*config.ini.: File too large");
        // Checked in the parent after each child: the former file byte for byte, and no leftover
        // file beside it.
        EXPECT_EQ(ReadTestFile(fileName), QByteArray(MessyText));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"});
    }
}

// Tests of the project commands: New, Open, Save, Save As, Close, Export and their dialogs.

#include "ProjectFixture.h"

#include "CoreWebPage.h"
#include "ModalDriver.h"
#include "NoFileOverride.h"
#include "VEScopeGuard.h"
#include "f_SaveLoad.h"
#include "u_ZipArchive.h"

#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <optional>

namespace {

// The exact wording of the box that asks whether to save unsaved changes. The tests compare each
// recorded box with it, so any change to the wording has to be made here too.
const QString NewQuestion = QStringLiteral("Do you want to save the currently opened file ?");

// Reduces a menu to the captions of its visible actions, with "-" for a separator. A separator at
// the start is dropped, and one that follows another is dropped too. For example, New, separator,
// hidden X, separator, Exit gives "New", "-", "Exit". The expected lists therefore do not depend
// on hidden entries sitting between separators.
QStringList ItemsOf(const QMenu& menu)
{
    QStringList items;
    for (QAction* action : menu.actions()) {
        // Hidden actions are skipped before the separator check, so a hidden separator never adds
        // a "-".
        if (!action->isVisible())
            continue;
        if (!action->isSeparator())
            items << action->text();
        else if (!items.isEmpty() && items.last() != QLatin1String("-"))
            items << QStringLiteral("-");
    }
    return items;
}

// Lists every file below a folder, hidden ones included and sub-folders walked. Each entry is
// relative to the folder, as in "images/photo.png". Folders themselves are not listed. The result
// is sorted, so comparisons do not depend on the order the directory iterator returns.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

// Gives the command tests their own suite name. StartProject, Trigger, SaveAs, the recorded boxes
// and the scripted dialog answers all come from ProjectFixture.
class ProjectCommands : public ProjectFixture
{
};

// ---------------------------------------------------------------------------------------------
// Menus, shortcuts and enabling

TEST_F(ProjectCommands, FileCommandsStandInTheFileMenuWithTheirShortcutsAndFollowThePage)
{
    StartProject();
    // The menu is looked up by object name. ASSERT_NE stops the test here if the name changes,
    // rather than crashing on a null menu.
    QMenu* file = m_Main->menuBar()->findChild<QMenu*>(QStringLiteral("MenuFile"));
    ASSERT_NE(file, nullptr);
    // The captions keep their "&" mnemonics. Separators appear as ItemsOf reports them.
    EXPECT_EQ(ItemsOf(*file),
              (QStringList{"&New web-page", "&Open project ...", "&Close project", "-", "&Save project", "Save &as ...",
                           "E&xport HTML ...", "-", "Browser List", "-", "&Exit"}));
    auto* bar = m_Main->findChild<QToolBar*>(QStringLiteral("TBFile"));
    ASSERT_NE(bar, nullptr);
    // The action's text is streamed into the failure message, so a hidden toolbar button is named.
    for (QAction* action : bar->actions())
        EXPECT_TRUE(action->isVisible()) << action->text().toStdString();
    // Each action name is paired with the key sequence it must carry. Both sides are built as
    // QKeySequence, so the comparison is of key values, not of text.
    const std::pair<const char*, const char*> shortcuts[] = {
        {"FileNew", "Ctrl+N"}, {"FileOpen", "Ctrl+O"}, {"FileSave", "Ctrl+S"}, {"FileExportHTML", "Ctrl+E"}};
    for (const auto& [name, keys] : shortcuts)
        EXPECT_EQ(m_Main->Action(QString::fromLatin1(name))->shortcut(), QKeySequence(QString::fromLatin1(keys))) << name;

    // Each query first runs UpdateIdleActions, which recomputes the enabling. Without it, the
    // enabled state read here could lag behind the edit just made.
    auto enabled = [this](const char* name) {
        m_Main->UpdateIdleActions();
        return m_Main->Action(QString::fromLatin1(name))->isEnabled();
    };
    EXPECT_FALSE(enabled("FileSave")) << "a new page has nothing to save";
    EXPECT_TRUE(enabled("FileSaveAs"));
    EXPECT_TRUE(enabled("FileExportHTML"));
    EXPECT_TRUE(enabled("FileClose"));
    EXPECT_TRUE(enabled("EditSelectAll"));
    // Adding a component marks the page modified, which is what enables Save.
    AddComponent<TVEComponentButton>(QStringLiteral("One"), 0, 0);
    EXPECT_TRUE(enabled("FileSave"));
    // A completed Save As clears the modified flag, so Save is disabled again. The progress form
    // shown during the save must be hidden once it ends.
    SaveAs(Path(QStringLiteral("one.vlp")));
    EXPECT_FALSE(enabled("FileSave"));
    EXPECT_FALSE(m_Main->ProgressForm().isVisible());
}

TEST_F(ProjectCommands, NewAndOpenRebuildThePreviewMenuFromTheBrowserList)
{
    StartProject();
    // The saved empty project is not modified, so neither New nor Open asks the save question. In
    // the Open round, the open dialog returns this file.
    SaveAs(Path(QStringLiteral("empty.vlp")));
    const QStringList commands = {QStringLiteral("FileNew"), QStringLiteral("FileOpen")};
    for (int i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(commands.at(i).toStdString());
        // Each round adds a new browser, Browser0 before New and Browser1 before Open, just before
        // triggering. Its menu entry can then only come from a rebuild done by that command.
        m_Main->Browsers().Add(std::make_unique<TBrowser>(QStringLiteral("Browser%1").arg(i), QStringLiteral("/bin/true")));
        m_OpenName = Path(QStringLiteral("empty.vlp"));
        Trigger(commands.at(i).toLatin1().constData());
        EXPECT_TRUE(ItemsOf(m_Main->PopupPreview()).contains(QStringLiteral("Preview in Browser%1").arg(i)));
    }
}

// ---------------------------------------------------------------------------------------------
// The save question before New, Close and Open

struct TQuestionCase
{
    // The case name printed by PrintTo; the instantiation's name generator also uses it as the
    // test suffix.
    const char* name;
    const char* command;
    // The button queued for the save question.
    QMessageBox::StandardButton answer;
    bool expectReplaced;  // the page and library made way for a new (or the opened) project
    // Whether current.vlp exists afterwards, which shows that Yes went through the name dialog and
    // saved.
    bool expectSaved;
};

// Prints only the case name, so gtest shows "NewYes" in messages instead of the struct's raw
// bytes.
void PrintTo(const TQuestionCase& c, std::ostream* out)
{
    *out << c.name;
}

class SaveQuestion : public ProjectFixture, public ::testing::WithParamInterface<TQuestionCase>
{
};

TEST_P(SaveQuestion, ComesFirstAndCancelKeepsEverything)
{
    const TQuestionCase& c = GetParam();
    StartProject();
    // other.vlp, holding one button, is the file the Open cases load. FileNew then leaves an
    // untitled, empty page.
    AddComponent<TVEComponentButton>(QStringLiteral("Other"), 0, 0);
    SaveAs(Path(QStringLiteral("other.vlp")));
    Trigger("FileNew");
    // The checks below expect the built page to have three top-level components and four library
    // items.
    BuildPage();
    // The page is untitled, so Yes has to ask for a name. The name dialog returns current.vlp.
    m_SaveName = Path(QStringLiteral("current.vlp"));
    m_OpenName = Path(QStringLiteral("other.vlp"));
    BoxRecorder().Answer({c.answer});

    Trigger(c.command);

    // Exactly one box, the save question, appears. No other box comes before or after it.
    EXPECT_EQ(Boxes(), QStringList{NewQuestion});
    EXPECT_EQ(QFileInfo::exists(Path(QStringLiteral("current.vlp"))), c.expectSaved);
    const bool opening = QLatin1String(c.command) == QLatin1String("FileOpen");
    // The open dialog runs only for FileOpen, and only when the question was not cancelled.
    // OpenYes expects 1; OpenCancel and every New or Close case expect 0.
    EXPECT_EQ(m_OpenAsked, opening && c.answer != QMessageBox::Cancel ? 1 : 0);
    // Cancel keeps the page's three components, the four library items and the modified flag.
    if (!c.expectReplaced) {
        EXPECT_TRUE(Editor().Modified());
        EXPECT_EQ(ThePage().Children().Count(), 3);
        EXPECT_EQ(GlobalLibrary().Count(), 4);
        return;
    }
    // Otherwise the library is emptied and the page is not modified. New and Close leave an
    // untitled, empty page. Open takes other.vlp's name and its single button.
    EXPECT_FALSE(Editor().Modified());
    EXPECT_EQ(GlobalLibrary().Count(), 0);
    EXPECT_EQ(Editor().FileName(), opening ? Path(QStringLiteral("other.vlp")) : QString());
    ASSERT_EQ(ThePage().Children().Count(), opening ? 1 : 0);
}

// Seven cases cover Cancel for each command, No for New and Close, and Yes for New and Open.
INSTANTIATE_TEST_SUITE_P(
    ProjectCommands, SaveQuestion,
    ::testing::Values(TQuestionCase{"NewCancel", "FileNew", QMessageBox::Cancel, false, false},
                      TQuestionCase{"NewNo", "FileNew", QMessageBox::No, true, false},
                      TQuestionCase{"NewYes", "FileNew", QMessageBox::Yes, true, true},
                      TQuestionCase{"CloseCancel", "FileClose", QMessageBox::Cancel, false, false},
                      TQuestionCase{"CloseNo", "FileClose", QMessageBox::No, true, false},
                      TQuestionCase{"OpenCancel", "FileOpen", QMessageBox::Cancel, false, false},
                      TQuestionCase{"OpenYes", "FileOpen", QMessageBox::Yes, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The window's close question with Yes: the save leaves out the actions nothing refers to, but the
// page keeps them, so a cancelled name dialog or a failed save loses nothing an undo brings back.
TEST_F(ProjectCommands, TheCloseQuestionsPurgeActsOnTheSavedFileNeverOnThePage)
{
    StartProject();
    BuildPage();
    TVEComponent* go = ThePage().FindByName(QStringLiteral("Go"));
    ASSERT_NE(go, nullptr);
    // After "Go" is deleted, the page's action library still holds three actions. At least one of
    // them, m_UnusedActionID, is referenced by no event.
    Editor().DeleteComponent(go->ID(), true);
    const int actions = ThePage().ActionLibrary().Actions().Count();
    ASSERT_EQ(actions, 3);
    // A plain file named "plain" makes plain/site.vlp unwritable, so the second case's save fails.
    WriteTestFile(Path(QStringLiteral("plain")), "a file, not a folder");
    const struct
    {
        const char* name;
        QString saveName;
    } kept[] = {{"name dialog cancelled", QString()}, {"save failed", Path(QStringLiteral("plain/site.vlp"))}};
    for (const auto& c : kept) {
        SCOPED_TRACE(c.name);
        m_SaveName = c.saveName;
        BoxRecorder().Answer({QMessageBox::Yes});
        // close() returning false means the window stays. The page must still be modified and
        // still hold all three actions.
        EXPECT_FALSE(m_Main->close());
        EXPECT_TRUE(Editor().Modified());
        EXPECT_EQ(ThePage().ActionLibrary().Actions().Count(), actions);
    }

    // Undo brings the button back with its actions: the page exports.
    Editor().Undo();
    // Undo restores the button. Exporting it needs the actions it refers to, and "clicked" in the
    // output shows its click binding came back with it.
    ASSERT_NE(ThePage().FindByName(QStringLiteral("Go")), nullptr);
    QString exported;
    EXPECT_NO_THROW(exported = PageExportText(ThePage(), QString()));
    EXPECT_TRUE(exported.contains(QStringLiteral("clicked")));

    // A save that goes ahead (to the name the failed one kept) writes only the referenced actions;
    // the page still holds every one.
    const QString project = Path(QStringLiteral("plain/site.vlp"));
    // The blocking file is swapped for a folder, so the same path can now be saved.
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("plain"))));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("plain"))));
    m_SaveName = project;
    BoxRecorder().Answer({QMessageBox::Yes});
    EXPECT_TRUE(m_Main->close());
    // The saved page file is read straight from the archive. It lacks the unreferenced action's ID
    // but keeps the button's "clicked" binding. The page in memory still counts all three actions.
    const QByteArray xml = TZipReader(project).ReadEntry(QStringLiteral("WebPage.xml"));
    EXPECT_FALSE(xml.contains(m_UnusedActionID.toUtf8()));
    EXPECT_TRUE(xml.contains("clicked"));
    EXPECT_EQ(ThePage().ActionLibrary().Actions().Count(), actions);
}

TEST_F(ProjectCommands, CancelledDialogsChangeNothing)
{
    StartProject();
    BuildPage();
    // The name dialog: nothing written, the page keeps its changes.
    m_SaveName.clear();
    // With m_SaveName empty, the name dialog counts as cancelled. It was asked once, with an empty
    // suggestion because the page is untitled. Nothing is written under projects.
    Trigger("FileSave");
    EXPECT_EQ(m_AskedNames, QStringList{QString()});
    EXPECT_TRUE(Editor().Modified());
    EXPECT_TRUE(FilesBelow(Path(QStringLiteral("projects"))).isEmpty());
    // The open dialog after "No": the page stays as it is.
    BoxRecorder().Answer({QMessageBox::No});
    // The save question before Open gets No. An empty open name then cancels the open dialog, and
    // the built page stays as it was.
    m_OpenName.clear();
    Trigger("FileOpen");
    EXPECT_EQ(m_OpenAsked, 1);
    EXPECT_EQ(ThePage().Children().Count(), 3);
    EXPECT_EQ(GlobalLibrary().Count(), 4);
    // The export dialog.
    m_ExportName.clear();
    // Cancelling the export dialog adds no box. The only recorded box is still the question from
    // the Open step.
    Trigger("FileExportHTML");
    EXPECT_EQ(m_ExportAsked, 1);
    EXPECT_EQ(Boxes(), QStringList{NewQuestion});
}

TEST_F(ProjectCommands, SaveAsAsksWithTheCurrentNameAndKeepsTheNewOne)
{
    StartProject();
    AddComponent<TVEComponentButton>(QStringLiteral("One"), 0, 0);
    SaveAs(Path(QStringLiteral("first.vlp")));
    SaveAs(Path(QStringLiteral("second.vlp")));
    // The first Save As suggests nothing because the page is untitled. The second suggests
    // first.vlp. Nothing changed in between, so both archives hold the same page file.
    EXPECT_EQ(m_AskedNames, (QStringList{QString(), Path(QStringLiteral("first.vlp"))}));
    EXPECT_EQ(Editor().FileName(), Path(QStringLiteral("second.vlp")));
    EXPECT_EQ(TZipReader(Path(QStringLiteral("second.vlp"))).ReadEntry(QStringLiteral("WebPage.xml")),
              TZipReader(Path(QStringLiteral("first.vlp"))).ReadEntry(QStringLiteral("WebPage.xml")));
}

// ---------------------------------------------------------------------------------------------
// The program's own dialogs

TEST_F(ProjectCommands, ProgramDialogsFilterTheirFilesAskBeforeOverwritingAndAddTheirSuffix)
{
    // One factory-built dialog per row, with the accept mode, name filters and default suffix it
    // must have.
    struct TCase
    {
        const char* name;
        std::unique_ptr<QFileDialog> dialog;
        QFileDialog::AcceptMode mode;
        QStringList filters;
        QString suffix;
    };
    // Qt keeps filters with single blanks.
    const QStringList projectFilters = {QStringLiteral("Velmora project file (*.vlp)"), QStringLiteral("All files (*.*)")};
    // The factories are called with no parent. The name dialog also gets an empty current name.
    TCase cases[] = {
        {"name", TMainProjectCommands::MakeSaveProjectDialog(nullptr, QString()), QFileDialog::AcceptSave, projectFilters, "vlp"},
        {"open", TMainProjectCommands::MakeOpenProjectDialog(nullptr), QFileDialog::AcceptOpen, projectFilters, "vlp"},
        {"export", TMainProjectCommands::MakeExportDialog(nullptr), QFileDialog::AcceptSave,
         {QStringLiteral("HTML webpage (*.htm)")}, "htm"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.dialog->acceptMode(), c.mode);
        EXPECT_EQ(c.dialog->nameFilters(), c.filters);
        EXPECT_EQ(c.dialog->defaultSuffix(), c.suffix);
        // In all three dialogs the overwrite confirmation stays on and the read-only option stays
        // off.
        EXPECT_FALSE(c.dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_FALSE(c.dialog->testOption(QFileDialog::ReadOnly));
    }

    // The name dialog as the program runs it: a name typed without its suffix gets ".vlp".
    TForm_Main& main = MakeProgram();
    Show(main);
    AddComponent<TVEComponentButton>(QStringLiteral("One"), 0, 0);
    QDir().mkpath(Path(QStringLiteral("chosen")));
    // The driver hands the next modal widget to the callback. If that widget is not a file dialog,
    // the test records a failure and closes it, so the trigger below returns instead of waiting on
    // an unexpected modal.
    TModalDriver driver;
    QString seen;
    driver.OnNext([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "expected the name dialog";
            modal->close();
            return;
        }
        seen = dialog->objectName();
        // The callback picks a folder and the bare name "mypage", then accepts as OK would. The
        // dialog's default suffix turns this into chosen/mypage.vlp.
        dialog->setDirectory(Path(QStringLiteral("chosen")));
        dialog->selectFile(QStringLiteral("mypage"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // QAction::trigger does nothing on a disabled action. Enabling is refreshed first so that
    // FileSave is live.
    main.UpdateIdleActions();
    main.Action(QStringLiteral("FileSave"))->trigger();
    // The dialog's object name shows that the program's own name dialog ran.
    EXPECT_EQ(seen, QStringLiteral("SaveProjectDialog"));
    EXPECT_EQ(main.VisualEditor().FileName(), Path(QStringLiteral("chosen/mypage.vlp")));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("chosen/mypage.vlp"))).isFile());
}

// ---------------------------------------------------------------------------------------------
// Export

TEST_F(ProjectCommands, ExportWritesThePageWithTheLibraryFilesBesideIt)
{
    StartProject();
    BuildPage();
    QDir().mkpath(Path(QStringLiteral("site")));
    // "site" exists but "out" does not. The export creates that one missing folder.
    m_ExportName = Path(QStringLiteral("site/out/index.htm"));

    Trigger("FileExportHTML");

    EXPECT_EQ(Boxes(), QStringList{});
    EXPECT_FALSE(m_Main->ProgressForm().isVisible());
    // The library files are copied into images/ and flash/ folders beside index.htm. No other file
    // appears.
    EXPECT_EQ(FilesBelow(Path(QStringLiteral("site/out"))),
              (QStringList{"flash/movie.swf", "images/holiday.gif", "images/photo.png", "index.htm"}));
    // Each copy is byte-identical to the file of the library item with the same file name.
    for (const char* name : {"images/photo.png", "images/holiday.gif", "flash/movie.swf"})
        EXPECT_EQ(ReadTestFile(Path(QStringLiteral("site/out/") + QLatin1String(name))),
                  ReadTestFile(GlobalLibrary().FindByFileName(QFileInfo(QLatin1String(name)).fileName())->FileName()))
            << name;
    const QByteArray html = ReadTestFile(m_ExportName);
    // The written page equals what PageExportText produces for site/out as its base folder.
    EXPECT_EQ(html, PageExportText(ThePage(), Path(QStringLiteral("site/out"))).toUtf8());
    EXPECT_TRUE(html.contains("images/photo.png"));
    EXPECT_TRUE(Editor().Modified()) << "an export is no save";
}

TEST_F(ProjectCommands, ExportWritesNoLibraryFileThroughALinkAndSaysWhyAFileIsMissing)
{
    StartProject();
    BuildPage();
    // The user's own "photo.png" elsewhere, which a link may lead to.
    const QString outside = Path(QStringLiteral("outside"));
    WriteTestFile(outside + QStringLiteral("/photo.png"), "the user's own file");
    const QStringList outsideBefore = FilesBelow(outside);

    struct TCase
    {
        const char* what;
        std::function<void(const QString& images)> place;
        const char* reason; // in the message; none when every file is written
    };
    // In the first case, images/photo.png is a link to the outside file. The export must write a
    // regular file there and report nothing. In the second, a folder takes the picture's name and
    // is left alone. In the third, images itself is a link, and nothing may be written through it.
    const TCase cases[] = {
        {"a link named photo.png",
         [&](const QString& images) {
             QDir().mkpath(images);
             QFile::link(outside + QStringLiteral("/photo.png"), images + QStringLiteral("/photo.png"));
         },
         nullptr},
        {"a folder named photo.png",
         [](const QString& images) { QDir().mkpath(images + QStringLiteral("/photo.png")); },
         "photo.png\": a folder has that name and is left as it is."},
        {"images a link to a folder holding a photo.png",
         [&](const QString& images) { QFile::link(outside, images); },
         "images\": it is a link or no folder; nothing was written through it."},
    };
    int run = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString site = Path(QStringLiteral("site%1").arg(++run));
        QDir().mkpath(site);
        // Each case builds its obstacle under site/images before the export runs. site1, site2 and
        // site3 keep the runs apart.
        c.place(site + QStringLiteral("/images"));
        // Boxes are cleared, so each case sees only its own message.
        BoxRecorder().Clear();
        m_ExportName = site + QStringLiteral("/index.htm");

        Trigger("FileExportHTML");

        EXPECT_TRUE(QFileInfo(m_ExportName).isFile());
        // The movie is written in every case, so a problem with the picture does not stop the
        // other library files.
        EXPECT_EQ(ReadTestFile(site + QStringLiteral("/flash/movie.swf")),
                  ReadTestFile(GlobalLibrary().FindByFileName(QStringLiteral("movie.swf"))->FileName()));
        if (!c.reason) {
            EXPECT_EQ(Boxes(), QStringList{});
            const QFileInfo photo(site + QStringLiteral("/images/photo.png"));
            // The picture must be a real file with the library's bytes, not the link that stood
            // there before.
            EXPECT_TRUE(photo.isFile() && !photo.isSymLink());
            EXPECT_EQ(ReadTestFile(photo.filePath()),
                      ReadTestFile(GlobalLibrary().FindByFileName(QStringLiteral("photo.png"))->FileName()));
        } else {
            // A single box says the page was exported and names the picture and the case's reason.
            ASSERT_EQ(Boxes().size(), 1);
            EXPECT_TRUE(Boxes()[0].startsWith(QStringLiteral("The page was exported, but the file of the library item "
                                                             "\"photo.png\"")))
                << Boxes()[0].toStdString();
            EXPECT_TRUE(Boxes()[0].contains(QLatin1String(c.reason))) << Boxes()[0].toStdString();
        }
        // The outside folder keeps the same files, and photo.png keeps its original content.
        EXPECT_EQ(FilesBelow(outside), outsideBefore);
        EXPECT_EQ(ReadTestFile(outside + QStringLiteral("/photo.png")), QByteArray("the user's own file"));
    }
}

TEST_F(ProjectCommands, ExportMakesOneMissingFolderOnlyAndWritesNoLibraryFoldersWithoutLibrary)
{
    StartProject();
    AddComponent<TVEComponentButton>(QStringLiteral("One"), 0, 0);

    // Two folders, missing and deeper, are absent. The export refuses with "Cannot create
    // directory" and creates neither of them.
    m_ExportName = Path(QStringLiteral("missing/deeper/index.htm"));
    Trigger("FileExportHTML");
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Error exporting HTML File - Cannot create directory")});
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("missing"))));
    EXPECT_FALSE(m_Main->ProgressForm().isVisible());

    BoxRecorder().Clear();
    // Only "plain" is missing here, so it is created. The page has no library items, so it gets
    // index.htm alone, with no images or flash folder.
    m_ExportName = Path(QStringLiteral("plain/index.htm"));
    Trigger("FileExportHTML");
    EXPECT_EQ(Boxes(), QStringList{});
    EXPECT_EQ(QDir(Path(QStringLiteral("plain"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("index.htm")});
}

// ---------------------------------------------------------------------------------------------
// Preview

TEST_F(ProjectCommands, PreviewStartsTheBrowserWithThePageAsItsOnlyArgumentWhateverItsPathHolds)
{
    StartProject();
    BuildPage();
    const QString record = Path(QStringLiteral("browser-arguments.txt"));
    // The folder and file names carry $(…) and backquotes. Had the path been handed to a shell,
    // those would create the "pwned" files checked at the end.
    const QString folder = Path(QStringLiteral("browsers/my browsers/$(touch pwned)"));
    const QString browser = folder + QStringLiteral("/stand-in browser `touch pwned2`");
    WriteTestFile(browser, QStringLiteral("#!/bin/sh\n"
                                          "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '%1.part'\n"
                                          "mv '%1.part' '%1'\n")
                               .arg(record)
                               .toUtf8());
    // The script needs the owner's execute bit to be started.
    QFile::setPermissions(browser, QFile::permissions(browser) | QFileDevice::ExeOwner);
    TBrowser* entry = m_Main->Browsers().Add(std::make_unique<TBrowser>(QStringLiteral("Stand-in"), browser));
    m_Main->Browsers().SetF12Browser(entry);
    m_Main->RebuildPreviewMenu();
    // The stale file must be gone afterwards: the expected listing below leaves it out, so the
    // preview starts from an emptied work folder.
    WriteTestFile(WorkFolder() + QStringLiteral("stale.txt"), "left by an earlier road");

    Trigger("ActionPreviewDefault");

    EXPECT_EQ(Boxes(), QStringList{});
    const QString page = WorkFolder() + QStringLiteral("tempProject.htm");
    // The browser runs as a separate process, so the test waits up to 20 s for its record.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 20000);
    // "1" and one path mean exactly one argument was passed: the absolute path of tempProject.htm.
    EXPECT_EQ(QString::fromUtf8(ReadTestFile(record)), QStringLiteral("1\n") + page + QLatin1Char('\n'));
    EXPECT_TRUE(QFileInfo(page).isAbsolute());
    EXPECT_EQ(FilesBelow(WorkFolder()),
              (QStringList{"flash/movie.swf", "images/holiday.gif", "images/photo.png", "tempProject.htm"}));
    EXPECT_EQ(ReadTestFile(page), PageExportText(ThePage(), QFileInfo(page).absolutePath()).toUtf8());
    // The marker files must be absent from the current folder, the test folder and the browser's
    // own folder.
    for (const QString& where : {QDir::currentPath(), m_Dir.path(), folder})
        for (const char* name : {"pwned", "pwned2"})
            EXPECT_FALSE(QFileInfo::exists(where + QLatin1Char('/') + QLatin1String(name))) << where.toStdString();
}

TEST_F(ProjectCommands, ABrowserThatCannotStartIsReportedAndThePageStays)
{
    StartProject();
    AddComponent<TVEComponentButton>(QStringLiteral("One"), 0, 0);
    const QString notExecutable = Path(QStringLiteral("browser.sh"));
    WriteTestFile(notExecutable, "#!/bin/sh\n");
    TBrowser* entry = nullptr;
    // The first program path does not exist. The second exists but has no execute bit. Each round
    // removes the previous entry before adding its own, so only one "Gone" browser is ever listed.
    for (const QString& program : {Path(QStringLiteral("no such browser")), notExecutable}) {
        SCOPED_TRACE(program.toStdString());
        BoxRecorder().Clear();
        if (entry)
            m_Main->Browsers().Remove(entry);
        entry = m_Main->Browsers().Add(std::make_unique<TBrowser>(QStringLiteral("Gone"), program));
        m_Main->Browsers().SetF12Browser(entry);
        m_Main->RebuildPreviewMenu();
        Trigger("ActionPreviewDefault");
        EXPECT_EQ(Boxes(), QStringList{QStringLiteral("An error occured while previewing your file")});
        // The page is written to the work folder before the start fails, and it stays there.
        EXPECT_TRUE(QFileInfo(WorkFolder() + QStringLiteral("tempProject.htm")).isFile());
    }
}

// A page of many plain controls comes back from the
// menu's Open as it was saved: saved again, its page file is the same byte for byte.
TEST_F(ProjectCommands, OpenFromTheMenuGivesBackAPageOfManyControls)
{
    StartProject();
    // The buttons form a 40-column grid. Go1199, for example, sits at x = 39 × 20 = 780 and y = 29
    // × 30 = 870.
    for (int i = 0; i < 1200; ++i) {
        auto& button = AddComponent<TVEComponentButton>(QStringLiteral("Go%1").arg(i), i % 40 * 20, i / 40 * 30);
        // Every hundredth button, from i = 7 (7, 107, …, 1107), gets its own message action. That
        // makes the 12 actions counted after the open.
        if (i % 100 == 7) {
            auto* message = ThePage().ActionLibrary().AddAction<TVLActionMessage>(QString());
            message->SetNewMessage(QStringLiteral("button %1").arg(i));
            Bind(button, "OnClick", *message);
        }
    }
    const QString first = Path(QStringLiteral("projects/many.vlp"));
    SaveAs(first);
    const QByteArray saved = TZipReader(first).ReadEntry(QStringLiteral("WebPage.xml"));
    // The page was just saved, so New clears it without asking.
    Trigger("FileNew");
    ASSERT_EQ(ThePage().Children().Count(), 0);

    Open(first);
    EXPECT_EQ(m_OpenAsked, 1);
    EXPECT_EQ(ThePage().Children().Count(), 1200);
    EXPECT_EQ(ThePage().ActionLibrary().Actions().Count(), 12);
    // The open keeps the saved order of the children, so the last child is Go1199.
    EXPECT_EQ(ThePage().Children()[1199]->Name(), "Go1199");
    const QString second = Path(QStringLiteral("projects/again.vlp"));
    SaveAs(second);
    // Saving the opened page again gives the same page file, byte for byte.
    EXPECT_EQ(TZipReader(second).ReadEntry(QStringLiteral("WebPage.xml")), saved);
    Trigger("FileNew");
    EXPECT_EQ(ThePage().Children().Count(), 0);
    EXPECT_EQ(ThePage().ActionLibrary().Actions().Count(), 0);
    // No box appeared anywhere in the test. If one did, the joined texts name it.
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(QLatin1Char('\n')).toStdString();
}

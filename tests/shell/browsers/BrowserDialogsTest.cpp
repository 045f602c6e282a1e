// Tests of the browser dialogs: the entry dialog, the executable chooser and the browser list.

#include "CoreBrowsers.h"
#include "ModalDriver.h"
#include "TestFiles.h"
#include "f_BrowserList.h"
#include "f_EditBrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// Runs the step on the entry dialog; anything else that opens is a failure and is closed.
TModalDriver::TStep OnEntryDialog(std::function<void(TForm_EditBrowser&)> step)
{
    // The returned step gets whatever modal widget the driver caught. The user step is captured by
    // value, so it stays valid after the caller's std::function is gone.
    return [step](QWidget* modal) {
        // qobject_cast yields null for any other widget class, such as a message box or a file
        // dialog, and that leads to the failure branch.
        auto* dialog = qobject_cast<TForm_EditBrowser*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "expected the entry dialog, got " << modal->metaObject()->className();
            // Closing the unexpected modal ends its event loop, so the code that opened it goes on
            // instead of blocking the test.
            modal->close();
            return;
        }
        // The step is expected to end the dialog itself, through OK, Cancel or reject.
        step(*dialog);
        // If the step returns with the dialog still shown, its modal loop would keep running.
        // Rejecting it ends that loop and reports a failure instead of hanging.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the step left the entry dialog open";
            dialog->reject();
        }
    };
}

// Reads the list widget's row texts in order; the tests compare them with "name shortcut" strings
// such as "Firefox F12", or "Epiphany " with a trailing space for an entry without a shortcut.
QStringList LinesOf(const TForm_BrowserList& dialog)
{
    QStringList lines;
    for (int i = 0; i < dialog.lstBxBrowserList()->count(); ++i)
        lines << dialog.lstBxBrowserList()->item(i)->text();
    return lines;
}

// What a container holds, comparable and printable.
struct TSnapshot
{
    // Holds one string per entry in list order, so comparing snapshots also checks order. An entry
    // without a shortcut ends in a bare separator, as in "Firefox|/usr/bin/firefox|".
    QStringList entries;  // "name|file|shortcut"
    // Holds the row of the F12 holder. The tests expect -1 here once no entry holds F12.
    int f12 = -1;
    int ctrlF12 = -1;
    // The defaulted equality compares all three members, which lets EXPECT_EQ and ASSERT_NE
    // compare whole containers at once.
    bool operator==(const TSnapshot&) const = default;
};

// gtest finds this by argument-dependent lookup in this namespace, so a failed snapshot comparison
// prints entries and holder rows instead of raw bytes.
void PrintTo(const TSnapshot& s, std::ostream* out)
{
    *out << '[' << s.entries.join(QStringLiteral(", ")).toStdString() << "] F12=" << s.f12
         << " Ctrl+F12=" << s.ctrlF12;
}

// Copies a container's state into strings and indices, not pointers. A snapshot taken before a
// dialog runs therefore stays valid however the container changes later.
TSnapshot SnapshotOf(const TBrowserContainer& browsers)
{
    TSnapshot snapshot;
    const TBrowserList& list = browsers.List();
    for (int i = 0; i < list.Count(); ++i) {
        const TBrowser* b = list.GetItem(i);
        snapshot.entries << b->Name() + QLatin1Char('|') + b->FileName() + QLatin1Char('|')
                                + CoreBrowsers::ShortCutToText(b->ShortCut());
    }
    // Holders are turned into list rows, so the caller's container and the dialog's copy compare
    // equal even though their entries are different objects.
    snapshot.f12 = list.IndexOf(browsers.F12Browser());
    snapshot.ctrlF12 = list.IndexOf(browsers.CtrlF12Browser());
    return snapshot;
}

// An entry carries a shortcut exactly when it holds it, and no entry holds both.
void ExpectOneHolderEach(const TBrowserContainer& browsers)
{
    const TBrowserList& list = browsers.List();
    // Each entry is checked in both directions. A shortcut field without the matching holder
    // pointer fails, and so does a holder whose entry's field says otherwise.
    for (int i = 0; i < list.Count(); ++i) {
        const TBrowser* b = list.GetItem(i);
        // Puts the entry's name into any failure message, since one call checks several entries.
        SCOPED_TRACE(b->Name().toStdString());
        EXPECT_EQ(b->ShortCut() == TBrowserShortCut::F12, b == browsers.F12Browser());
        EXPECT_EQ(b->ShortCut() == TBrowserShortCut::CtrlF12, b == browsers.CtrlF12Browser());
    }
    // This only runs when F12 has a holder, so two null holders are not taken as one entry holding
    // both.
    if (browsers.F12Browser()) {
        EXPECT_NE(browsers.F12Browser(), browsers.CtrlF12Browser());
    }
}

// Writes a small shell script into the temporary folder. With executable false it gets read and
// write bits only, which is the case the dialogs must refuse as not a program.
QString MakeFile(const QTemporaryDir& dir, const QString& name, bool executable)
{
    const QString path = dir.filePath(name);
    WriteTestFile(path, "#!/bin/sh\n");
    // The owner can always read and write, so only the execute bits differ between a program and a
    // plain file.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    if (executable)
        permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(path, permissions);
    return path;
}

// These are the expected status texts for the fixture's two holders. They are compared with the
// dialog's text exactly, character for character.
const QString FirefoxPrimary = QStringLiteral("\"Firefox\" is your Pimary Browser, Shortcut: \"F12\"");
const QString ChromiumSecondary =
    QStringLiteral("\"Chromium\" is your Secondary Browser, Shortcut: \"Ctrl+F12\"");
// This text is shown whenever the list has no current row.
const QString NoneSelected = QStringLiteral("No Browser Selected");
// This is the text of the box that a button shows when it needs a selected line and none is
// selected.
const QString MustSelect = QStringLiteral("You must first select a browser in the list");

// The caller's container: Firefox holds F12, Chromium Ctrl+F12, Epiphany nothing.
class BrowserListDialog : public ::testing::Test
{
protected:
    // Builds three entries in a fixed order, so row 0 is Firefox, row 1 Chromium and row 2
    // Epiphany in every test. It then records their state before any dialog touches them.
    void SetUp() override
    {
        // Add takes ownership of the entry and returns a pointer to it, which is used below to
        // assign the holders.
        TBrowser* firefox = m_Main.Add(std::make_unique<TBrowser>(QStringLiteral("Firefox"), QStringLiteral("/usr/bin/firefox")));
        TBrowser* chromium = m_Main.Add(std::make_unique<TBrowser>(QStringLiteral("Chromium"), QStringLiteral("/usr/bin/chromium")));
        m_Main.Add(std::make_unique<TBrowser>(QStringLiteral("Epiphany"), QStringLiteral("/usr/bin/epiphany")));
        m_Main.SetF12Browser(firefox);
        m_Main.SetCtrlF12Browser(chromium);
        // Every test compares against m_Before to show that the caller's container is unchanged
        // until OK.
        m_Before = SnapshotOf(m_Main);
    }

    // Each call replaces the previous dialog and destroys it, so looping tests start each case
    // from a fresh copy of m_Main. The default chooser is an empty function.
    TForm_BrowserList& Open(TBrowserFileChooser chooser = {})
    {
        // m_Main is passed by reference. The tests show that the dialog works on its own copy and
        // writes back only on OK.
        m_Dialog = std::make_unique<TForm_BrowserList>(m_Main, nullptr, std::move(chooser));
        m_Dialog->show();
        // Waiting until the window is exposed gives the list items valid rectangles, which
        // ClickLine needs to place its mouse clicks.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_Dialog.get()));
        return *m_Dialog;
    }

    // As the user does it: a click on the line.
    void ClickLine(int row)
    {
        // The click goes to the viewport at the centre of the row's rectangle, so the selection
        // runs through the same signals as a user's click, not through setCurrentRow.
        QListWidget* list = m_Dialog->lstBxBrowserList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    // The two role boxes and the label are expected to be enabled together only while a line is
    // selected. Their check states show the selected entry's role.
    void ExpectBoxes(bool enabled, bool primary, bool secondary)
    {
        EXPECT_EQ(m_Dialog->chkbxPrimBrowser()->isEnabled(), enabled);
        EXPECT_EQ(m_Dialog->chkbxSecondBrowser()->isEnabled(), enabled);
        EXPECT_EQ(m_Dialog->lblSelectedBrowser()->isEnabled(), enabled);
        EXPECT_EQ(m_Dialog->chkbxPrimBrowser()->isChecked(), primary);
        EXPECT_EQ(m_Dialog->chkbxSecondBrowser()->isChecked(), secondary);
    }

    // The caller's container. It must stay unchanged while a dialog is open and take the dialog's
    // copy only when OK is clicked.
    TBrowserContainer m_Main;
    TSnapshot m_Before;
    // Owned by the fixture, so each Open destroys the previous dialog. The last one dies with the
    // fixture, or earlier through reset.
    std::unique_ptr<TForm_BrowserList> m_Dialog;
};
} // namespace

// ---------------------------------------------------------------------------------------------
// List dialog

TEST_F(BrowserListDialog, ShowsOneLinePerBrowserOnItsOwnCopy)
{
    TForm_BrowserList& dialog = Open();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Browser(s) List"));
    // The list dialog is expected to stay above other windows.
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(LinesOf(dialog),
              QStringList({QStringLiteral("Firefox F12"), QStringLiteral("Chromium Ctrl+F12"), QStringLiteral("Epiphany ")}));
    // Right after opening there is no current row, so nothing is selected and the boxes are
    // disabled and unchecked.
    EXPECT_EQ(dialog.stlblMessage()->text(), NoneSelected);
    ExpectBoxes(false, false, false);
    EXPECT_EQ(dialog.SelectedBrowser(), nullptr);

    // The copy is made of other entries, with the holders rebuilt on them.
    EXPECT_EQ(SnapshotOf(dialog.Browsers()), m_Before);
    // Each entry in the copy must be a different object from the caller's entry at the same row,
    // so edits in the dialog cannot reach m_Main.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(dialog.Browsers().List().GetItem(i), m_Main.List().GetItem(i));
    // The F12 holder must point into the copy, at the copied Firefox, and not at the caller's
    // original.
    EXPECT_EQ(dialog.Browsers().F12Browser(), dialog.Browsers().List().GetItem(0));
}

TEST_F(BrowserListDialog, SelectingALineShowsItsRoleInTheStatusLineAndBoxes)
{
    struct Case
    {
        int row;
        QString status;
        bool primary;
        bool secondary;
    };
    // Row 0 is visited again after row 2. This shows that the boxes are set afresh for each line
    // and not left over from the line before.
    const std::vector<Case> cases = {
        {0, FirefoxPrimary, true, false},
        {1, ChromiumSecondary, false, true},
        {2, QStringLiteral("\"Epiphany\" is the browser currently selected."), false, false},
        {0, FirefoxPrimary, true, false},
    };
    TForm_BrowserList& dialog = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ClickLine(c.row);
        // SelectedBrowser must follow the clicked row and point into the dialog's copy.
        EXPECT_EQ(dialog.SelectedBrowser(), dialog.Browsers().List().GetItem(c.row));
        EXPECT_EQ(dialog.stlblMessage()->text(), c.status);
        ExpectBoxes(true, c.primary, c.secondary);
    }
    // Setting the boxes from the selection changed no role.
    EXPECT_EQ(SnapshotOf(dialog.Browsers()), m_Before);

    // Clearing the current row from code must reset the status line and the boxes to the same
    // state as at opening.
    dialog.lstBxBrowserList()->setCurrentRow(-1);
    EXPECT_EQ(dialog.stlblMessage()->text(), NoneSelected);
    ExpectBoxes(false, false, false);
    // Plain-text format means an entry name containing markup is shown as typed, not rendered.
    EXPECT_EQ(dialog.stlblMessage()->textFormat(), Qt::PlainText);
}

TEST_F(BrowserListDialog, RoleBoxesMoveTheRoleAndKeepOneHolderEach)
{
    enum TBox { Primary, Secondary };
    struct Case
    {
        const char* name;
        int row;
        TBox box;
        QStringList lines;
        int f12;
        int ctrlF12;
        QString status;
    };
    // Each case clicks one box once on a fresh dialog; f12 and ctrlF12 are the holder rows
    // expected afterwards, or -1 for none. For example, the second case selects Chromium (row 1,
    // Ctrl+F12) and checks Primary. Chromium then takes F12, Firefox loses F12, and Ctrl+F12 ends
    // with no holder.
    const std::vector<Case> cases = {
        {"primary for a browser without a role", 2, Primary,
         {QStringLiteral("Firefox "), QStringLiteral("Chromium Ctrl+F12"), QStringLiteral("Epiphany F12")}, 2, 1,
         QStringLiteral("\"Epiphany\" is your Pimary Browser, Shortcut: \"F12\"")},
        {"primary for the Ctrl+F12 holder", 1, Primary,
         {QStringLiteral("Firefox "), QStringLiteral("Chromium F12"), QStringLiteral("Epiphany ")}, 1, -1,
         QStringLiteral("\"Chromium\" is your Pimary Browser, Shortcut: \"F12\"")},
        {"secondary for the F12 holder", 0, Secondary,
         {QStringLiteral("Firefox Ctrl+F12"), QStringLiteral("Chromium "), QStringLiteral("Epiphany ")}, -1, 0,
         QStringLiteral("\"Firefox\" is your Secondary Browser, Shortcut: \"Ctrl+F12\"")},
        {"primary switched off", 0, Primary,
         {QStringLiteral("Firefox "), QStringLiteral("Chromium Ctrl+F12"), QStringLiteral("Epiphany ")}, -1, 1,
         QStringLiteral("\"Firefox\" is the browser currently selected.")},
        {"secondary switched off", 1, Secondary,
         {QStringLiteral("Firefox F12"), QStringLiteral("Chromium "), QStringLiteral("Epiphany ")}, 0, -1,
         QStringLiteral("\"Chromium\" is the browser currently selected.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog per case starts from m_Main's state, so the cases do not depend on each
        // other.
        TForm_BrowserList& dialog = Open();
        ClickLine(c.row);
        QCheckBox* box = c.box == Primary ? dialog.chkbxPrimBrowser() : dialog.chkbxSecondBrowser();
        // The click lands on the box's left edge at half its height, so the toggle goes through
        // the box's mouse handling as a user's click would.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));

        EXPECT_EQ(LinesOf(dialog), c.lines);
        const TSnapshot after = SnapshotOf(dialog.Browsers());
        EXPECT_EQ(after.f12, c.f12);
        EXPECT_EQ(after.ctrlF12, c.ctrlF12);
        ExpectOneHolderEach(dialog.Browsers());
        // The line stays selected and the boxes show its new role.
        EXPECT_EQ(dialog.lstBxBrowserList()->currentRow(), c.row);
        EXPECT_EQ(dialog.SelectedBrowser(), dialog.Browsers().List().GetItem(c.row));
        EXPECT_EQ(dialog.stlblMessage()->text(), c.status);
        // The expected box states come from the case itself: a box is checked exactly when the
        // clicked row ended up holding that box's shortcut.
        ExpectBoxes(true, c.f12 == c.row, c.ctrlF12 == c.row);
        // Role changes stay in the dialog's copy, and the caller's container is unchanged.
        EXPECT_EQ(SnapshotOf(m_Main), m_Before);
    }
}

TEST_F(BrowserListDialog, ButtonsThatNeedASelectionSaySo)
{
    TForm_BrowserList& dialog = Open();
    // Both buttons are tried on the same dialog with no selection. Each must show exactly one box,
    // with the same text and only an OK button, and change nothing.
    for (QPushButton* button : {dialog.btnRemoveSelected(), dialog.btnEditBrowser()}) {
        SCOPED_TRACE(button->text().toStdString());
        // A fresh driver per button, so Handled counts only the box opened by that click.
        TModalDriver driver;
        TSeenBox seen;
        // The next modal is answered with Ok. seen is then read for the box's text and buttons.
        driver.OnNext(Answer(seen, QMessageBox::Ok));
        button->click();
        EXPECT_EQ(driver.Handled(), 1);
        EXPECT_EQ(seen.text, MustSelect);
        EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(SnapshotOf(dialog.Browsers()), m_Before);
    }
}

TEST_F(BrowserListDialog, RemoveAsksFirstAndTakesTheRoleWithTheEntry)
{
    TForm_BrowserList& dialog = Open();
    // Selects Firefox, the F12 holder.
    ClickLine(0);

    {
        TModalDriver driver;
        TSeenBox seen;
        // Answering No must leave both the copy and the list widget as they were.
        driver.OnNext(Answer(seen, QMessageBox::No));
        dialog.btnRemoveSelected()->click();
        // ASSERT stops the test if no box appeared, because the later steps depend on the question
        // having been answered.
        ASSERT_EQ(driver.Handled(), 1);
        EXPECT_EQ(seen.text, QStringLiteral("Are you sure to remove the browser \"Firefox\" ?"));
        EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(SnapshotOf(dialog.Browsers()), m_Before);
        EXPECT_EQ(LinesOf(dialog).size(), 3);
    }
    {
        TModalDriver driver;
        TSeenBox seen;
        // Answering Yes removes Firefox. The checks below show that F12 is cleared with it, while
        // Chromium keeps Ctrl+F12 and moves up to row 0.
        driver.OnNext(Answer(seen, QMessageBox::Yes));
        dialog.btnRemoveSelected()->click();
        ASSERT_EQ(driver.Handled(), 1);
    }
    EXPECT_EQ(LinesOf(dialog), QStringList({QStringLiteral("Chromium Ctrl+F12"), QStringLiteral("Epiphany ")}));
    EXPECT_EQ(dialog.Browsers().List().Count(), 2);
    EXPECT_EQ(dialog.Browsers().F12Browser(), nullptr);
    // After the removal Chromium is row 0, so the Ctrl+F12 holder must be the copy's first entry.
    EXPECT_EQ(dialog.Browsers().CtrlF12Browser(), dialog.Browsers().List().GetItem(0));
    // Nothing is left showing the removed entry.
    EXPECT_EQ(dialog.SelectedBrowser(), nullptr);
    EXPECT_EQ(dialog.stlblMessage()->text(), NoneSelected);
    ExpectBoxes(false, false, false);

    // F12 is free for another entry.
    ClickLine(1);
    // Checking Primary gives F12 to Epiphany. No other entry loses a role, since F12 had no holder
    // after the removal.
    dialog.chkbxPrimBrowser()->click();
    EXPECT_EQ(LinesOf(dialog), QStringList({QStringLiteral("Chromium Ctrl+F12"), QStringLiteral("Epiphany F12")}));
    EXPECT_EQ(dialog.Browsers().F12Browser(), dialog.Browsers().List().GetItem(1));
    ExpectOneHolderEach(dialog.Browsers());
    // The removal and the new role both stay in the copy.
    EXPECT_EQ(SnapshotOf(m_Main), m_Before);
}

TEST_F(BrowserListDialog, AddTakesOnlyAnExecutableAndNamesItAfterItsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = MakeFile(dir, QStringLiteral("my-browser.bin"), true);
    const QString text = MakeFile(dir, QStringLiteral("notes.txt"), false);

    // Holds the chooser's answers, taken one per call in order. front() on an empty deque is
    // undefined, so each click below first puts exactly one answer in.
    std::deque<QString> answers;
    int asked = 0;
    // The chooser gets the dialog as its parent and returns a path. An empty path stands for a
    // cancelled choice.
    TForm_BrowserList& dialog = Open([&](QWidget* parent) {
        ++asked;
        EXPECT_NE(parent, nullptr);
        QString next = answers.front();
        answers.pop_front();
        return next;
    });

    // Refused choices: a cancelled dialog says nothing, the others are explained.
    struct Refused
    {
        const char* name;
        QString path;
        bool explained;
    };
    // Four refused choices: an empty path, a non-executable file, a folder, and a path that does
    // not exist. All but the first must be explained by the same "not an executable program" text
    // naming the path.
    const std::vector<Refused> refused = {
        {"cancelled", QString(), false},
        {"not executable", text, true},
        {"a folder", dir.path(), true},
        {"missing", dir.filePath(QStringLiteral("gone")), true},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        answers = {r.path};
        TModalDriver driver;
        TSeenBox seen;
        if (r.explained)
            driver.OnNext(Answer(seen, QMessageBox::Ok));
        dialog.btnAddedOne()->click();
        // Handled must be 0 for the cancelled case, so the dialog opens no box at all then.
        EXPECT_EQ(driver.Handled(), r.explained ? 1 : 0);
        if (r.explained) {
            EXPECT_EQ(seen.text, QStringLiteral("The file \"%1\" is not an executable program.").arg(r.path));
        }
        EXPECT_EQ(SnapshotOf(dialog.Browsers()), m_Before);
    }

    // A line is selected before adding. The status and boxes below show that adding resets the
    // dialog to the unselected state.
    ClickLine(0);
    answers = {program};
    dialog.btnAddedOne()->click();
    // The chooser was asked once per refused case plus once for this successful add: 4 + 1 = 5.
    EXPECT_EQ(asked, int(refused.size()) + 1);
    EXPECT_EQ(LinesOf(dialog), QStringList({QStringLiteral("Firefox F12"), QStringLiteral("Chromium Ctrl+F12"),
                                            QStringLiteral("Epiphany "), QStringLiteral("my-browser.bin ")}));
    // The new entry is appended at row 3. It is named after the file's name without its folder and
    // has no shortcut.
    const TBrowser* added = dialog.Browsers().List().GetItem(3);
    EXPECT_EQ(added->Name(), QStringLiteral("my-browser.bin"));
    EXPECT_EQ(added->FileName(), program);
    EXPECT_EQ(added->ShortCut(), TBrowserShortCut::None);
    EXPECT_EQ(dialog.stlblMessage()->text(), NoneSelected);
    ExpectBoxes(false, false, false);
    EXPECT_EQ(SnapshotOf(m_Main), m_Before);
}

TEST_F(BrowserListDialog, AddStopsAtTheMostBrowsersTheSettingsKeep)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = MakeFile(dir, QStringLiteral("my-browser.bin"), true);
    // Fills m_Main to one below MaxBrowserCount. With the fixture's three entries, the loop adds
    // "Browser 3" onwards up to index MaxBrowserCount - 2.
    for (int i = m_Main.List().Count(); i < CoreBrowsers::MaxBrowserCount - 1; ++i)
        m_Main.Add(std::make_unique<TBrowser>(QStringLiteral("Browser %1").arg(i), QStringLiteral("/usr/bin/b%1").arg(i)));
    int asked = 0;
    TForm_BrowserList& dialog = Open([&](QWidget*) {
        ++asked;
        return program;
    });
    // The text says 64 and expectFull checks 64 and 63. The final check of m_Main against
    // MaxBrowserCount ties these numbers to that constant.
    const QString full = QStringLiteral("The list holds 64 browsers, the most that is kept. Remove a browser to add another.");
    // At the limit the add button must be disabled and explain why in its tooltip; below the limit
    // the tooltip is empty. The line count is also checked, so the widget and the copy stay in
    // step.
    const auto expectFull = [&](bool isFull) {
        EXPECT_EQ(dialog.Browsers().List().Count(), isFull ? 64 : 63);
        EXPECT_EQ(LinesOf(dialog).size(), dialog.Browsers().List().Count());
        EXPECT_EQ(dialog.btnAddedOne()->isEnabled(), !isFull);
        EXPECT_EQ(dialog.btnAddedOne()->toolTip(), isFull ? full : QString());
    };
    expectFull(false);

    // One add brings the copy from 63 entries to 64.
    dialog.btnAddedOne()->click();
    EXPECT_EQ(asked, 1);
    expectFull(true);
    // A mouse click on the disabled button must do nothing: no box and no chooser call.
    QTest::mouseClick(dialog.btnAddedOne(), Qt::LeftButton);
    {
        // Also when reached without the button.
        TModalDriver driver;
        TSeenBox seen;
        driver.OnNext(Answer(seen, QMessageBox::Ok));
        // Calling the slot directly bypasses the disabled button. It must still refuse, with a box
        // carrying the tooltip's text, and must not ask for a file.
        dialog.btnAddedOneClick();
        ASSERT_EQ(driver.Handled(), 1);
        EXPECT_EQ(seen.text, full);
    }
    EXPECT_EQ(asked, 1) << "no file is asked for";
    expectFull(true);

    // A removal makes room for one again.
    ClickLine(5);
    {
        TModalDriver driver;
        TSeenBox seen;
        driver.OnNext(Answer(seen, QMessageBox::Yes));
        dialog.btnRemoveSelected()->click();
        ASSERT_EQ(driver.Handled(), 1);
    }
    expectFull(false);
    dialog.btnAddedOne()->click();
    EXPECT_EQ(asked, 2);
    expectFull(true);
    // OK hands the full copy back, so the caller's container ends at the maximum.
    dialog.btnOK()->click();
    EXPECT_EQ(m_Main.List().Count(), CoreBrowsers::MaxBrowserCount);
}

TEST_F(BrowserListDialog, EditTakesTheEntryDialogsResultOnlyOnOk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The chooser returns this program in every case, so only the cases that click Open change the
    // file.
    const QString program = MakeFile(dir, QStringLiteral("web-browser"), true);

    struct Case
    {
        const char* name;
        int row;
        std::function<void(TForm_EditBrowser&)> edit;
        QStringList lines;
        QString editedFile;
    };
    // Clicks a box only when its state differs, so a case can state the wanted state rather than a
    // toggle. The click still goes through the box's handlers, which make the two boxes exclude
    // each other.
    const auto check = [](QCheckBox* box, bool on) {
        if (box->isChecked() != on)
            box->click();
    };
    // In each case, lines is the expected list after the entry dialog closes and editedFile is the
    // expected file of the edited row. For example, "F12 holder made secondary" checks Secondary
    // on Firefox, which clears Primary. On OK, Firefox moves from F12 to Ctrl+F12 and Chromium
    // loses Ctrl+F12.
    const std::vector<Case> cases = {
        {"renamed and made primary", 2,
         [&](TForm_EditBrowser& d) {
             d.edtBrowserName()->setText(QStringLiteral("Web"));
             check(d.chkbxPrimBrowser(), true);
             d.btnOK()->click();
         },
         {QStringLiteral("Firefox "), QStringLiteral("Chromium Ctrl+F12"), QStringLiteral("Web F12")},
         QStringLiteral("/usr/bin/epiphany")},
        {"primary role dropped", 0,
         [&](TForm_EditBrowser& d) {
             check(d.chkbxPrimBrowser(), false);
             d.btnOK()->click();
         },
         {QStringLiteral("Firefox "), QStringLiteral("Chromium Ctrl+F12"), QStringLiteral("Epiphany ")},
         QStringLiteral("/usr/bin/firefox")},
        {"F12 holder made secondary", 0,
         [&](TForm_EditBrowser& d) {
             check(d.chkbxSecondBrowser(), true);
             d.btnOK()->click();
         },
         {QStringLiteral("Firefox Ctrl+F12"), QStringLiteral("Chromium "), QStringLiteral("Epiphany ")},
         QStringLiteral("/usr/bin/firefox")},
        {"Ctrl+F12 holder made primary", 1,
         [&](TForm_EditBrowser& d) {
             check(d.chkbxPrimBrowser(), true);
             d.btnOK()->click();
         },
         {QStringLiteral("Firefox "), QStringLiteral("Chromium F12"), QStringLiteral("Epiphany ")},
         QStringLiteral("/usr/bin/chromium")},
        {"unchanged name and role accepted", 1, [&](TForm_EditBrowser& d) { d.btnOK()->click(); },
         {QStringLiteral("Firefox F12"), QStringLiteral("Chromium Ctrl+F12"), QStringLiteral("Epiphany ")},
         QStringLiteral("/usr/bin/chromium")},
        {"new executable chosen", 2,
         [&](TForm_EditBrowser& d) {
             d.btOpenFile()->click();
             EXPECT_EQ(d.stLblFileName()->text(), program);
             d.btnOK()->click();
         },
         {QStringLiteral("Firefox F12"), QStringLiteral("Chromium Ctrl+F12"), QStringLiteral("Epiphany ")}, program},
        {"cancelled", 1,
         [&](TForm_EditBrowser& d) {
             d.edtBrowserName()->setText(QStringLiteral("Other"));
             check(d.chkbxPrimBrowser(), true);
             // The cancelled case first changes the name, the role and the file, so Cancel is
             // shown to discard all three.
             d.btOpenFile()->click();
             d.btnCancel()->click();
         },
         {QStringLiteral("Firefox F12"), QStringLiteral("Chromium Ctrl+F12"), QStringLiteral("Epiphany ")},
         QStringLiteral("/usr/bin/chromium")},
    };
    // These are indexed by row and hold the role, name and file each fixture entry starts with, to
    // check what the entry dialog opens on.
    const std::vector<TBrowserRole> roles = {TBrowserRole::Primary, TBrowserRole::Secondary, TBrowserRole::Neither};
    const QStringList names = {QStringLiteral("Firefox"), QStringLiteral("Chromium"), QStringLiteral("Epiphany")};
    const QStringList files = {QStringLiteral("/usr/bin/firefox"), QStringLiteral("/usr/bin/chromium"),
                               QStringLiteral("/usr/bin/epiphany")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog per case, so each case starts from the fixture's three entries.
        TForm_BrowserList& dialog = Open([&](QWidget*) { return program; });
        ClickLine(c.row);
        TModalDriver driver;
        // The entry dialog is modal. Its checks and the case's edit therefore run inside the
        // driver while the edit button's click is still on the stack.
        driver.OnNext(OnEntryDialog([&](TForm_EditBrowser& d) {
            // The entry dialog opens on a copy of the selected entry and its role.
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Browser..."));
            EXPECT_EQ(d.edtBrowserName()->text(), names[c.row]);
            EXPECT_EQ(d.stLblFileName()->text(), files[c.row]);
            EXPECT_EQ(d.Role(), roles[size_t(c.row)]);
            EXPECT_EQ(d.chkbxPrimBrowser()->isChecked(), roles[size_t(c.row)] == TBrowserRole::Primary);
            EXPECT_EQ(d.chkbxSecondBrowser()->isChecked(), roles[size_t(c.row)] == TBrowserRole::Secondary);
            // The entry dialog edits its own TBrowser, not the one in the list's copy, so only OK
            // can carry its values over.
            EXPECT_NE(&d.Browser(), dialog.Browsers().List().GetItem(c.row));
            c.edit(d);
        }));
        dialog.btnEditBrowser()->click();
        // Exactly one modal is expected, the entry dialog. Any message box would raise this count.
        ASSERT_EQ(driver.Handled(), 1);

        EXPECT_EQ(LinesOf(dialog), c.lines);
        EXPECT_EQ(dialog.Browsers().List().GetItem(c.row)->FileName(), c.editedFile);
        ExpectOneHolderEach(dialog.Browsers());
        // Whichever way the entry dialog closes, the list is left with no selection and the boxes
        // switched off.
        EXPECT_EQ(dialog.stlblMessage()->text(), NoneSelected);
        ExpectBoxes(false, false, false);
        EXPECT_EQ(SnapshotOf(m_Main), m_Before);
    }
}

TEST_F(BrowserListDialog, ATakenNameKeepsTheEntryDialogOpen)
{
    TForm_BrowserList& dialog = Open();
    // Epiphany is selected so that it can be given Chromium's name, which another entry holds.
    ClickLine(2);
    TModalDriver driver;
    TSeenBox seen;
    bool stayedOpen = false;
    bool nameFocused = false;
    driver.OnNext(OnEntryDialog([&](TForm_EditBrowser& d) {
        d.edtBrowserName()->setText(QStringLiteral("Chromium"));
        // Primary is also checked, so the test shows that the refusal leaves the roles in the
        // list's copy unchanged.
        d.chkbxPrimBrowser()->click();
        // The answer is queued from inside the step, because the box opens only when OK is clicked
        // in the entry dialog. The driver therefore handles two modals in all.
        driver.OnNext(Answer(seen, QMessageBox::Ok));
        d.btnOK()->click();
        // Read just after the refusal box closes: the entry dialog must still be shown, with the
        // name field focused for retyping.
        stayedOpen = d.isVisible();
        nameFocused = d.focusWidget() == d.edtBrowserName();
        // Cancel ends the entry dialog. Nothing was taken, so the copy keeps its starting state.
        d.btnCancel()->click();
    }));
    dialog.btnEditBrowser()->click();

    ASSERT_EQ(driver.Handled(), 2);
    EXPECT_EQ(seen.text, QStringLiteral("Choose another name for this browser, there is already one called Chromium."));
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(nameFocused);
    EXPECT_EQ(SnapshotOf(dialog.Browsers()), m_Before);
}

TEST_F(BrowserListDialog, OnlyOkHandsTheCopyBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = MakeFile(dir, QStringLiteral("surf"), true);

    // The same changes each time: a new entry, Epiphany made primary, Chromium removed.
    const auto change = [&](TForm_BrowserList& dialog) {
        dialog.btnAddedOne()->click();
        ClickLine(2);
        dialog.chkbxPrimBrowser()->click();
        ClickLine(1);
        TModalDriver driver;
        TSeenBox seen;
        driver.OnNext(Answer(seen, QMessageBox::Yes));
        dialog.btnRemoveSelected()->click();
        EXPECT_EQ(driver.Handled(), 1);
    };
    using TLeave = std::function<void(TForm_BrowserList&)>;
    // Three ways of leaving without OK. Each must end the dialog as rejected with m_Main
    // untouched.
    const std::vector<std::pair<const char*, TLeave>> withoutOk = {
        {"Cancel", [](TForm_BrowserList& d) { d.btnCancel()->click(); }},
        {"Escape", [](TForm_BrowserList& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"window closed", [](TForm_BrowserList& d) { d.close(); }},
    };
    for (const auto& [name, leave] : withoutOk) {
        SCOPED_TRACE(name);
        TForm_BrowserList& dialog = Open([&](QWidget*) { return program; });
        change(dialog);
        // ASSERT here, so the later equality with m_Before cannot pass just because the changes
        // never happened.
        ASSERT_NE(SnapshotOf(dialog.Browsers()), m_Before);
        leave(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(SnapshotOf(m_Main), m_Before);
    }

    TForm_BrowserList& dialog = Open([&](QWidget*) { return program; });
    change(dialog);
    const TSnapshot edited = SnapshotOf(dialog.Browsers());
    // After the changes, Firefox has no shortcut, Epiphany is row 1 and holds F12, and surf is
    // last without a shortcut. Ctrl+F12 has no holder, hence 1 and -1.
    const TSnapshot expected = {{QStringLiteral("Firefox|/usr/bin/firefox|"), QStringLiteral("Epiphany|/usr/bin/epiphany|F12"),
                                 QStringLiteral("surf|") + program + QStringLiteral("|")},
                                1, -1};
    EXPECT_EQ(edited, expected);
    dialog.btnOK()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The caller's entries are its own: they outlive the dialog.
    m_Dialog.reset();
    EXPECT_EQ(SnapshotOf(m_Main), expected);
    ExpectOneHolderEach(m_Main);
}

// ---------------------------------------------------------------------------------------------
// Entry dialog

namespace
{
class EditBrowserDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two entries for the name lookup to search; each test opens the dialog on one of them.
        m_Entries.push_back(std::make_unique<TBrowser>(QStringLiteral("Firefox"), QStringLiteral("/usr/bin/firefox")));
        m_Entries.push_back(std::make_unique<TBrowser>(QStringLiteral("Chromium"), QStringLiteral("/usr/bin/chromium")));
    }

    TForm_EditBrowser& Open(const TBrowser& entry, TBrowserRole role, TBrowserFileChooser chooser = {})
    {
        // The lookup searches m_Entries from the last entry and matches names with QString's ==,
        // which is exact and case-sensitive. So "chromium" finds no entry.
        m_Dialog = std::make_unique<TForm_EditBrowser>(
            [this](const QString& name) -> const TBrowser* {
                for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it)
                    if ((*it)->Name() == name)
                        return it->get();
                return nullptr;
            },
            nullptr, std::move(chooser));
        // The entry is copied into the dialog's own TBrowser with Assign, and the role is set
        // before the dialog is shown.
        m_Dialog->Browser().Assign(entry);
        m_Dialog->SetRole(role);
        m_Dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_Dialog.get()));
        return *m_Dialog;
    }

    std::vector<std::unique_ptr<TBrowser>> m_Entries;
    std::unique_ptr<TForm_EditBrowser> m_Dialog;
};
} // namespace

TEST_F(EditBrowserDialog, RoleBoxesFollowTheRoleAndExcludeEachOther)
{
    struct Case
    {
        TBrowserRole role;
        bool primary;
        bool secondary;
    };
    // For each starting role, the two boxes must show exactly that role.
    for (const Case& c : {Case{TBrowserRole::Neither, false, false}, Case{TBrowserRole::Primary, true, false},
                          Case{TBrowserRole::Secondary, false, true}}) {
        SCOPED_TRACE(int(c.role));
        TForm_EditBrowser& dialog = Open(*m_Entries[0], c.role);
        EXPECT_EQ(dialog.chkbxPrimBrowser()->isChecked(), c.primary);
        EXPECT_EQ(dialog.chkbxSecondBrowser()->isChecked(), c.secondary);
        EXPECT_EQ(dialog.chkbxPrimBrowser()->text(), QStringLiteral("Primary Browser"));
        EXPECT_EQ(dialog.chkbxSecondBrowser()->text(), QStringLiteral("Secondary Browser"));
    }

    TForm_EditBrowser& dialog = Open(*m_Entries[0], TBrowserRole::Neither);
    QCheckBox* primary = dialog.chkbxPrimBrowser();
    QCheckBox* secondary = dialog.chkbxSecondBrowser();
    // Starting from Neither: checking Secondary must uncheck Primary, and unchecking Secondary
    // leaves both off. The boxes exclude each other without forcing either one on.
    primary->click();
    EXPECT_TRUE(primary->isChecked());
    secondary->click();
    EXPECT_TRUE(secondary->isChecked());
    EXPECT_FALSE(primary->isChecked());
    secondary->click();
    EXPECT_FALSE(secondary->isChecked());
    EXPECT_FALSE(primary->isChecked());
}

TEST_F(EditBrowserDialog, OkChecksTheNameAndBuildsTheResult)
{
    struct Case
    {
        const char* name;
        QString typed;
        QString refusal;  // empty when accepted
    };
    // Refused here are a name another entry holds, matched exactly, and an empty or all-space
    // name. "Firefox" is accepted as the entry's own name even though the lookup finds an entry
    // with that name.
    const std::vector<Case> cases = {
        {"unchanged name", QStringLiteral("Firefox"), QString()},
        {"new name", QStringLiteral("Firefox ESR"), QString()},
        {"another entry's name", QStringLiteral("Chromium"),
         QStringLiteral("Choose another name for this browser, there is already one called Chromium.")},
        {"another entry's name in other case", QStringLiteral("chromium"), QString()},
        {"empty name", QString(), QStringLiteral("Choose a name for this browser.")},
        {"blank name", QStringLiteral("   "), QStringLiteral("Choose a name for this browser.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm_EditBrowser& dialog = Open(*m_Entries[0], TBrowserRole::Primary);
        dialog.edtBrowserName()->setText(c.typed);
        // Every case switches from Primary to Secondary. An accepted case then shows that the role
        // came from the boxes, and a refused case shows that it did not.
        dialog.chkbxSecondBrowser()->click();

        TModalDriver driver;
        TSeenBox seen;
        if (!c.refusal.isEmpty())
            driver.OnNext(Answer(seen, QMessageBox::Ok));
        // The slot is called directly. A refusal opens one box and leaves the dialog shown; an
        // acceptance closes it with Accepted.
        dialog.btnOKClick();

        if (c.refusal.isEmpty()) {
            EXPECT_EQ(driver.Handled(), 0);
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.Browser().Name(), c.typed);
            EXPECT_EQ(dialog.Browser().FileName(), QStringLiteral("/usr/bin/firefox"));
            // The resulting entry carries no shortcut itself; the role is reported separately
            // through Role.
            EXPECT_EQ(dialog.Browser().ShortCut(), TBrowserShortCut::None);
            EXPECT_EQ(dialog.Role(), TBrowserRole::Secondary);
        } else {
            EXPECT_EQ(driver.Handled(), 1);
            EXPECT_EQ(seen.text, c.refusal);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.Role(), TBrowserRole::Primary);
            EXPECT_EQ(dialog.Browser().Name(), QStringLiteral("Firefox"));
            // Rejecting ends the still-open dialog before the next case replaces it.
            dialog.reject();
        }
    }
}

TEST_F(EditBrowserDialog, OpenTakesOnlyAnExecutable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = MakeFile(dir, QStringLiteral("browser"), true);
    const QString text = MakeFile(dir, QStringLiteral("readme"), false);
    QString answer;
    // answer is captured by reference, so each assignment below changes what the next Open click
    // returns.
    TForm_EditBrowser& dialog = Open(*m_Entries[1], TBrowserRole::Neither, [&](QWidget*) { return answer; });
    EXPECT_EQ(dialog.stLblFileName()->text(), QStringLiteral("/usr/bin/chromium"));
    EXPECT_EQ(dialog.stLblFileName()->textFormat(), Qt::PlainText);

    // A cancelled choice (empty) is ignored without a box, and a non-executable file is explained
    // by one box. Neither replaces the shown file.
    for (const QString& refused : {QString(), text}) {
        answer = refused;
        TModalDriver driver;
        TSeenBox seen;
        if (!refused.isEmpty())
            driver.OnNext(Answer(seen, QMessageBox::Ok));
        dialog.btOpenFile()->click();
        EXPECT_EQ(driver.Handled(), refused.isEmpty() ? 0 : 1);
        EXPECT_EQ(dialog.stLblFileName()->text(), QStringLiteral("/usr/bin/chromium"));
    }

    answer = program;
    dialog.btOpenFile()->click();
    EXPECT_EQ(dialog.stLblFileName()->text(), program);
    // OK keeps the name and the role and takes the newly chosen file.
    dialog.btnOK()->click();
    EXPECT_EQ(dialog.Browser().FileName(), program);
    EXPECT_EQ(dialog.Browser().Name(), QStringLiteral("Chromium"));
    EXPECT_EQ(dialog.Role(), TBrowserRole::Neither);
}

// ---------------------------------------------------------------------------------------------
// The desktop's open dialog, when no chooser is given

TEST(BrowserFileChooser, ListsTheFoldersAndProgramsOfAFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MakeFile(dir, QStringLiteral("netsurf"), true);
    MakeFile(dir, QStringLiteral("readme.txt"), false);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("plugins")));

    // The chooser's own dialog, shown without a loop of its own, so that nothing waits on it.
    QFileDialog files;
    // Prepare sets up the open dialog with the given caption; the test then inspects that dialog's
    // widgets.
    BrowserExecutable::Prepare(files, QStringLiteral("Browser Exe"));
    auto* model = files.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    bool loaded = false;
    // The folder loads asynchronously. The flag is set once the model reports the temporary
    // folder, compared as QFileInfo so that differently spelled paths still match.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &files, [&](const QString& path) {
        loaded = loaded || QFileInfo(path) == QFileInfo(dir.path());
    });
    files.setDirectory(dir.path());
    files.show();
    // Waits up to ten seconds for the folder to load before reading the view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 10000));

    // What the user sees in the folder: its sub-folder and the program, not the text file.
    auto* view = files.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->model(), nullptr);
    // Reads the names under the view's root through the view's own model, so only what the dialog
    // lets through is counted. The names are sorted so load order does not matter.
    const auto shown = [&] {
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        names.sort();
        return names;
    };
    // A short extra wait for at least two rows, since rows can appear after directoryLoaded. Its
    // result is not checked; the next expectation decides.
    QTest::qWaitFor([&] { return shown().size() >= 2; }, 2000);
    // The sub-folder and the executable are listed; the non-executable readme.txt is not.
    EXPECT_EQ(shown(), QStringList({"netsurf", "plugins"}));
    files.close();
}

TEST(BrowserFileChooser, BothDialogsOfferExecutablesUnderTheirOwnCaption)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = MakeFile(dir, QStringLiteral("netsurf"), true);

    // Picks the program in the open dialog, after checking what it offers.
    const auto pick = [&](const QString& filter) {
        return [&, filter](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (!files) {
                ADD_FAILURE() << "expected the open dialog, got " << modal->metaObject()->className();
                modal->close();
                return;
            }
            // Checks that each chooser sets its own filter, "Browser Exe" for the list and
            // "Browser Executable" for the entry dialog, and allows one existing file only.
            EXPECT_EQ(files->nameFilters(), QStringList({filter}));
            EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFile);
            // Should the dialog not take the file (or stop at a message), the test ends anyway.
            QTimer::singleShot(3000, files, [files] {
                ADD_FAILURE() << "the open dialog did not take the program";
                if (QWidget* other = QApplication::activeModalWidget(); other && other != files)
                    other->close();
                files->reject();
            });
            files->setDirectory(dir.path());
            files->selectFile(program);
            // accept is virtual, so this still runs the file dialog's own accept, which takes the
            // selected file.
            static_cast<QDialog*>(files)->accept();
        };
    };

    TBrowserContainer main;
    main.Add(std::make_unique<TBrowser>(QStringLiteral("Firefox"), QStringLiteral("/usr/bin/firefox")));
    // No chooser is given, so both buttons below go through the desktop's open dialog, which the
    // driver catches as a QFileDialog.
    TForm_BrowserList list(main);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    {
        TModalDriver driver;
        driver.OnNext(pick(QStringLiteral("Browser Exe (*)")));
        list.btnAddedOne()->click();
        ASSERT_EQ(driver.Handled(), 1);
    }
    // The picked program is appended as row 1; its path is compared as QFileInfo.
    ASSERT_EQ(list.Browsers().List().Count(), 2);
    EXPECT_EQ(QFileInfo(list.Browsers().List().GetItem(1)->FileName()), QFileInfo(program));

    // Row 0 is made current without a click, and the edit button then works on it.
    list.lstBxBrowserList()->setCurrentRow(0);
    TModalDriver driver;
    driver.OnNext(OnEntryDialog([&](TForm_EditBrowser& edit) {
        // Queued inside the entry dialog's step, because the open dialog is opened from there. The
        // driver therefore handles two modals in all.
        driver.OnNext(pick(QStringLiteral("Browser Executable (*)")));
        edit.btOpenFile()->click();
        EXPECT_EQ(QFileInfo(edit.stLblFileName()->text()), QFileInfo(program));
        // Cancel leaves the list's entry unchanged; only the shown file was checked.
        edit.btnCancel()->click();
    }));
    list.btnEditBrowser()->click();
    EXPECT_EQ(driver.Handled(), 2);
}

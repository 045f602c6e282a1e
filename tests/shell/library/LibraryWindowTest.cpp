// Tests of the library window, its item dialog and drops of library items, in the main window.

#include "CoreComponentsMedia.h"
#include "EditorHarness.h"
#include "LibraryFixture.h"
#include "NoFileOverride.h"
#include "u_IniFile.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

namespace {

// The exact texts of the program's message boxes. Tests compare whole box lists against them, so
// any change of wording fails here.
const QString IllegalName = QStringLiteral("Item name contains illegal characters. Please enter a correct name.");
const QString EmptyName = QStringLiteral("Item name can't be empty. Please enter a correct name.");
const QString EmptyURL = QStringLiteral("The URL you entered is empty. Please enter a valid URL.");
// A Yes/No question; each case queues its answer with m_Boxes->Answer.
const QString URLQuestion = QStringLiteral(
    "The file extention of the URL provided doesn't seem to be a valid extention. Are you sure you want to continue ?");
const QString NameTaken =
    QStringLiteral("This name is already used by another item in the library. Please choose another name.");
// Answered No or Yes by the delete test to take both branches.
const QString DeleteQuestion = QStringLiteral(
    "If this library item is deleted, every component or action pointing to it will be corrupted. Are you sure you "
    "want to delete this library item ?");

// Everything of an item that the dialog may change.
QString ItemState(const TLibItem& item)
{
    // Unlike the file-roads ItemState, there is no ID and no file content: only the fields the
    // dialog edits.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(item.NamePartial(), item.Extention(), item.FileName(), item.URL())
        .arg(item.LoadFromURL());
}

// The fixture for the library window and its item dialog, driven either directly or through the
// commands that open it modally.
class LibraryWindow : public LibraryFixture
{
protected:
    // The item dialog on Item, shown as its opener shows it but without its own event loop.
    std::unique_ptr<TForm_LibItemProps> Dialog(TLibItem& item)
    {
        // Returned as a unique_ptr so each test owns the dialog. Shown modelessly, so clicks act
        // at once and result() can be read after OK.
        auto dialog = std::make_unique<TForm_LibItemProps>(&Library(), m_Dialogs);
        dialog->SetItem(&item);
        dialog->show();
        return dialog;
    }

    // Opens the item dialog through a command and lets Step act on it inside its event loop.
    void WithItemDialog(QAction* command, std::function<void(TForm_LibItemProps&)> step)
    {
        TModalDriver driver;
        // step is captured by value, so the lambda keeps its own copy however long the driver
        // holds it.
        driver.OnNext([step](QWidget* modal) {
            auto* dialog = qobject_cast<TForm_LibItemProps*>(modal);
            // Any other modal is closed so the command's loop returns; the test fails instead of
            // hanging.
            if (!dialog) {
                ADD_FAILURE() << "expected the item dialog, got " << modal->metaObject()->className();
                modal->close();
                return;
            }
            step(*dialog);
            // A step that leaves the dialog open is cancelled, again to end the modal loop.
            if (dialog->isVisible())
                dialog->CancelButton()->click();
        });
        // Triggering a disabled QAction does nothing, so this turns a silent no-op into a failure.
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
        EXPECT_EQ(driver.Handled(), 1);
    }

    // The add command as the user reaches it: the "Add item" drop-down of the Manage bar.
    QAction* AddCommand(const QString& caption)
    {
        for (QAction* action : Library().AddItemButton()->menu()->actions())
            if (action->text() == caption)
                return action;
        ADD_FAILURE() << "no add command " << caption.toStdString();
        // After recording the failure, a non-null action is still returned so callers do not
        // crash.
        return Library().AddImageAction();
    }
};

} // namespace

TEST_F(LibraryWindow, JoinsTheMainWindowOnTheRightWithItsCommandAndToolBars)
{
    // The window is registered with the main window under the name "Form_Library".
    EXPECT_EQ(Main().ToolWindow(QStringLiteral("Form_Library")), &Library());
    EXPECT_EQ(Library().windowTitle(), QStringLiteral("Library"));
    EXPECT_EQ(Main().dockWidgetArea(&Library()), Qt::RightDockWidgetArea);
    EXPECT_FALSE(Library().isAreaAllowed(Qt::TopDockWidgetArea));
    EXPECT_FALSE(Library().isAreaAllowed(Qt::BottomDockWidgetArea));
    EXPECT_EQ(Library().ManageBar()->windowTitle(), QStringLiteral("Manage"));
    EXPECT_EQ(Library().FiltersBar()->windowTitle(), QStringLiteral("Filters"));
    EXPECT_FALSE(Library().ManageBar()->isFloatable());
    // Nothing is selected at start, so Delete and Properties are disabled and the filter is All.
    EXPECT_TRUE(Library().ViewAllAction()->isChecked());
    EXPECT_FALSE(Library().DeleteAction()->isEnabled());
    EXPECT_FALSE(Library().PropertiesAction()->isEnabled());

    // "Library" in the Window menu, and F7, hide and show it.
    QAction* command = Main().Action(QStringLiteral("ActionLib"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->shortcut(), QKeySequence(QStringLiteral("F7")));
    QMenu* window = Main().findChild<QMenu*>(QStringLiteral("MenuWindow"));
    ASSERT_NE(window, nullptr);
    // The command must sit in the Window menu; triggering it twice hides the window and then shows
    // it again.
    ASSERT_TRUE(window->actions().contains(command));
    EXPECT_TRUE(command->isVisible());
    command->trigger();
    EXPECT_TRUE(Library().isHidden());
    command->trigger();
    EXPECT_FALSE(Library().isHidden());
}

TEST_F(LibraryWindow, NamesAreCheckedTrimmedAndLimited)
{
    struct TCase
    {
        const char* name;
        QString typed;
        QString message; // empty: accepted
        QString stored;
    };
    const TCase cases[] = {
        {"dash", QStringLiteral("my-photo"), IllegalName, {}},
        {"dot", QStringLiteral("photo.png"), IllegalName, {}},
        {"carriage return", QStringLiteral("a\rb"), IllegalName, {}},
        {"slash", QStringLiteral("a/b"), IllegalName, {}},
        {"letters outside A-Z", QStringLiteral("caf\u00e9"), IllegalName, {}},
        {"blank and underscore", QStringLiteral("my photo_2"), {}, QStringLiteral("my photo_2")},
        {"blanks around", QStringLiteral(" x "), {}, QStringLiteral("x")},
        {"empty", QString(), EmptyName, {}},
        {"blanks only", QStringLiteral("   "), EmptyName, {}},
    };
    // One source file serves every case; only the typed name varies.
    const QString file = PngFile(QStringLiteral("source.png"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Boxes->Clear();
        // Each case gets a fresh item outside the library. The dialog, declared after it, is
        // destroyed before it at the end of the pass.
        auto item = std::make_unique<TLibImage>(&GlobalLibrary());
        auto dialog = Dialog(*item);
        // The file is loaded before the name is typed, so every case reaches the name check with a
        // file chosen.
        m_OpenAnswers = {file};
        dialog->LoadButton()->click();
        dialog->edtName()->setText(c.typed);
        dialog->OKButton()->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'\n').toStdString();
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            // The stored name plus the file's extension, for example " x " stored as "x.png".
            EXPECT_EQ(item->GetFileName(), c.stored + QStringLiteral(".png"));
            // The field itself shows the trimmed name.
            EXPECT_EQ(dialog->edtName()->text(), c.stored);
            // The working file exists once the dialog accepts.
            EXPECT_TRUE(QFileInfo(item->FileName()).isFile());
        } else {
            EXPECT_EQ(Boxes(), QStringList{c.message});
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(item->FileName().isEmpty()) << "nothing is loaded before every check passed";
            EXPECT_TRUE(item->NamePartial().isEmpty());
        }
    }
    // The field takes no more than the library's longest name.
    auto item = std::make_unique<TLibImage>(&GlobalLibrary());
    auto dialog = Dialog(*item);
    // Five more characters than allowed are typed key by key.
    QTest::keyClicks(dialog->edtName(), QString(LibMaxNameBytes + 5, u'a'));
    EXPECT_EQ(dialog->edtName()->text().size(), LibMaxNameBytes);
    // Every item here stayed outside the library.
    EXPECT_EQ(m_Heard.size(), 0) << "items outside the library are never announced";
}

TEST_F(LibraryWindow, WebAddressesGiveTheirExtensionOrAsk)
{
    struct TCase
    {
        const char* name;
        QString url;
        QList<QMessageBox::StandardButton> answers;
        QStringList boxes;
        bool accepted;
        QString fileName; // after OK
    };
    const TCase cases[] = {
        {"jpeg without a dot", QStringLiteral("http://h.example/a.jpeg"), {}, {}, true, QStringLiteral("picjpeg")},
        {"png", QStringLiteral("http://h.example/a.png"), {}, {}, true, QStringLiteral("pic.png")},
        {"short, Yes", QStringLiteral("a.b"), {QMessageBox::Yes}, {URLQuestion}, true, QStringLiteral("pic")},
        {"short, No", QStringLiteral("a.b"), {QMessageBox::No}, {URLQuestion}, false, {}},
        {"unknown ending, Yes", QStringLiteral("http://h.example/pic"), {QMessageBox::Yes}, {URLQuestion}, true,
         QStringLiteral("pic")},
        {"empty", QStringLiteral("  "), {}, {EmptyURL}, false, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Boxes->Clear();
        // Queued answers for the URL question; cases without the question queue none.
        m_Boxes->Answer(c.answers);
        auto item = std::make_unique<TLibImage>(&GlobalLibrary());
        auto dialog = Dialog(*item);
        EXPECT_TRUE(dialog->LoadButton()->isEnabled());
        EXPECT_FALSE(dialog->edtURL()->isEnabled());
        // Switching to a web address disables Load and enables the URL field and its label.
        dialog->RadioDistant()->click();
        EXPECT_FALSE(dialog->LoadButton()->isEnabled());
        EXPECT_TRUE(dialog->edtURL()->isEnabled());
        EXPECT_TRUE(dialog->lblURL()->isEnabled());
        EXPECT_EQ(dialog->lblURL()->text(), QStringLiteral("URL :"));
        dialog->edtName()->setText(QStringLiteral("pic"));
        dialog->edtURL()->setText(c.url);
        // The name is valid, so only the URL decides each case.
        dialog->OKButton()->click();
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(item->GetFileName(), c.fileName);
            EXPECT_EQ(item->URL(), c.url);
            EXPECT_TRUE(item->LoadFromURL());
            EXPECT_TRUE(item->FileName().isEmpty());
        } else {
            EXPECT_TRUE(dialog->isVisible());
            // A refused URL leaves the item equal to a fresh one, so nothing was written into it
            // before the checks passed.
            EXPECT_EQ(ItemState(*item), ItemState(TLibImage(nullptr)));
        }
    }
}

TEST_F(LibraryWindow, ARefusedRenameThenCancelLeavesTheItemAsItWas)
{
    AddItem(QStringLiteral("Photo.png"));
    TLibItem& other = AddItem(QStringLiteral("other.png"));
    const QString before = ItemState(other);
    auto dialog = Dialog(other);
    EXPECT_TRUE(dialog->ExportButton()->isVisible());
    // A new file, a web address and the other item's name in other letter case.
    m_OpenAnswers = {PngFile(QStringLiteral("new.png"), qRgb(255, 0, 0))};
    dialog->LoadButton()->click();
    // "PHOTO" clashes with "Photo.png" because names are compared ignoring case.
    dialog->edtName()->setText(QStringLiteral("PHOTO"));
    dialog->OKButton()->click();
    EXPECT_EQ(Boxes(), QStringList{NameTaken});
    // The clashing name is left selected, ready to be retyped.
    EXPECT_TRUE(dialog->edtName()->hasSelectedText());
    // A web address with the same name is refused just the same, since the check is on the name.
    dialog->RadioDistant()->click();
    dialog->edtURL()->setText(QStringLiteral("http://h.example/photo.png"));
    dialog->OKButton()->click();
    EXPECT_EQ(Boxes(), (QStringList{NameTaken, NameTaken}));
    dialog->CancelButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // Cancel undoes the loaded file, the radio choice and the URL together.
    EXPECT_EQ(ItemState(other), before);
    EXPECT_EQ(m_Heard.size(), 2) << "only the two additions of the test were announced";

    // Its own name in other letter case is no clash.
    auto again = Dialog(other);
    // The item's own name, in other letters, is not a clash.
    again->edtName()->setText(QStringLiteral("OTHER"));
    again->OKButton()->click();
    EXPECT_EQ(again->result(), QDialog::Accepted);
    EXPECT_EQ(other.GetFileName(), QStringLiteral("OTHER.png"));
    // The list sorts ignoring case, so "OTHER.png" comes before "Photo.png".
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("OTHER.png"), QStringLiteral("Photo.png")}));
}

TEST_F(LibraryWindow, ANewItemReachesTheLibraryOnlyWhenConfirmedAndIsAnnouncedAfterwards)
{
    AddItem(QStringLiteral("zebra.png"));
    AddItem(QStringLiteral("Banana.png"));
    // Cleared so only the test's own additions are counted.
    m_Heard.clear();
    const QString file = PngFile(QStringLiteral("apple.png"));

    WithItemDialog(AddCommand(QStringLiteral("Add Image item...")), [&](TForm_LibItemProps& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Library item properties"));
        EXPECT_FALSE(dialog.ExportButton()->isVisible());
        m_OpenAnswers = {file};
        dialog.LoadButton()->click();
        // Load fills the name from the file's base, "apple".
        EXPECT_EQ(dialog.edtName()->text(), QStringLiteral("apple"));
        dialog.CancelButton()->click();
    });
    // Cancelling after Load adds nothing and announces nothing.
    EXPECT_EQ(GlobalLibrary().Count(), 2);
    EXPECT_TRUE(m_Heard.isEmpty());
    // Picture commands ask with the picture filter; the movie command below asks with its own.
    EXPECT_EQ(m_AskedFilters.last(), LibraryPictureFilter());

    WithItemDialog(AddCommand(QStringLiteral("Add Image item...")), [&](TForm_LibItemProps& dialog) {
        m_OpenAnswers = {file};
        dialog.LoadButton()->click();
        dialog.edtName()->setText(QStringLiteral("Apple"));
        dialog.OKButton()->click();
    });
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'\n').toStdString();
    ASSERT_EQ(GlobalLibrary().Count(), 3);
    // Announced once, with the new item already in the library.
    EXPECT_EQ(m_Heard, QStringList{QStringLiteral("zebra.png,Banana.png,Apple.png")});
    // The list itself sorts ignoring case.
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("Apple.png"), QStringLiteral("Banana.png"), QStringLiteral("zebra.png")}));
    // The new item becomes the selected entry.
    EXPECT_EQ(Library().SelectedItem()->GetFileName(), QStringLiteral("Apple.png"));

    // A movie through the other command, with its own filter.
    WithItemDialog(AddCommand(QStringLiteral("Add Flash item...")), [&](TForm_LibItemProps& dialog) {
        m_OpenAnswers = {SourceFile(QStringLiteral("intro.swf"), "FWS\x09 movie")};
        dialog.LoadButton()->click();
        dialog.OKButton()->click();
    });
    EXPECT_EQ(m_AskedFilters.last(), LibraryFlashFilter());
    EXPECT_TRUE(Shown().contains(QStringLiteral("intro.swf")));
}

TEST_F(LibraryWindow, AnUnreadablePictureIsNotAdded)
{
    // A PNG name over plain text.
    const QString broken = SourceFile(QStringLiteral("broken.png"), "not a picture at all");
    WithItemDialog(AddCommand(QStringLiteral("Add Image item...")), [&](TForm_LibItemProps& dialog) {
        m_OpenAnswers = {broken};
        dialog.LoadButton()->click();
        dialog.OKButton()->click();
        EXPECT_TRUE(dialog.isVisible());
    });
    // One box, naming the file.
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].contains(QStringLiteral("broken.png"))) << Boxes()[0].toStdString();
    EXPECT_EQ(GlobalLibrary().Count(), 0);
    EXPECT_TRUE(m_Heard.isEmpty());
    // The refused picture left no copy in the images folder.
    EXPECT_TRUE(QDir(GetTempFolder(true) + QStringLiteral("images")).isEmpty()) << "no private copy is left behind";
}

TEST_F(LibraryWindow, ListsSortedIgnoringCaseAndFollowsTheCheckedFilter)
{
    for (const char* name : {"zebra.png", "Apple.png", "apple2.png", "Banana.png"})
        AddItem(QString::fromLatin1(name));
    AddItem(QStringLiteral("movie.swf"), true);
    // Sorting ignores case: "Apple" < "apple2" < "Banana".
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("Apple.png"), QStringLiteral("apple2.png"),
                                    QStringLiteral("Banana.png"), QStringLiteral("movie.swf"),
                                    QStringLiteral("zebra.png")}));
    // Each row's IDRole names the item whose file name the row shows.
    for (int i = 0; i < Library().LibraryList()->count(); ++i)
        EXPECT_EQ(GlobalLibrary().FindByID(Library().LibraryList()->item(i)->data(TLibraryListBox::IDRole).toString())
                      ->GetFileName(),
                  Library().LibraryList()->item(i)->text());

    Library().ViewFlashAction()->trigger();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("movie.swf")});
    EXPECT_FALSE(Library().ViewAllAction()->isChecked());
    // An image added while the Flash filter is on is stored but not listed, and the filter stays
    // checked.
    WithItemDialog(AddCommand(QStringLiteral("Add Image item...")), [&](TForm_LibItemProps& dialog) {
        m_OpenAnswers = {PngFile(QStringLiteral("new.png"))};
        dialog.LoadButton()->click();
        dialog.OKButton()->click();
    });
    // Six items: the five added before and the new one.
    EXPECT_EQ(GlobalLibrary().Count(), 6);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("movie.swf")});
    EXPECT_TRUE(Library().ViewFlashAction()->isChecked());
    Library().ViewImagesAction()->trigger();
    // The images filter shows five entries: four pictures plus the new one.
    EXPECT_EQ(Shown().size(), 5);
    EXPECT_FALSE(Shown().contains(QStringLiteral("movie.swf")));

    // New: an empty library, every item shown.
    Main().Action(QStringLiteral("FileNew"))->trigger();
    EXPECT_TRUE(Library().ViewAllAction()->isChecked());
    EXPECT_TRUE(Shown().isEmpty());
    AddItem(QStringLiteral("movie.swf"), true);
    AddItem(QStringLiteral("pic.png"));
    EXPECT_EQ(Shown().size(), 2);
}

TEST_F(LibraryWindow, DeleteAsksAndTheComponentsKeepTheIDAndShowThePlaceholder)
{
    TLibItem& photo = AddItem(QStringLiteral("photo.png"));
    const QString photoID = photo.ID();
    // The component at (20, 20) is sized 40 by 30 by the default PngFile, so (40, 35) lies inside
    // it.
    const QString image =
        Editor().AddComponentAt(QStringLiteral("0"), &TVEComponentImage::StaticClassInfo(), {20, 20}, true);
    Editor().SetCompProperty(image, QStringLiteral("PicID"), photoID, true);
    auto& component = dynamic_cast<TVEComponentImage&>(Editor().GetComponentByID(image));
    Editor().SelectNone(true);
    TEditorDriver surface(Editor());
    // The pixel matches the PngFile default colour, qRgb(0, 0, 255).
    EXPECT_TRUE(surface.PixelIs({40, 35}, 0xFF0000FFu));

    SelectEntry(QStringLiteral("photo.png"));
    EXPECT_TRUE(Library().DeleteAction()->isEnabled());
    EXPECT_TRUE(Library().PropertiesAction()->isEnabled());
    m_Heard.clear();
    // Answering No keeps the item and announces nothing.
    m_Boxes->Answer({QMessageBox::No});
    Library().DeleteAction()->trigger();
    EXPECT_EQ(Boxes(), QStringList{DeleteQuestion});
    EXPECT_EQ(GlobalLibrary().FindByID(photoID), &photo);
    EXPECT_TRUE(m_Heard.isEmpty());

    m_Boxes->Answer({QMessageBox::Yes});
    Library().DeleteAction()->trigger();
    EXPECT_EQ(GlobalLibrary().FindByID(photoID), nullptr);
    // One announcement of an empty library; the joined names give an empty string.
    EXPECT_EQ(m_Heard, QStringList{QString()});
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_FALSE(Library().DeleteAction()->isEnabled());
    // The component keeps the dead ID but has no picture address.
    EXPECT_EQ(component.PicID(), photoID);
    EXPECT_TRUE(component.PictureAddress().isEmpty());
    Editor().Redraw();
    EXPECT_NE(surface.Pixel({40, 35}), 0xFF0000FFu) << "the picture is gone from the surface";
}

TEST_F(LibraryWindow, ExportReplacesTheTargetWholeOrReportsWhy)
{
    TLibItem& photo = AddItem(QStringLiteral("photo.png"));
    const QByteArray content = ReadTestFile(photo.FileName());
    const QString target = Path(QStringLiteral("out/photo.png"));
    // The target is longer than the picture, so the exact equality below proves no old tail
    // remains.
    WriteTestFile(target, "an older, longer file that is replaced whole ................................");

    auto dialog = Dialog(photo);
    ASSERT_TRUE(dialog->ExportButton()->isEnabled());
    m_SaveAnswer = target;
    dialog->ExportButton()->click();
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'\n').toStdString();
    ASSERT_EQ(m_SaveAsked.size(), 1);
    // The chooser is asked with the suffix, the file name and a filter built from the extension.
    EXPECT_EQ(m_SaveAsked[0], (QStringList{QStringLiteral("png"), QStringLiteral("photo.png"),
                                           QStringLiteral("*.png Files (*.png)")}));
    EXPECT_EQ(ReadTestFile(target), content);

    // A read-only folder: the message, the file as it was, nothing else there.
    const QString locked = Path(QStringLiteral("locked"));
    WriteTestFile(locked + QStringLiteral("/photo.png"), "kept");
    // Read and enter only, so no file can be created or replaced in the folder.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    m_SaveAnswer = locked + QStringLiteral("/photo.png");
    {
        TNoFileOverride asAUser;
        dialog->ExportButton()->click();
    }
    // Write permission is restored before the assertions; a failing ASSERT would otherwise leave a
    // folder the temporary directory cannot remove.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].startsWith(QStringLiteral("The file could not be exported: "))) << Boxes()[0].toStdString();
    EXPECT_GT(Boxes()[0].size(), QStringLiteral("The file could not be exported: ").size());
    // No partial or hidden file is left beside the kept one.
    EXPECT_EQ(QDir(locked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("photo.png")});
    EXPECT_EQ(ReadTestFile(locked + QStringLiteral("/photo.png")), QByteArray("kept"));

    // The working file gone.
    QFile::remove(photo.FileName());
    dialog->ExportButton()->click();
    EXPECT_EQ(Boxes().last(), QStringLiteral("The file associated with this item doesn't exist on the system anymore. "
                                             "File export canceled."));
    // Still 2: with the working file gone, no save chooser is opened.
    EXPECT_EQ(m_SaveAsked.size(), 2);
}

TEST_F(LibraryWindow, ExportNamesTheFileAfterTheFileItCopies)
{
    // A picture turned into one used by its web address keeps its former copy, a PNG, while its
    // extension becomes the address's ending.
    TLibItem& photo = AddItem(QStringLiteral("photo.png"));
    {
        auto dialog = Dialog(photo);
        dialog->RadioDistant()->click();
        dialog->edtURL()->setText(QStringLiteral("https://example.org/photo.gif"));
        dialog->OKButton()->click();
    }
    ASSERT_TRUE(photo.LoadFromURL());
    // The extension follows the web address, while the working file remains a PNG.
    ASSERT_EQ(photo.Extention(), QStringLiteral(".gif"));

    auto dialog = Dialog(photo);
    ASSERT_TRUE(dialog->ExportButton()->isEnabled());
    dialog->ExportButton()->click();
    ASSERT_EQ(m_SaveAsked.size(), 1);
    // Export asks for a PNG named after the working file, not ".gif".
    EXPECT_EQ(m_SaveAsked[0], (QStringList{QStringLiteral("png"), QStringLiteral("photo.png"),
                                           QStringLiteral("*.png Files (*.png)")}));
}

TEST_F(LibraryWindow, EntriesAreDrawnWithTheirGlyphAndTheSelectedOneOnBlue)
{
    AddItem(QStringLiteral("a.png"));
    AddItem(QStringLiteral("b.swf"), true);
    TLibraryListBox& list = *Library().LibraryList();
    list.setCurrentRow(0);
    QApplication::processEvents();
    const QImage shot = list.viewport()->grab().toImage();
    const QRect selected = list.visualItemRect(list.item(0));
    const QRect other = list.visualItemRect(list.item(1));
    // Each row is 18 pixels high, and the rows touch.
    EXPECT_EQ(selected.height(), 18);
    EXPECT_EQ(other.top(), selected.bottom() + 1);
    // Sampled positions are scaled by the device pixel ratio so the test also holds on
    // high-density screens.
    const qreal ratio = shot.devicePixelRatio();
    auto pixel = [&](int x, int y) { return shot.pixelColor(int(x * ratio), int(y * ratio)).rgb(); };
    // The background left of the glyph, and the glyph's own pixels at (5, 1) in its square.
    EXPECT_EQ(pixel(selected.left() + 2, selected.top() + 9), qRgb(189, 205, 249));
    EXPECT_EQ(pixel(other.left() + 2, other.top() + 9), list.palette().color(QPalette::Base).rgb());
    const QImage image = TForm_Library::Glyph(QStringLiteral("LIBIMAGE")).toImage();
    const QImage flash = TForm_Library::Glyph(QStringLiteral("LIBFLASH")).toImage();
    ASSERT_EQ(image.size(), QSize(16, 16));
    EXPECT_NE(image, flash);
    // A pixel inside each glyph, drawn opaque over the entry's background.
    EXPECT_EQ(pixel(selected.left() + 5 + 8, selected.top() + 1 + 12), image.pixelColor(8, 12).rgb());
    EXPECT_EQ(pixel(other.left() + 5 + 8, other.top() + 1 + 8), flash.pixelColor(8, 8).rgb());
    // An alpha of 0xFF: the glyph pixel is drawn opaque.
    EXPECT_EQ(pixel(selected.left() + 5 + 8, selected.top() + 1 + 12) >> 24, 0xFFu);
}

TEST_F(LibraryWindow, TheToolBarsKeepTheirPlacesThroughARestart)
{
    QMainWindow& host = Library().ToolBarHost();
    EXPECT_EQ(host.toolBarArea(Library().FiltersBar()), Qt::TopToolBarArea);
    // The Filters bar is moved to the bottom; the Manage bar stays on top.
    host.addToolBar(Qt::BottomToolBarArea, Library().FiltersBar());
    // The restart closes through FormClose, which saves the configuration the new program reads.
    RestartProgram();
    EXPECT_EQ(Library().ToolBarHost().toolBarArea(Library().FiltersBar()), Qt::BottomToolBarArea);
    EXPECT_EQ(Library().ToolBarHost().toolBarArea(Library().ManageBar()), Qt::TopToolBarArea);
    TIniFile file(Path(QStringLiteral("config/config.ini")));
    const QStringList sections = file.ReadSections();
    // The toolbar layout is saved in a section whose name starts with "TBLib".
    EXPECT_TRUE(std::any_of(sections.begin(), sections.end(),
                            [](const QString& s) { return s.startsWith(QStringLiteral("TBLib")); }))
        << sections.join(u' ').toStdString();
}

TEST_F(LibraryWindow, ADroppedItemLandsAtThePointerOnlyFromTheProgramsOwnLists)
{
    TLibItem& photo = AddItem(QStringLiteral("photo.png"));
    TLibItem& movie = AddItem(QStringLiteral("movie.swf"), true);
    // The ID of an item removed again: a dangling ID.
    const QString goneID = AddItem(QStringLiteral("gone.png")).ID();
    GlobalLibrary().Remove(GlobalLibrary().FindByID(goneID));
    // Same object name as the library's list, so the source must be recognised by identity, not by
    // name.
    QListWidget foreign;
    foreign.setObjectName(QStringLiteral("LibraryList"));

    TVisualEditorDev& editor = Editor();
    // A page wider and taller than the view, scrolled away from its origin.
    editor.AddComponentAt(QStringLiteral("0"), &TVEComponentImage::StaticClassInfo(), {3000, 2000}, true);
    editor.HorzScrollBar().SetPosition(300);
    editor.VertScrollBar().SetPosition(200);
    ASSERT_EQ(editor.ViewOrigin().X, 300);
    ASSERT_EQ(editor.ViewOrigin().Y, 200);
    const int before = editor.Container()->Children().Count();

    struct TCase
    {
        const char* name;
        const QObject* source;
        QString id;
        const TVEComponentClassInfo* made; // nullptr: nothing happens
        QString property;
    };
    const TCase cases[] = {
        {"picture", Library().LibraryList(), photo.ID(), &TVEComponentImage::StaticClassInfo(), QStringLiteral("PicID")},
        {"movie", Library().LibraryList(), movie.ID(), &TVEComponentFlash::StaticClassInfo(), QStringLiteral("FlashID")},
        {"deleted item", Library().LibraryList(), goneID, nullptr, {}},
        {"no source", nullptr, photo.ID(), nullptr, {}},
        {"a list of another kind", &foreign, photo.ID(), nullptr, {}},
    };
    // Page position = client + origin: (50, 60) + (300, 200) lands at (350, 260).
    const QPoint client(50, 60);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        data.setData(TLibraryListBox::DragFormat(), c.id.toUtf8());
        // The drag is accepted only where a component is expected.
        EXPECT_EQ(Main().VisualEditorDragOver(c.source, &data), c.made != nullptr);
        Main().VisualEditorDragDrop(c.source, &data, client);
        if (!c.made) {
            EXPECT_EQ(editor.Container()->Children().Count(), before);
            continue;
        }
        ASSERT_EQ(editor.Container()->Children().Count(), before + 1);
        // The new component is appended after the existing children.
        TVEComponent* added = editor.Container()->Children()[before];
        EXPECT_EQ(&added->ClassInfo(), c.made);
        EXPECT_EQ(added->Left(), 350);
        EXPECT_EQ(added->Top(), 260);
        EXPECT_EQ(editor.GetCompProperty(added->ID(), c.property), c.id);
        if (c.made == &TVEComponentImage::StaticClassInfo()) {
            // An image takes the picture's size, 40 by 30 from the PngFile default.
            EXPECT_EQ(added->Width(), 40);
            EXPECT_EQ(added->Height(), 30);
        }
        ASSERT_EQ(editor.Selection().GetCount(), 1);
        EXPECT_EQ(&editor.Selection().GetComponent(0), added);
        // One undo removes the component and its property together.
        editor.Undo();
        EXPECT_EQ(editor.Container()->Children().Count(), before) << "one undo step takes it all back";
    }

    // A drop event as another program's drag brings it: no source, refused.
    QMimeData data;
    data.setData(TLibraryListBox::DragFormat(), photo.ID().toUtf8());
    // A plain QDropEvent carries no source list.
    QDropEvent drop(QPointF(client), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(editor.Container()->Children().Count(), before);

    // The list's own drag data names the entry's item.
    SelectEntry(QStringLiteral("photo.png"));
    // The list's own drag data, as a drag from it would produce it.
    std::unique_ptr<QMimeData> dragged(Library().LibraryList()->model()->mimeData(
        {Library().LibraryList()->currentIndex()}));
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->data(TLibraryListBox::DragFormat()), photo.ID().toUtf8());
    EXPECT_TRUE(Main().VisualEditorDragOver(Library().LibraryList(), dragged.get()));
}

TEST_F(LibraryWindow, PropertiesEditTheSelectedItemAndTheListFollows)
{
    AddItem(QStringLiteral("first.png"));
    TLibItem& photo = AddItem(QStringLiteral("photo.png"));
    // Cleared so only this edit's announcement is counted.
    m_Heard.clear();
    SelectEntry(QStringLiteral("photo.png"));
    WithItemDialog(Library().PropertiesAction(), [&](TForm_LibItemProps& dialog) {
        EXPECT_EQ(dialog.Item(), &photo);
        EXPECT_EQ(dialog.edtName()->text(), QStringLiteral("photo"));
        EXPECT_TRUE(dialog.RadioLocal()->isChecked());
        dialog.edtName()->setText(QStringLiteral("a photo"));
        dialog.OKButton()->click();
    });
    EXPECT_EQ(photo.GetFileName(), QStringLiteral("a photo.png"));
    // One announcement, with the renamed file already in place.
    EXPECT_EQ(m_Heard, QStringList{QStringLiteral("first.png,a photo.png")});
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("a photo.png"), QStringLiteral("first.png")}));
    // The renamed item stays selected after the list re-sorts.
    EXPECT_EQ(Library().SelectedItem(), &photo) << "the edited item stays selected";

    // Cancelled: nothing announced, nothing changed.
    WithItemDialog(Library().PropertiesAction(), [&](TForm_LibItemProps& dialog) {
        dialog.edtName()->setText(QStringLiteral("other"));
        dialog.CancelButton()->click();
    });
    EXPECT_EQ(photo.GetFileName(), QStringLiteral("a photo.png"));
    // Still one announcement: the cancelled edit announced nothing.
    EXPECT_EQ(m_Heard.size(), 1);
}

TEST_F(LibraryWindow, APrivateCopyThatCannotBeWrittenAtOKLosesNothing)
{
    TLibItem& photo = AddItem(QStringLiteral("photo.png"));
    const QString before = ItemState(photo);
    const QByteArray content = ReadTestFile(photo.FileName());
    // The folder holding the item's working copy.
    const QString images = QFileInfo(photo.FileName()).path();
    // The same extension (the copy's own name) and another one (a new name beside it).
    for (const QString& chosen : {PngFile(QStringLiteral("new.png"), qRgb(255, 0, 0), 12, 12),
                                  SourceFile(QStringLiteral("new.gif"),
                                             ReadTestFile(QStringLiteral(VELMORA_TEST_DATA "/library/transparent.gif")))}) {
        SCOPED_TRACE(chosen.toStdString());
        m_Boxes->Clear();
        auto dialog = Dialog(photo);
        m_OpenAnswers = {chosen};
        dialog->LoadButton()->click();
        // Made read-only after Load, so the copy fails at OK, not at choosing.
        QFile::setPermissions(images, QFile::ReadOwner | QFile::ExeOwner);
        {
            TNoFileOverride asAUser;
            dialog->OKButton()->click();
        }
        // Restored before the assertions so a failing ASSERT cannot leave the folder locked.
        QFile::setPermissions(images, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_EQ(Boxes().size(), 1);
        EXPECT_TRUE(Boxes()[0].contains(QStringLiteral("could not be copied into the library"))) << Boxes()[0].toStdString();
        EXPECT_TRUE(dialog->isVisible());
        dialog->CancelButton()->click();
        // The failed OK leaves the fields, the file content and the preview as they were.
        EXPECT_EQ(ItemState(photo), before);
        EXPECT_EQ(ReadTestFile(photo.FileName()), content);
        ASSERT_NE(static_cast<TLibImage&>(photo).GetPreview(), nullptr);
        EXPECT_EQ(static_cast<TLibImage&>(photo).OriginalWidth(), 40);
    }
    // Only AddItem's announcement was heard.
    EXPECT_TRUE(m_Heard.size() == 1) << "only the addition of the test was announced";

    // Its picture still goes with the project, the exported page and "Export to file...".
    ASSERT_TRUE(GlobalLibrary().Save(Path(QStringLiteral("export/")), false, true));
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("export/images/photo.png"))), content);
    auto dialog = Dialog(photo);
    m_SaveAnswer = Path(QStringLiteral("exported.png"));
    dialog->ExportButton()->click();
    EXPECT_EQ(ReadTestFile(m_SaveAnswer), content);
}

TEST_F(LibraryWindow, AnItemComesBackFromAWebAddressToItsFile)
{
    TLibItem& photo = AddItem(QStringLiteral("photo.png"));
    const QString local = ItemState(photo);
    // Three addresses with different endings; the last has none.
    for (const QString& url : {QStringLiteral("http://h.example/a.jpeg"), QStringLiteral("http://h.example/a.gif"),
                               QStringLiteral("http://h.example/pic")}) {
        SCOPED_TRACE(url.toStdString());
        m_Boxes->Clear();
        // A Yes is queued for any URL question.
        m_Boxes->Answer({QMessageBox::Yes});
        auto toWeb = Dialog(photo);
        toWeb->RadioDistant()->click();
        toWeb->edtURL()->setText(url);
        toWeb->OKButton()->click();
        ASSERT_EQ(toWeb->result(), QDialog::Accepted);
        ASSERT_TRUE(photo.LoadFromURL());
        const QString web = ItemState(photo);

        // Refused (the name of another item), then cancelled: still the web address.
        TLibItem& other = AddItem(QStringLiteral("other.png"));
        m_Boxes->Clear();
        auto refused = Dialog(photo);
        refused->RadioLocal()->click();
        refused->edtName()->setText(QStringLiteral("OTHER"));
        refused->OKButton()->click();
        EXPECT_EQ(Boxes(), QStringList{NameTaken});
        refused->CancelButton()->click();
        EXPECT_EQ(ItemState(photo), web);
        // Removed so the next pass can add it again.
        GlobalLibrary().Remove(&other);

        // Back to its file, under the file's own extension.
        m_Boxes->Clear();
        auto back = Dialog(photo);
        back->RadioLocal()->click();
        // Back to local with no new file: the kept working file is used again.
        back->OKButton()->click();
        EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'\n').toStdString();
        EXPECT_EQ(back->result(), QDialog::Accepted);
        EXPECT_FALSE(photo.LoadFromURL());
        EXPECT_EQ(photo.GetFileName(), QStringLiteral("photo.png"));
        EXPECT_TRUE(photo.HasValidFields());
        // The web reference points to the images folder, under the file's own extension.
        EXPECT_EQ(photo.GetWebReference(), QStringLiteral("images/photo.png"));
        // The kept URL is cleared so the state can be compared with the original.
        photo.SetURL(QString());
        EXPECT_EQ(ItemState(photo), local);
    }
}

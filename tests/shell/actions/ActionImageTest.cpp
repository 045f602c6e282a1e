// Tests of the image chooser of the Image and BackImage actions.

#include "CoreActions_Kinds.h"
#include "LibraryFixture.h"
#include "f_ActionImage.h"

#include <QListWidget>
#include <QPushButton>

namespace {

// Extends the library fixture with a helper that opens a chooser on an action and with readers of
// the chooser's list.
class ActionImage : public LibraryFixture
{
protected:
    // Each call builds a new chooser over the main window with the fixture's dialog hooks, binds
    // the action before showing it, and hands ownership to the caller.
    std::unique_ptr<Tform_ActionImage> Chooser(TVLAction& action)
    {
        auto chooser = std::make_unique<Tform_ActionImage>(&Main(), m_Dialogs);
        chooser->SetAction(&action);
        chooser->show();
        return chooser;
    }

    // Texts of the image list in display order, "--- None ---" included.
    static QStringList Entries(const Tform_ActionImage& chooser)
    {
        QStringList texts;
        for (int i = 0; i < chooser.ListImages()->count(); ++i)
            texts << chooser.ListImages()->item(i)->text();
        return texts;
    }

    // Returns an empty string when no row is current, so a missing selection can be told apart
    // from a selected "--- None ---".
    static QString Current(const Tform_ActionImage& chooser)
    {
        return chooser.ListImages()->currentItem() ? chooser.ListImages()->currentItem()->text() : QString();
    }
};

} // namespace

// With b.png, Z.png, a.png and a movie in the library, the list shows "--- None ---" and then
// Z.png, a.png, b.png: uppercase sorts before lowercase, and the movie is left out.
TEST_F(ActionImage, ListsThePicturesInCharacterOrderAndSelectsTheActionsPicture)
{
    AddItem(QStringLiteral("b.png"));
    TLibItem& upper = AddItem(QStringLiteral("Z.png"));
    AddItem(QStringLiteral("a.png"));
    AddItem(QStringLiteral("movie.swf"), true);
    TVLActionBackImage action(nullptr, QStringLiteral("WebPage"));
    action.SetPicID(upper.ID());
    auto chooser = Chooser(action);
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Choose image"));
    EXPECT_EQ(Entries(*chooser), (QStringList{QStringLiteral("--- None ---"), QStringLiteral("Z.png"),
                                              QStringLiteral("a.png"), QStringLiteral("b.png")}));
    EXPECT_EQ(Current(*chooser), QStringLiteral("Z.png"));
    // The library itself keeps insertion order; only the list is sorted.
    EXPECT_EQ(GlobalLibrary().GetItem(0)->GetFileName(), QStringLiteral("b.png")) << "the library keeps its order";

    // OK stores the chosen picture; "--- None ---" clears it.
    chooser->ListImages()->setCurrentRow(2);
    chooser->OKButton()->click();
    EXPECT_EQ(chooser->result(), QDialog::Accepted);
    EXPECT_EQ(action.PicID(), GlobalLibrary().FindByFileName(QStringLiteral("a.png"))->ID());
    auto again = Chooser(action);
    again->ListImages()->setCurrentRow(0);
    again->OKButton()->click();
    EXPECT_TRUE(action.PicID().isEmpty());

    // An action of another kind has no picture.
    TVLActionMessage message(nullptr, QString());
    // A Message action has no picture, so "--- None ---" is the current row.
    auto other = Chooser(message);
    EXPECT_EQ(Current(*other), QStringLiteral("--- None ---"));
}

// A picture removed from the library leaves the action holding an ID that finds nothing; the
// chooser then shows "--- None ---", but Cancel keeps the old ID.
TEST_F(ActionImage, ADeletedPictureShowsNoneAndAnAddedOneStaysAfterCancel)
{
    TLibItem& photo = AddItem(QStringLiteral("photo.png"));
    const QString photoID = photo.ID();
    TVLActionImage action(nullptr, QStringLiteral("Image1"));
    action.SetPicID(photoID);
    GlobalLibrary().Remove(&photo);
    Disp_LibListUpdated().Fire(nullptr);

    auto chooser = Chooser(action);
    EXPECT_EQ(Entries(*chooser), QStringList{QStringLiteral("--- None ---")});
    EXPECT_EQ(Current(*chooser), QStringLiteral("--- None ---"));
    EXPECT_TRUE(chooser->SelectedID().isEmpty());

    m_Heard.clear();
    // The next file dialog answers with this PNG, and the filter it was asked with is recorded.
    m_OpenAnswers = {PngFile(QStringLiteral("added.png"))};
    chooser->AddFromFileButton()->click();
    EXPECT_EQ(m_AskedFilters.last(), LibraryPictureFilter());
    ASSERT_EQ(GlobalLibrary().Count(), 1);
    const QString addedID = GlobalLibrary().GetItem(0)->ID();
    // Listeners hear of the new file only once it is in the library.
    EXPECT_EQ(m_Heard, QStringList{QStringLiteral("added.png")}) << "announced once it is in the library";
    EXPECT_EQ(Current(*chooser), QStringLiteral("added.png"));
    EXPECT_EQ(chooser->SelectedID(), addedID);
    EXPECT_TRUE(Shown().contains(QStringLiteral("added.png"))) << "the library window follows";
    chooser->CancelButton()->click();
    EXPECT_EQ(chooser->result(), QDialog::Rejected);
    EXPECT_EQ(action.PicID(), photoID);
    EXPECT_EQ(GlobalLibrary().Count(), 1);

    // A file that is no picture: its message, the library as it was.
    auto second = Chooser(action);
    // A file with a picture name but content that is no picture.
    m_OpenAnswers = {SourceFile(QStringLiteral("broken.png"), "no picture")};
    second->AddFromFileButton()->click();
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].contains(QStringLiteral("broken.png"))) << Boxes()[0].toStdString();
    EXPECT_EQ(GlobalLibrary().Count(), 1);
    EXPECT_EQ(Current(*second), QStringLiteral("--- None ---"));

    // Cancelled file chooser: nothing.
    second->AddFromFileButton()->click();
    EXPECT_EQ(GlobalLibrary().Count(), 1);
    // Row 1 is added.png, the only picture left.
    second->ListImages()->setCurrentRow(1);
    second->OKButton()->click();
    EXPECT_EQ(action.PicID(), addedID);
}

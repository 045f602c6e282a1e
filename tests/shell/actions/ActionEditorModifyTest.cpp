// Tests of "Modify selected action": each dialog changes its action on OK only, and the edits export.

#include "ActionEditorFixture.h"

#include "CoreComponentsForm.h"
#include "CoreComponentsMedia.h"
#include "CoreComponentsText.h"
#include "CoreComponentsTimer.h"
#include "CoreLibrary.h"
#include "c_EditValidate.h"
#include "f_ActionBorders.h"
#include "f_ActionDelay.h"
#include "f_ActionFont.h"
#include "f_ActionGoto.h"
#include "f_ActionImage.h"
#include "f_ActionPosition.h"
#include "f_CaptionEdit.h"
#include "f_TextEditor.h"
#include "RichTextStream.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QInputDialog>
#include <QListWidget>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// How the driver's step ends a modal parameter dialog. CloseBox presses no button, and the test
// expects it to leave the action exactly as Cancel does.
enum class TEnding { OK, Cancel, CloseBox };

// Clicks the dialog's button of that caption (mnemonics ignored); false when it has none.
bool Press(QWidget* dialog, const QString& caption)
{
    // Only visible buttons count, and every '&' is stripped so that a caption like "&OK" still
    // matches "OK". The first match is clicked and the search stops there.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->isVisible() && button->text().remove(u'&') == caption) {
            button->click();
            return true;
        }
    return false;
}

// Builds one step for the modal driver. When the modal window appears, the step applies the case's
// edit to it and then ends it as asked. A missing OK or Cancel button is recorded as a test
// failure.
TModalDriver::TStep Finish(TEnding ending, std::function<void(QWidget*)> edit)
{
    // Both values are captured by copy because the step runs later, once the action editor has
    // opened its modal window.
    return [ending, edit](QWidget* modal) {
        edit(modal);
        switch (ending) {
        case TEnding::OK:
            EXPECT_TRUE(Press(modal, QStringLiteral("OK")));
            break;
        case TEnding::Cancel:
            EXPECT_TRUE(Press(modal, QStringLiteral("Cancel")));
            break;
        case TEnding::CloseBox:
            // close() sends the same close event as the title bar's close box, without touching
            // any button.
            modal->close();
            break;
        }
    };
}

template <typename T>
T* As(QWidget* modal)
{
    // Another window class makes qobject_cast return null. The failure is recorded and the null
    // pointer is handed back to the case's edit.
    auto* dialog = qobject_cast<T*>(modal);
    if (!dialog)
        ADD_FAILURE() << "unexpected window " << modal->metaObject()->className();
    return dialog;
}

} // namespace

// Each case adds one action of its kind to the button's OnClick and modifies it once for each
// ending, on a fresh editor each time: 9 cases by 3 endings gives 27 rounds. The timer and iFrame
// are added so that the "Timer1" and "iFrame1" nodes the cases name exist in the components tree.
TEST_F(ActionEditorFixture, EachDialogChangesItsActionOnOKOnly)
{
    TVEComponentButton& button = Add<TVEComponentButton>();
    Add<TVEComponentTimer>(100, 10);
    Add<TVEComponentIFrame>(200, 10);
    // Each case gives the top-level caption and kind caption to select, the edit made in the modal
    // window, and the attribute of the saved action element with the value it must hold after OK.
    const struct
    {
        const char* top;
        const char* kind;
        std::function<void(QWidget*)> edit;
        const char* attribute;
        const char* value;
    } cases[] = {
        {"Button1", "BackColor",
         [](QWidget* m) { As<QColorDialog>(m)->setCurrentColor(QColor(0x10, 0x20, 0x30)); }, "NewColor", "#102030"},
        {"Button1", "Border", [](QWidget* m) { As<TFormActionBorders>(m)->EditBdWidth()->setText("7"); }, "NewWidth",
         "7"},
        {"Button1", "Caption", [](QWidget* m) { As<TFormCaptionEdit>(m)->MemoText()->setPlainText("Hello"); },
         "NewCaption", "Hello"},
        {"Timer1", "Delay", [](QWidget* m) { As<TFormActionDelay>(m)->EdtDelay()->setText("250"); }, "NewDelay", "250"},
        {"Button1", "Font", [](QWidget* m) { As<TFormActionFont>(m)->EditFontSize()->setText("14"); }, "FontSize",
         "14"},
        {"General Actions", "GoTo", [](QWidget* m) { As<TFormActionGoto>(m)->EditURL()->setText("next.htm"); },
         "URL", "next.htm"},
        {"iFrame1", "Location", [](QWidget* m) { As<QInputDialog>(m)->setTextValue("frame.htm"); }, "URL",
         "frame.htm"},
        {"General Actions", "Message", [](QWidget* m) { As<QInputDialog>(m)->setTextValue("Hi"); }, "NewMessage",
         "Hi"},
        {"Button1", "Position",
         [](QWidget* m) { As<TFormActionPosition>(m)->Field(TVLActionPosition::pvLeft)->setText("12"); }, "Left",
         "12"},
    };
    // The endings run in the order Cancel, CloseBox, OK. Open() drops the previous editor, so each
    // round begins with a newly created dialog.
    for (const auto& c : cases)
        for (TEnding ending : {TEnding::Cancel, TEnding::CloseBox, TEnding::OK}) {
            SCOPED_TRACE(testing::Message() << c.kind << " ending " << int(ending));
            TForm_ActionEditor& dialog = Open(button, QStringLiteral("OnClick"));
            SelectKinds(dialog, {Kind(dialog, QString::fromLatin1(c.top), QString::fromLatin1(c.kind))});
            dialog.AddThisAction();
            SelectRows(dialog, {0});
            TVLAction* action = Library().FindAction(dialog.RowActionID(0));
            ASSERT_NE(action, nullptr);
            // The action's XML before the modal dialog opens. After Cancel or a close, the XML
            // must still match it exactly.
            const QString before = Xml(*action);
            TModalDriver driver;
            driver.OnNext(Finish(ending, c.edit));
            dialog.ModifyCommand()->trigger();
            // Exactly one modal window must have reached the driver. The editor is expected to
            // report itself modified after every ending, not only after OK.
            EXPECT_EQ(driver.Handled(), 1);
            EXPECT_TRUE(dialog.Modified());
            if (ending != TEnding::OK) {
                EXPECT_EQ(Xml(*action), before);
            } else {
                // The action's element is the first child of the fresh root "R". For example, the
                // colour 0x10, 0x20, 0x30 must come out as NewColor="#102030", and the Border
                // width typed as "7" as NewWidth="7".
                TVLXMLDocument document;
                TVLXMLElement root = document.CreateRoot(QStringLiteral("R"));
                action->SaveToXML(document, root, fmtAttr, 0);
                EXPECT_EQ(root.FirstChildElement().Attribute(QString::fromLatin1(c.attribute)),
                          QString::fromLatin1(c.value));
            }
            // Ends the round through the editor's Cancel before the next round opens a new editor.
            dialog.BtnCancelClick();
        }
}

// With both hooks empty, Modify on an Image action opens no window and leaves the action's XML
// unchanged. It still marks the editor modified.
TEST_F(ActionEditorFixture, WithoutAChooserImageAndTextOnlyMarkTheListChanged)
{
    TForm_ActionEditor::SetImageChooser({});
    TForm_ActionEditor::SetTextEditor({});
    TVEComponentImage& image = Add<TVEComponentImage>();
    TForm_ActionEditor& dialog = Open(image, QStringLiteral("OnClick"));
    SelectKinds(dialog, {Kind(dialog, "Image1", "Image")});
    dialog.AddThisAction();
    // The added action is applied to the event, and the event is selected again, before row 0 is
    // read.
    dialog.ApplyChanges();
    dialog.SelectEvent(dialog.EventName());
    SelectRows(dialog, {0});
    TVLAction* action = Library().FindAction(dialog.RowActionID(0));
    const QString before = Xml(*action);
    dialog.ModifySelectedAction();
    EXPECT_TRUE(dialog.Modified());
    EXPECT_EQ(Xml(*action), before);

    // The library window's chooser, once the program sets it, gets the action.
    TVLAction* chosen = nullptr;
    // The chooser receives the action by reference, so the pointer it stores can be compared with
    // the library's own action. The hook is static, so it is cleared again right after the call.
    TForm_ActionEditor::SetImageChooser([&chosen](TVLAction& picked, QWidget*) { chosen = &picked; });
    dialog.ModifySelectedAction();
    TForm_ActionEditor::SetImageChooser({});
    EXPECT_EQ(chosen, action);
}

// A red 8×6 PNG is saved in a temporary folder and loaded into the global library. Its library ID
// is the PicID the action must end up with.
TEST_F(ActionEditorFixture, ModifyOnAnImageActionPicksThePictureInTheLibrarysChooser)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = dir.filePath(QStringLiteral("sky.png"));
    ASSERT_TRUE(picture.save(file, "PNG"));
    auto item = std::make_unique<TLibImage>(&GlobalLibrary());
    item->LoadFromFile(file, true);
    const QString pictureID = item->ID();
    GlobalLibrary().Add(std::move(item));

    TVEComponentImage& image = Add<TVEComponentImage>();
    TForm_ActionEditor& dialog = Open(image, QStringLiteral("OnClick"));
    SelectKinds(dialog, {Kind(dialog, "Image1", "Image")});
    dialog.AddThisAction();
    dialog.ApplyChanges();
    dialog.SelectEvent(dialog.EventName());
    SelectRows(dialog, {0});
    auto* action = dynamic_cast<TVLActionImage*>(Library().FindAction(dialog.RowActionID(0)));
    ASSERT_NE(action, nullptr);

    // The program's chooser opens modally; the user picks the picture and confirms.
    TModalDriver driver;
    QStringList offered;
    // The chooser's first entry is "--- None ---" and the library picture follows it. Selecting
    // row 1 therefore picks sky.png before OK is clicked.
    driver.OnNext([&offered](QWidget* modal) {
        auto* chooser = qobject_cast<Tform_ActionImage*>(modal);
        ASSERT_NE(chooser, nullptr);
        for (int i = 0; i < chooser->ListImages()->count(); ++i)
            offered << chooser->ListImages()->item(i)->text();
        chooser->ListImages()->setCurrentRow(1);
        chooser->OKButton()->click();
    });
    dialog.ModifySelectedAction();
    EXPECT_EQ(driver.Handled(), 1);
    // The chooser lists the library picture by its file name, after the entry for no picture.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("--- None ---"), QStringLiteral("sky.png")}));
    EXPECT_EQ(action->PicID(), pictureID);
}

TEST_F(ActionEditorFixture, EditedGotoAndFontActionsExportAsExpected)
{
    TVEComponentButton& button = Add<TVEComponentButton>();
    // The family is taken from the font dialog's own list, so the combo box is certain to accept
    // it.
    const QString family = TFormActionFont::FontFamilies().front();
    TForm_ActionEditor& dialog = Open(button, QStringLiteral("OnClick"));
    // Both kinds are selected at once, so a single AddThisAction adds two actions. GoTo lands on
    // row 0 and Font on row 1, as the later SelectRows calls assume.
    SelectKinds(dialog, {Kind(dialog, "General Actions", "GoTo"), Kind(dialog, "Button1", "Font")});
    dialog.AddThisAction();

    TModalDriver driver;
    driver.OnNext(Finish(TEnding::OK, [](QWidget* m) {
        auto* goTo = As<TFormActionGoto>(m);
        // The quotes in this URL must come out escaped as \" inside the exported window.open
        // string.
        goTo->EditURL()->setText(QStringLiteral("next.htm?q=\"x\""));
        goTo->ComboTarget()->setCurrentIndex(1);
    }));
    // The driver step queued just above answers this Modify; the font step is queued only after
    // it.
    SelectRows(dialog, {0});
    dialog.ModifySelectedAction();
    driver.OnNext(Finish(TEnding::OK, [&family](QWidget* m) {
        auto* font = As<TFormActionFont>(m);
        font->ComboFontFamily()->setCurrentText(family);
        font->EditFontSize()->setText(QStringLiteral("14"));
        font->CheckFontBold()->setChecked(true);
    }));
    SelectRows(dialog, {1});
    dialog.ModifySelectedAction();
    // OK applies the edited list to the page, so the export below reflects the edits.
    dialog.BtnOKClick();

    const QString page = PageExportText(Page(), QString());
    const QStringList expected = {
        QStringLiteral("onClick=\"FnButton1OnClick()\""),
        QStringLiteral("window.open(\"next.htm?q=\\\"x\\\"\")"),
        QStringLiteral("getObjectStyle(\"Button1\").fontFamily = \"") + family + u'"',
        QStringLiteral("getObjectStyle(\"Button1\").fontSize = \"14pt\""),
        QStringLiteral("getObjectStyle(\"Button1\").fontWeight = \"bold\""),
    };
    for (const QString& line : expected)
        EXPECT_TRUE(page.contains(line)) << line.toStdString() << "\n" << page.toStdString();
    // The GoTo line must come before the first Font line, which shows that the export keeps the
    // list's order.
    EXPECT_LT(page.indexOf(expected[1]), page.indexOf(expected[2])) << "in the order of the list";
}

// The first Text action targets a component with margins of 9. The second targets "Gone", a name
// that matches no component, for which the editor gets the default margins of a new Text.
TEST_F(ActionEditorFixture, ModifyOnATextActionEditsItsTextInTheTextEditorWithTheTargetsMargins)
{
    TVEComponentText& text = Add<TVEComponentText>();
    text.SetMargins(9);
    TVEComponentButton& button = Add<TVEComponentButton>(200, 10);
    TVLActionIDContainer* event = button.GetActionsFromEventStr(QStringLiteral("OnClick"), QString());
    for (const QString& target : {text.Name(), QStringLiteral("Gone")}) {
        TVLAction* action = Library().AddAction<TVLActionText>(target);
        event->InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), event->ActionList().Count());
    }
    TForm_ActionEditor& dialog = Open(button, QStringLiteral("OnClick"));

    // The program's text editor opens modally; the user types a text and confirms.
    TModalDriver driver;
    std::vector<int> margins;
    for (int row : {0, 1}) {
        driver.OnNext([&margins](QWidget* modal) {
            auto* editor = qobject_cast<TfrmTextEditor*>(modal);
            ASSERT_NE(editor, nullptr);
            margins.push_back(editor->Margin());
            editor->Editor().selectAll();
            // selectAll makes the typed "Hi" replace any text already there, so the stored text is
            // exactly "Hi".
            QTest::keyClicks(&editor->Editor(), QStringLiteral("Hi"));
            QTest::mouseClick(&editor->OKButton(), Qt::LeftButton);
        });
        SelectRows(dialog, {row});
        dialog.ModifySelectedAction();
    }
    EXPECT_EQ(driver.Handled(), 2);
    EXPECT_EQ(margins, (std::vector<int>{9, TVEComponentText::DefaultMargins})) << "a gone target: a new Text's margins";
    auto* edited = dynamic_cast<TVLActionText*>(Library().FindAction(dialog.RowActionID(0)));
    ASSERT_NE(edited, nullptr);
    // The action's stored rich text stream is read back, and it must hold exactly one paragraph
    // with one run "Hi".
    const auto stored = ReadRichTextStream(edited->RVStream().data());
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->Document.Blocks.size(), 1u);
    const auto& items = std::get<TRTParagraph>(stored->Document.Blocks[0]).Items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(std::get<TRTRun>(items[0]).Text, QStringLiteral("Hi"));
    EXPECT_TRUE(dialog.Modified());
}

// The hook receives the component each action targets: the button for "Button1", and null for
// "Gone".
TEST_F(ActionEditorFixture, ATextActionGoesToTheTextEditorWithItsTargetOrNone)
{
    TVEComponentButton& button = Add<TVEComponentButton>();
    TVLActionIDContainer* event = button.GetActionsFromEventStr(QStringLiteral("OnClick"), QString());
    for (const char* target : {"Button1", "Gone"}) {
        TVLAction* action = Library().AddAction<TVLActionText>(QString::fromLatin1(target));
        event->InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), event->ActionList().Count());
    }
    TForm_ActionEditor& dialog = Open(button, QStringLiteral("OnClick"));
    std::vector<TCoreComponentBase*> targets;
    TForm_ActionEditor::SetTextEditor(
        [&targets](TVLActionText&, TCoreComponentBase* target, QWidget*) { targets.push_back(target); });
    for (int row : {0, 1}) {
        SelectRows(dialog, {row});
        dialog.ModifySelectedAction();
    }
    // The hook is static, so it is cleared here to keep it from reaching later tests.
    TForm_ActionEditor::SetTextEditor({});
    EXPECT_EQ(targets, (std::vector<TCoreComponentBase*>{&button, nullptr})) << "a gone target: default margins";
    EXPECT_TRUE(dialog.Modified());
}

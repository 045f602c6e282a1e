// The rich-text editor's editing commands: formats, colours, fonts, clipboard, undo, dialogs, printing.

#include "f_TextEditor.h"

#include "c_ColorButton.h"
#include "c_TextRuler.h"
#include "f_FontEditor.h"
#include "f_HyperTextEditor.h"
#include "f_ParagraphEditor.h"

#include "VEAssert.h"
#include "VEScopeGuard.h"

#include <QComboBox>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <optional>

namespace {

// A size box's text as a size: an integer within the sizes a style holds, or nothing.
std::optional<int> SizeOfText(const QString& text)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    if (!ok || size < RTMinFontSize || size > RTMaxFontSize)
        return std::nullopt;
    return size;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Character and paragraph conversions

void TfrmTextEditor::ToggleText(QAction* action, bool TRTTextStyle::*flag)
{
    // QAction flips its check before triggered: the state it had before is the current style's.
    action->setChecked(!action->isChecked());
    // The command follows the current style's state: checked means every piece loses it.
    const bool value = !action->isChecked();
    // Every piece of the selection gets the same value for the one flag named by the member
    // pointer. The lambda's second argument goes unused, and every other style field stays as it
    // was.
    m_Editor->ConvertTextStyles([flag, value](TRTTextStyle& style, int) { style.*flag = value; });
    // Runs after the conversion, so it sees the styles as they now are.
    CurTextStyleChanged();
}

// The actions below differ only in the action name and in the TRTTextStyle member that ToggleText
// sets.
void TfrmTextEditor::ActionBoldExecute() { ToggleText(Action("ActionBold"), &TRTTextStyle::Bold); }

void TfrmTextEditor::ActionItalicExecute() { ToggleText(Action("ActionItalic"), &TRTTextStyle::Italic); }

void TfrmTextEditor::ActionUnderlineExecute() { ToggleText(Action("ActionUnderline"), &TRTTextStyle::Underline); }

void TfrmTextEditor::ActionStrikethroughExecute()
{
    ToggleText(Action("ActionStrikethrough"), &TRTTextStyle::StrikeOut);
}

void TfrmTextEditor::ActionOverlineExecute() { ToggleText(Action("ActionOverline"), &TRTTextStyle::Overline); }

void TfrmTextEditor::ActionAllCapsExecute() { ToggleText(Action("ActionAllCaps"), &TRTTextStyle::AllCaps); }

void TfrmTextEditor::Align(QAction* action, TRTAlignment alignment)
{
    // Undoes the flip QAction made before triggered, as in ToggleText, so isChecked tells whether
    // the paragraph already had this alignment.
    action->setChecked(!action->isChecked());
    // A second press on the paragraph's own alignment (other than left) makes it left-aligned.
    const TRTAlignment target = action->isChecked() ? TRTAlignment::Left : alignment;
    // For example, Center pressed on a left-aligned paragraph was unchecked before, so the target
    // is Center. Pressed again on the centred paragraph it was checked, so the target is Left.
    m_Editor->ConvertParaStyles([target](TRTParaStyle& style) { style.Alignment = target; });
    CurParaStyleChanged();
}

void TfrmTextEditor::ActionAlignLeftExecute()
{
    QAction* action = Action("ActionAlignLeft");
    // Left has no second-press rule: the action is left unchecked and every paragraph of the
    // selection becomes left-aligned.
    action->setChecked(false);
    m_Editor->ConvertParaStyles([](TRTParaStyle& style) { style.Alignment = TRTAlignment::Left; });
    CurParaStyleChanged();
}

void TfrmTextEditor::ActionAlignCenterExecute() { Align(Action("ActionAlignCenter"), TRTAlignment::Center); }
void TfrmTextEditor::ActionAlignRightExecute() { Align(Action("ActionAlignRight"), TRTAlignment::Right); }
void TfrmTextEditor::ActionAlignJustifyExecute() { Align(Action("ActionAlignJustify"), TRTAlignment::Justify); }

void TfrmTextEditor::ActionIndentExecute()
{
    // Each press adds 20 to the left indent, held at 255: 240 becomes 255, and 255 stays 255.
    m_Editor->ConvertParaStyles([](TRTParaStyle& style) { style.LeftIndent = std::min(style.LeftIndent + 20, 255); });
    // The ruler is repainted after the paragraph styles change.
    m_Ruler->update();
}

void TfrmTextEditor::ActionUnIndentExecute()
{
    // Each press takes 20 away, never going below 0: 10 becomes 0.
    m_Editor->ConvertParaStyles([](TRTParaStyle& style) { style.LeftIndent = std::max(style.LeftIndent - 20, 0); });
    m_Ruler->update();
}

void TfrmTextEditor::PrepareColorMenu(int target)
{
    // The target stays in m_ColorTarget until ApplyColor reads it, so ApplyColor acts on whatever
    // PrepareColorMenu last chose.
    m_ColorTarget = target;
    TRTColor current;
    QString caption;
    // Target 7 picks the paragraph background, 10 the text colour, and any other value, such as
    // 11, the text background. The menu's default entry follows the target: black with the caption
    // Automatic for text, no colour with the caption Transparent for the backgrounds.
    if (target == 7) {
        current = m_ParaBackColor;
        m_DefaultColor = RTNoColor;
        caption = tr("&Transparent");
    } else if (target == 10) {
        current = m_TextColor;
        m_DefaultColor = RTBlack;
        caption = tr("&Automatic");
    } else {
        current = m_TextBackColor;
        m_DefaultColor = RTNoColor;
        caption = tr("&Transparent");
    }
    // The chosen colour starts as the current one and holds that value until a colour is applied.
    m_ChosenColor = current;
    m_ColorMenu->Prepare(caption, m_DefaultColor, current);
}

void TfrmTextEditor::ApplyColor(TRTColor color)
{
    m_ChosenColor = color;
    // The paragraph background goes through the paragraph styles; every other target changes the
    // selection's text styles.
    if (m_ColorTarget == 7) {
        m_Editor->ConvertParaStyles([color](TRTParaStyle& style) { style.BackColor = color; });
        CurParaStyleChanged();
        return;
    }
    // False means the text background is set.
    const bool text = m_ColorTarget == 10;
    m_Editor->ConvertTextStyles([color, text](TRTTextStyle& style, int) {
        (text ? style.Color : style.BackColor) = color;
    });
    CurTextStyleChanged();
}

void TfrmTextEditor::ActionTextColorExecute()
{
    PrepareColorMenu(10);
    // The menu opens just under the button's lower-left corner, because the point (0, height) in
    // the button's coordinates is mapped to the screen.
    m_ColorMenu->popup(m_TextColorButton->mapToGlobal(QPoint(0, m_TextColorButton->height())));
}

void TfrmTextEditor::ActionTextBackColorExecute()
{
    PrepareColorMenu(11);
    m_ColorMenu->popup(m_TextBackColorButton->mapToGlobal(QPoint(0, m_TextBackColorButton->height())));
}

void TfrmTextEditor::ActionParaBackColorExecute()
{
    PrepareColorMenu(7);
    m_ColorMenu->popup(m_ParaBackColorButton->mapToGlobal(QPoint(0, m_ParaBackColorButton->height())));
}

void TfrmTextEditor::FontNameChosen(const QString& name)
{
    // Nothing changes while m_FontNameReady is false or for an empty name. Otherwise every piece
    // of the selection takes the font name and the focus goes back to the editor.
    if (!m_FontNameReady || name.isEmpty())
        return;
    m_Editor->ConvertTextStyles([name](TRTTextStyle& style, int) { style.FontName = name; });
    m_Editor->setFocus();
}

void TfrmTextEditor::ShowSize(int size)
{
    // The list's item of the size becomes the current one: when the edit ends (Return, or the focus
    // going to the editor), the box then has no other item to choose and apply once more.
    const QSignalBlocker blocker(m_SizeBox);
    const QString text = QString::number(size);
    // findText gives -1 for a size the list does not hold, which leaves no current item; the edit
    // text shows the number either way.
    m_SizeBox->setCurrentIndex(m_SizeBox->findText(text));
    m_SizeBox->setEditText(text);
}

void TfrmTextEditor::ApplySize(int size)
{
    // The size is kept so that SizeTyped can put it back when the box holds text that is not a
    // valid size.
    m_FontSizeValue = size;
    ShowSize(size);
    m_Editor->ConvertTextStyles([size](TRTTextStyle& style, int) { style.Size = size; });
    m_Editor->setFocus();
}

void TfrmTextEditor::SizeChosen(const QString& text)
{
    // A text that is not a valid size applies 10: for example, "abc" sets the selection to size
    // 10.
    ApplySize(SizeOfText(text).value_or(10));
}

void TfrmTextEditor::SizeTyped()
{
    // Reads the box's edit text rather than a list item, so a valid typed size applies even when
    // the list does not hold it.
    const std::optional<int> size = SizeOfText(m_SizeBox->currentText());
    if (!size) {
        // Refused like a non-number: the box keeps the size it showed.
        ShowSize(m_FontSizeValue);
        return;
    }
    ApplySize(*size);
}

// ---------------------------------------------------------------------------------------------
// Other commands

void TfrmTextEditor::ActionCutExecute() { m_Editor->cut(); }
void TfrmTextEditor::ActionCopyExecute() { m_Editor->copy(); }
void TfrmTextEditor::ActionPasteExecute() { m_Editor->paste(); }

void TfrmTextEditor::ActionUndoExecute()
{
    // Undo can change both text and paragraph styles, so both refreshes run after it; redo does
    // the same.
    m_Editor->undo();
    CurTextStyleChanged();
    CurParaStyleChanged();
}

void TfrmTextEditor::ActionRedoExecute()
{
    m_Editor->redo();
    CurTextStyleChanged();
    CurParaStyleChanged();
}

void TfrmTextEditor::ActionSelectAllExecute()
{
    // The focus goes to the editor and its viewport repaints, so the new selection shows at once.
    m_Editor->selectAll();
    m_Editor->setFocus();
    m_Editor->viewport()->update();
}

void TfrmTextEditor::ActionClearTextExecute()
{
    // The text margin is read before ClearText and set back after it, so clearing keeps the margin
    // the editor had.
    const int margin = m_Editor->TextMargin();
    m_Editor->ClearText();
    m_Editor->SetTextMargin(margin);
    // Live spelling starts again over the now empty text, then both style refreshes run.
    StartLiveSpelling();
    CurTextStyleChanged();
    CurParaStyleChanged();
}

void TfrmTextEditor::ActionFontExecute()
{
    // The dialog is set up from the caret's text style number and the editor itself; the refresh
    // runs whatever exec returns.
    TfrmText dialog(this);
    dialog.OnHelp = m_Help;
    dialog.SetUp(m_Editor->CurrentTextStyleNo(), *m_Editor);
    dialog.exec();
    CurTextStyleChanged();
}

void TfrmTextEditor::ActionParagrExecute()
{
    // The paragraph dialog follows the same pattern, starting from the current paragraph style.
    TfrmParagraph dialog(this);
    dialog.OnHelp = m_Help;
    dialog.SetUp(m_Editor->CurrentParaStyleNo(), *m_Editor);
    dialog.exec();
    CurParaStyleChanged();
}

void TfrmTextEditor::ActionAddImageExecute()
{
    // OnChoosePicture, when set, picks the file instead of the file dialog. An empty name from
    // either, as on cancel, inserts nothing.
    const QString fileName =
        OnChoosePicture ? OnChoosePicture()
                        : QFileDialog::getOpenFileName(
                              this, tr("Image"), QString(),
                              QStringLiteral("All  (*.jpg; *.jpeg; *.gif; *.png) (*.jpg *.jpeg *.gif *.png);;"
                                             "JPEG Image File  (*.jpg; *.jpeg) (*.jpg *.jpeg);;"
                                             "GIF Image File  (*.gif) (*.gif);;PNG Image File  (*.png) (*.png)"));
    if (fileName.isEmpty())
        return;
    m_Editor->InsertPictureFile(fileName);
}

void TfrmTextEditor::ActionHyperTextExecute()
{
    const int rememberedStyle = m_Editor->CurrentTextStyleNo();
    // The guard sets the remembered text style back on every way out: cancel, either early return,
    // or the end.
    auto restore = MakeScopeGuard([this, rememberedStyle] { m_Editor->SetCurrentTextStyle(rememberedStyle); });
    TFormHyperTextEditor dialog(this);
    dialog.OnHelp = m_Help;
    // The dialog starts from the hyperlink information at the caret: its text, tag, kind and
    // style.
    const THyperlinkInfo info = m_Editor->GetHyperlinkInfo();
    dialog.SetUp(info.Text, info.Tag, info.Kind, info.Style);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The address as typed less CR and LF; escaping it is the writer's.
    const QString address = TRichTextEdit::RemoveLineBreaks(dialog.Target());
    // No address means no tag. The add-text branch then inserts nothing, and the other branch
    // gives the selection an empty tag.
    const QString tag = address.isEmpty() ? QString() : TagFromLink(address, dialog.TargetBlank());
    // Adding text needs both a tag and new text; the text goes in at the caret in the jump style's
    // format carrying the tag.
    if (dialog.Kind() == TKoHyperTextEditor::kohteAddText) {
        if (tag.isEmpty() || dialog.NewText().isEmpty())
            return;
        const int number = m_Editor->FindTextStyle(dialog.JumpFontStyle(), 0);
        QTextCharFormat format = m_Editor->FormatOfStyle(number, tag);
        // RTPropNextStyle stores, in the inserted text's format, the style that was current before
        // the dialog.
        format.setProperty(RTPropNextStyle, rememberedStyle);
        m_Editor->LimitedEdit([&] { m_Editor->textCursor().insertText(dialog.NewText(), format); });
        return;
    }
    // Without a tag the selection takes text style 0's colours and underline with Jump off; with a
    // tag it takes the dialog's jump style.
    TRTTextStyle hyperlinkStyle = m_Editor->Styles().Text(0);
    hyperlinkStyle.Jump = false;
    if (!tag.isEmpty())
        hyperlinkStyle = dialog.JumpFontStyle();
    // One undo step; every piece of the selection gets its own copy of the tag.
    m_Editor->LimitedEdit([&] {
        // Only the colour, hover, jump and underline fields are copied, so each piece keeps its
        // own font, size and other flags.
        m_Editor->ConvertTextStyles([&hyperlinkStyle](TRTTextStyle& style, int) {
            style.HoverBackColor = hyperlinkStyle.HoverBackColor;
            style.HoverColor = hyperlinkStyle.HoverColor;
            style.BackColor = hyperlinkStyle.BackColor;
            style.Color = hyperlinkStyle.Color;
            style.Jump = hyperlinkStyle.Jump;
            style.Underline = hyperlinkStyle.Underline;
        });
        m_Editor->SetSelectionTags(tag);
    });
}

void TfrmTextEditor::ActionShowSpecialCharExecute()
{
    QTextOption option = m_Editor->document()->defaultTextOption();
    // Both flag groups are set or cleared together, and the option's other flags stay as they
    // were.
    const QTextOption::Flags special = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
    const bool on = Action("ActionShowSpecialChar")->isChecked();
    option.setFlags(on ? option.flags() | special : option.flags() & ~special);
    m_Editor->document()->setDefaultTextOption(option);
    m_Editor->viewport()->update();
}

void TfrmTextEditor::SetHelp(std::function<void(int context)> help)
{
    m_Help = std::move(help);
    // The help action is enabled only while a help function is held; an empty function disables
    // it.
    Action(QStringLiteral("ActionHelpTextEditor"))->setEnabled(bool(m_Help));
}

void TfrmTextEditor::ActionHelpTextEditorExecute()
{
    // Without a help function nothing is called; with one, it gets a fixed context number.
    if (m_Help)
        m_Help(5000);
}

QPrinter& TfrmTextEditor::Printer()
{
    // The printer is made on first use with 20 mm margins on each side and then kept, so page
    // setup choices carry over to printing.
    if (!m_Printer) {
        m_Printer = std::make_unique<QPrinter>();
        m_Printer->setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    }
    return *m_Printer;
}

void TfrmTextEditor::ActionPageSetupExecute()
{
    QPrinter& printer = Printer();
    // OnPageSetup, when set, replaces the page setup dialog and gets the same printer.
    if (OnPageSetup) {
        OnPageSetup(printer);
        return;
    }
    QPageSetupDialog dialog(&printer, this);
    dialog.exec();
}

void TfrmTextEditor::ActionPrintExecute()
{
    QPrinter& printer = Printer();
    // OnPrint, when set, decides whether to print; otherwise the print dialog must be accepted.
    const bool go = OnPrint ? OnPrint(printer) : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
    if (!go)
        return;
    m_Editor->document()->print(&printer);
    // Printing that leaves the printer in its error state is reported by throwing EVEError.
    if (printer.printerState() == QPrinter::Error)
        throw EVEError("The text could not be printed.");
}

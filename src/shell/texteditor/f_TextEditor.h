#pragma once

// The modal "Text Editor": edits one rich text of the caller's stream, with a menu bar, movable
// tool bars, the ruler of the text's one margin, the character, paragraph and hyperlink dialogs.
// Made once, hidden, loaded before each use; keeps its tool bars' places under "TBTextEdt".

#include "RichTextTags.h"
#include "c_RichTextEdit.h"
#include "u_Configuration.h"

#include <QDialog>
#include <QMessageBox>

#include <functional>
#include <map>

class QBuffer;
class QComboBox;
class QMainWindow;
class QPrinter;
class QPushButton;
class QToolBar;
class TColorButton;
class TColorMenu;
class TDictionaryBox;
class TSpellHighlighter;
class TSpeller;
class TTableCommands;
class TTableSizeGrid;
class TTextRuler;

class TfrmTextEditor : public QDialog, public TVLConfigurableWindow
{
    Q_OBJECT
public:
    explicit TfrmTextEditor(QWidget* parent = nullptr);
    ~TfrmTextEditor() override;

    // Loads the caller's stream (not owned) with its margin; MarginEditable false locks the ruler
    // until the window is left. Clears the undo history and the modified flag.
    void LoadRichText(QBuffer* stream, bool marginEditable, int margin);
    // The margin given by the caller; after OK the text's margin.
    int Margin() const { return m_Margin; }

    TRichTextEdit& Editor() const { return *m_Editor; }
    TTextRuler& Ruler() const { return *m_Ruler; }
    QAction* Action(const QString& name) const;
    QComboBox& FontBox() const { return *m_FontBox; }
    QComboBox& SizeBox() const { return *m_SizeBox; }
    TColorMenu& ColorMenu() const { return *m_ColorMenu; }
    TColorButton& ColorButton(int target) const;
    QPushButton& OKButton() const { return *m_OK; }
    QPushButton& CancelButton() const { return *m_Cancel; }
    QMainWindow& Inner() const { return *m_Main; }
    QMenu& PopupMenu() const { return *m_PopupMenu; }

    void LoadSettings(const TIniFile& file) override;
    void SaveSettings(TIniFile& file) const override;

    // The colour target of the shared drop-down: 7 paragraph background, 10 text, 11 text background.
    void PrepareColorMenu(int target);
    void ApplyColor(TRTColor color);

    // Seams: messages, the close question and the picture file question (tests answer them).
    std::function<void(const QString&)> OnMessage;
    std::function<QMessageBox::StandardButton()> OnCloseQuestion;
    std::function<QString()> OnChoosePicture;
    // The page-setup and print questions on the editor's printer (20 mm margins); true goes on.
    // Empty: Qt's page-setup and print dialogs.
    std::function<bool(QPrinter&)> OnPageSetup;
    std::function<bool(QPrinter&)> OnPrint;

    // Tables and spelling.
    TSpeller& Speller() const { return *m_Speller; }
    TSpellHighlighter& Highlighter() const { return *m_Highlighter; }
    TDictionaryBox& DictionaryBox() const { return *m_DictionaryBox; }
    TTableSizeGrid& SizeGrid() const { return *m_SizeGrid; }
    TTableCommands& Tables() const { return *m_Tables; }
    bool SizeTableFromGrid() const { return m_SizeTableFromGrid; }
    // Fills the context menu for the caret's place (spelling, clipboard and formatting, table items).
    void PopupMenuPopup();
    // The table button's drop-down: the size grid chooses the next table's size.
    void TablePopup();
    // Runs a dialog modally; tests replace it and answer the dialog themselves.
    std::function<int(QDialog&)> OnExecDialog;
    // The fill colour question; false when it was cancelled.
    std::function<bool(TRTColor& color)> OnChooseFillColor;
    // The caller's help at a context of the rich-text windows, for the editor and its dialogs.
    // Without one (no help to show) the editor's help command is disabled, as it is at first.
    void SetHelp(std::function<void(int context)> help);
    // Information messages ("Spell check finished.").
    std::function<void(const QString&)> OnInformation;

    // The editor's link writer for HTML: what a tag links to.
    static TRTLink WriteHyperlink(const QString& tag) { return LinkFromTag(tag); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Tables and spelling (f_TextEditorCommands.cpp).
    void BuildTableAndSpellActions();
    void BuildTableAndSpellToolBars();
    void BuildTableMenu();
    void AddTablePopupItems(QList<QAction*>& items);
    void UpdateTableActions();
    // Marks the editor's document from now on (after a load, when shown) with an emptied cache.
    void StartLiveSpelling();
    void DictionaryChanged();
    void SuggestionClick(const QString& suggestion);
    void AddToDictionaryClick();
    void IgnoreAllClick();
    // The misspelled word at the caret, selected; empty when there is none.
    QString MisspelledWordAtCaret();
    int ExecDialog(QDialog& dialog);
    void ShowInformation(const QString& text);
    void InsertTableFromGrid(int rows, int cols);
    void ActionInsertTableExecute();
    void ActionTableInsertRowsAboveExecute();
    void ActionTableInsertRowsBelowExecute();
    void ActionTableInsertColLeftExecute();
    void ActionTableInsertColRightExecute();
    void ActionTableDeleteRowsExecute();
    void ActionTableDeleteColsExecute();
    void ActionTableMergeCellsExecute();
    void ActionTableSplitCellsExecute();
    void ActionFillColorExecute();
    void ActionTablePropertiesExecute();
    void ActionSpellCheckExecute();

    QAction* MakeAction(const QString& name, const QString& caption, const QKeySequence& shortcut,
                        void (TfrmTextEditor::*handler)());
    void BuildActions();
    void BuildMenus();
    void BuildToolBars();
    // Runs a handler, showing its failure's message.
    void Run(const std::function<void()>& handler);
    void ShowMessage(const QString& text);

    void CurTextStyleChanged();
    void CurParaStyleChanged();
    void UpdateActions();
    void ListFonts(const TRTStyleSheet& styles);

    void ToggleText(QAction* action, bool TRTTextStyle::*flag);
    void Align(QAction* action, TRTAlignment alignment);
    void FontNameChosen(const QString& name);
    void SizeChosen(const QString& text);
    void SizeTyped();
    void ApplySize(int size);
    // Shows a size in the size box without applying it.
    void ShowSize(int size);

    void DoOK();
    void UnlockRuler();
    // The close question; returns whether the window may close.
    bool CloseQuery();

    void ActionBoldExecute();
    void ActionItalicExecute();
    void ActionUnderlineExecute();
    void ActionStrikethroughExecute();
    void ActionOverlineExecute();
    void ActionAllCapsExecute();
    void ActionAlignLeftExecute();
    void ActionAlignCenterExecute();
    void ActionAlignRightExecute();
    void ActionAlignJustifyExecute();
    void ActionIndentExecute();
    void ActionUnIndentExecute();
    void ActionTextColorExecute();
    void ActionTextBackColorExecute();
    void ActionParaBackColorExecute();
    void ActionCutExecute();
    void ActionCopyExecute();
    void ActionPasteExecute();
    void ActionUndoExecute();
    void ActionRedoExecute();
    void ActionSelectAllExecute();
    void ActionClearTextExecute();
    void ActionFontExecute();
    void ActionParagrExecute();
    void ActionAddImageExecute();
    void ActionHyperTextExecute();
    void ActionShowSpecialCharExecute();
    void ActionHelpTextEditorExecute();
    void ActionPageSetupExecute();
    void ActionPrintExecute();

    QMainWindow* m_Main;
    TRichTextEdit* m_Editor;
    TTextRuler* m_Ruler;
    QComboBox* m_FontBox = nullptr;
    QComboBox* m_SizeBox = nullptr;
    TColorMenu* m_ColorMenu = nullptr;
    TColorButton* m_TextColorButton = nullptr;
    TColorButton* m_TextBackColorButton = nullptr;
    TColorButton* m_ParaBackColorButton = nullptr;
    QPushButton* m_OK;
    QPushButton* m_Cancel;
    QMenu* m_PopupMenu = nullptr;
    QMenu* m_ToolbarsMenu = nullptr;
    std::map<QString, QAction*> m_Actions;
    QPrinter& Printer();

    std::unique_ptr<QPrinter> m_Printer;
    std::unique_ptr<TSpeller> m_Speller;
    TSpellHighlighter* m_Highlighter = nullptr;
    TDictionaryBox* m_DictionaryBox = nullptr;
    TTableSizeGrid* m_SizeGrid = nullptr;
    std::unique_ptr<TTableCommands> m_Tables;
    bool m_SizeTableFromGrid = false;

    bool m_FontNameReady = true;
    int m_ColorTarget = 10;
    int m_CloseState = 0;
    TRTColor m_ChosenColor = RTBlack;
    TRTColor m_DefaultColor = RTBlack;
    TRTColor m_ParaBackColor = RTNoColor;
    TRTColor m_TextBackColor = RTNoColor;
    TRTColor m_TextColor = RTNoColor;
    int m_FontSizeValue = 10;
    int m_Margin = 0;
    QBuffer* m_EditedStream = nullptr;
    std::function<void(int context)> m_Help;
};

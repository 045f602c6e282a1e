// The rich-text editor's tables and spelling: table actions, size grid, Spell tool bar, live checking.

#include "f_TextEditor.h"

#include "RichTextBridge.h"
#include "c_DictionaryBox.h"
#include "c_SpellHighlighter.h"
#include "c_TableSizeGrid.h"
#include "f_SpellCheck.h"
#include "f_TableDialogs.h"
#include "u_Spelling.h"
#include "u_TableCommands.h"

#include <QColorDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTextBlock>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// Suggestions shown in the context menu: all of ten or fewer, else the first nine.
constexpr int MaxMenuSuggestions = 10;
constexpr int ShortenedSuggestions = 9;

// A small drawing of a grid for the table commands, with a mark for each command.
QIcon TableIcon(const QString& mark)
{
    // The 16 by 16 image starts transparent, so only the drawn lines show on any tool bar. The
    // rectangle covers x 1 to 14 and y 2 to 13; the lines at y 6 and 9 and at x 6 and 10 divide it
    // into three rows and three columns.
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(60, 60, 60));
    painter.drawRect(1, 2, 13, 11);
    painter.drawLine(1, 6, 14, 6);
    painter.drawLine(1, 9, 14, 9);
    painter.drawLine(6, 2, 6, 13);
    painter.drawLine(10, 2, 10, 13);
    // An empty mark, as the insert-table action passes, leaves the plain grid.
    if (!mark.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(10);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(0, 90, 200));
        // The mark is drawn bold, blue and 10 pixels high in the bottom right corner, over the
        // grid lines.
        painter.drawText(QRect(0, 0, 16, 16), Qt::AlignRight | Qt::AlignBottom, mark);
    }
    return QIcon(image);
}

} // namespace

// Needs m_Editor to exist already. The speller is made before the highlighter, which keeps a
// reference to it. The tool bar and menu builders look these actions up by name through Action, so
// they must run after this method.
void TfrmTextEditor::BuildTableAndSpellActions()
{
    m_Speller = std::make_unique<TSpeller>();
    m_Highlighter = new TSpellHighlighter(*m_Speller, this);
    m_Highlighter->SetView(m_Editor);
    // Every table command below goes through this object, which works on the editor's text.
    m_Tables = std::make_unique<TTableCommands>(*m_Editor);

    MakeAction("rvActionInsertTable", tr("&Insert Table..."), {}, &TfrmTextEditor::ActionInsertTableExecute)
        ->setIcon(TableIcon({}));
    MakeAction("rvActionTableInsertRowsAbove", tr("Insert Row &Above"), {},
               &TfrmTextEditor::ActionTableInsertRowsAboveExecute)->setIcon(TableIcon(QStringLiteral("\u2191")));
    MakeAction("rvActionTableInsertRowsBelow", tr("Insert Row &Below"), {},
               &TfrmTextEditor::ActionTableInsertRowsBelowExecute)->setIcon(TableIcon(QStringLiteral("\u2193")));
    MakeAction("rvActionTableInsertColLeft", tr("Insert Column &Left"), {},
               &TfrmTextEditor::ActionTableInsertColLeftExecute)->setIcon(TableIcon(QStringLiteral("\u2190")));
    MakeAction("rvActionTableInsertColRight", tr("Insert Column &Right"), {},
               &TfrmTextEditor::ActionTableInsertColRightExecute)->setIcon(TableIcon(QStringLiteral("\u2192")));
    MakeAction("rvActionTableDeleteRows", tr("Delete R&ows"), {}, &TfrmTextEditor::ActionTableDeleteRowsExecute)
        ->setIcon(TableIcon(QStringLiteral("\u2212")));
    MakeAction("rvActionTableDeleteCols", tr("Delete Col&umns"), {}, &TfrmTextEditor::ActionTableDeleteColsExecute)
        ->setIcon(TableIcon(QStringLiteral("|")));
    MakeAction("rvActionTableMergeCells", tr("&Merge Cells"), {}, &TfrmTextEditor::ActionTableMergeCellsExecute)
        ->setIcon(TableIcon(QStringLiteral("M")));
    MakeAction("rvActionTableSplitCells", tr("S&plit Cells"), {}, &TfrmTextEditor::ActionTableSplitCellsExecute)
        ->setIcon(TableIcon(QStringLiteral("S")));
    MakeAction("rvActionFillColor", tr("&Fill Color..."), {}, &TfrmTextEditor::ActionFillColorExecute)
        ->setIcon(TableIcon(QStringLiteral("\u25A0")));
    MakeAction("rvActionTableProperties", tr("Table &Properties..."), {},
               &TfrmTextEditor::ActionTablePropertiesExecute)->setIcon(TableIcon(QStringLiteral("P")));
    // Uses the theme's spelling icon where the theme has one, else the grid marked "abc".
    MakeAction("ActionSpellCheck", tr("Spell Check"), {}, &TfrmTextEditor::ActionSpellCheckExecute)
        ->setIcon(QIcon::fromTheme(QStringLiteral("tools-check-spelling"), TableIcon(QStringLiteral("abc"))));

    // The table actions' enabled state is worked out again on every caret move, selection change
    // and text change.
    connect(m_Editor, &QTextEdit::cursorPositionChanged, this, [this] { UpdateTableActions(); });
    connect(m_Editor, &QTextEdit::selectionChanged, this, [this] { UpdateTableActions(); });
    // A table command rewrites the table under a caret that may keep its position.
    connect(m_Editor, &QTextEdit::textChanged, this, [this] { UpdateTableActions(); });
}

// Needs the Edit tool bar "tbEdit" and the "ActionHyperText" and "ActionSpellCheck" actions to
// exist already, because findChild and Action look them up here.
void TfrmTextEditor::BuildTableAndSpellToolBars()
{
    // The table button of the Edit tool bar: the dialog, or the size grid from its arrow.
    auto* edit = m_Main->findChild<QToolBar*>(QStringLiteral("tbEdit"));
    auto* tableButton = new QToolButton(edit);
    tableButton->setObjectName(QStringLiteral("tbxtlbtnTable"));
    tableButton->setDefaultAction(Action(QStringLiteral("rvActionInsertTable")));
    // Clicking the button runs its default action (the Insert Table dialog); only its arrow opens
    // the size grid.
    tableButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto* gridMenu = new QMenu(tableButton);
    gridMenu->setObjectName(QStringLiteral("tbxtlbtnTablePopup"));
    m_SizeGrid = new TTableSizeGrid(gridMenu);
    auto* gridAction = new QWidgetAction(gridMenu);
    gridAction->setDefaultWidget(m_SizeGrid);
    gridMenu->addAction(gridAction);
    tableButton->setMenu(gridMenu);
    // Before each showing, TablePopup marks the next table as sized from the grid and empties the
    // grid.
    connect(gridMenu, &QMenu::aboutToShow, this, [this] { TablePopup(); });
    // A choice in the grid inserts its table through Run, so a failure shows its message instead
    // of escaping the menu.
    m_SizeGrid->Chosen = [this](int rows, int cols) { Run([this, rows, cols] { InsertTableFromGrid(rows, cols); }); };
    // The table button goes just before the hyperlink button.
    edit->insertWidget(Action(QStringLiteral("ActionHyperText")), tableButton);

    auto* spell = m_Main->addToolBar(tr("Spell"));
    spell->setObjectName(QStringLiteral("tbSpell"));
    spell->addAction(Action(QStringLiteral("ActionSpellCheck")));
    // The box shares the editor's speller, so the dictionary it lists and the one the speller uses
    // come from the same object.
    m_DictionaryBox = new TDictionaryBox(*m_Speller, spell);
    spell->addWidget(m_DictionaryBox);
    m_DictionaryBox->BuildDictionaryBox();
    // Without any dictionary, spell checking stays disabled.
    Action(QStringLiteral("ActionSpellCheck"))->setEnabled(!m_DictionaryBox->Dictionaries().isEmpty());
    // Only a choice made by the user in the box switches the dictionary.
    connect(m_DictionaryBox, &QComboBox::activated, this, [this] { Run([this] { DictionaryChanged(); }); });

    auto* table = m_Main->addToolBar(tr("Table"));
    table->setObjectName(QStringLiteral("tbTable"));
    for (const char* name : {"rvActionInsertTable", "rvActionTableInsertRowsAbove", "rvActionTableInsertRowsBelow",
                             "rvActionTableInsertColLeft", "rvActionTableInsertColRight", "rvActionTableDeleteRows",
                             "rvActionTableDeleteCols", "rvActionTableMergeCells", "rvActionTableSplitCells",
                             "rvActionFillColor", "rvActionTableProperties"})
        table->addAction(Action(QString::fromLatin1(name)));
    // Sets the table actions' first state, before any caret move has fired the signals.
    UpdateTableActions();
}

// Looks up the Window menu by its translated caption; the loop keeps the last match.
void TfrmTextEditor::BuildTableMenu()
{
    QMenuBar* bar = m_Main->menuBar();
    QAction* window = nullptr;
    for (QAction* action : bar->actions())
        if (action->text() == tr("&Window"))
            window = action;
    auto* menu = new QMenu(tr("T&able"), bar);
    menu->setObjectName(QStringLiteral("mnuTable"));
    for (const char* name : {"rvActionInsertTable", "", "rvActionTableInsertRowsAbove", "rvActionTableInsertRowsBelow",
                             "rvActionTableInsertColLeft", "rvActionTableInsertColRight", "", "rvActionTableDeleteRows",
                             "rvActionTableDeleteCols", "", "rvActionTableMergeCells", "rvActionTableSplitCells", "",
                             "rvActionFillColor", "rvActionTableProperties"}) {
        // An empty name stands for a separator.
        if (!*name)
            menu->addSeparator();
        else
            menu->addAction(Action(QString::fromLatin1(name)));
    }
    // The Table menu goes before Window, or at the end of the bar when no Window item was found
    // (the before action is then null).
    bar->insertMenu(window, menu);
    // The Tools menu item of the spell check sits in the Edit menu, after Select All.
    for (QAction* action : bar->actions())
        if (action->text() == tr("&Edit") && action->menu()) {
            // Runs for each top-level "&Edit" item that has a menu, adding a separator and the
            // spell check at the menu's end.
            action->menu()->addSeparator();
            action->menu()->addAction(Action(QStringLiteral("ActionSpellCheck")));
        }
}

void TfrmTextEditor::UpdateTableActions()
{
    // Does nothing until BuildTableAndSpellActions has made m_Tables.
    if (!m_Tables)
        return;
    // Eight commands need only a caret inside a table; merging and splitting have their own tests
    // below.
    const bool inTable = m_Tables->CurrentTable() != nullptr;
    for (const char* name : {"rvActionTableInsertRowsAbove", "rvActionTableInsertRowsBelow", "rvActionTableInsertColLeft",
                             "rvActionTableInsertColRight", "rvActionTableDeleteRows", "rvActionTableDeleteCols",
                             "rvActionFillColor", "rvActionTableProperties"})
        Action(QString::fromLatin1(name))->setEnabled(inTable);
    Action(QStringLiteral("rvActionTableMergeCells"))->setEnabled(m_Tables->CanMergeCells());
    Action(QStringLiteral("rvActionTableSplitCells"))->setEnabled(m_Tables->CanSplitCells());
}

int TfrmTextEditor::ExecDialog(QDialog& dialog)
{
    // A test's OnExecDialog answers the dialog itself; otherwise the dialog runs modally.
    return OnExecDialog ? OnExecDialog(dialog) : dialog.exec();
}

void TfrmTextEditor::ShowInformation(const QString& text)
{
    // A test's OnInformation takes the text; otherwise it shows in a message box titled like the
    // window.
    if (OnInformation)
        OnInformation(text);
    else
        QMessageBox::information(this, windowTitle(), text, QMessageBox::Ok);
}

// ---------------------------------------------------------------------------------------------
// Tables

void TfrmTextEditor::TablePopup()
{
    // The flag marks the next insertion as coming from the grid, and the grid starts every showing
    // at 0 by 0.
    m_SizeTableFromGrid = true;
    m_SizeGrid->SetSize(0, 0);
}

void TfrmTextEditor::InsertTableFromGrid(int rows, int cols)
{
    // The flag is read and cleared before inserting, so a later insertion made another way is not
    // taken for a grid insertion.
    const bool fromGrid = m_SizeTableFromGrid;
    m_SizeTableFromGrid = false;
    m_Editor->LimitedEdit([&] { m_Tables->InsertTable(rows, cols, TTableCommands::DefaultSettings(), fromGrid); });
    // Focus goes back to the editor after the grid's menu closes.
    m_Editor->setFocus();
}

void TfrmTextEditor::ActionInsertTableExecute()
{
    // Clears a flag left by a grid that was opened but not used, so this insertion counts as made
    // through the dialog.
    m_SizeTableFromGrid = false;
    TfrmInsertTable dialog(TTableCommands::DefaultSettings(), this);
    // A cancelled dialog inserts nothing.
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    m_Editor->LimitedEdit([&] { m_Tables->InsertTable(dialog.Rows(), dialog.Cols(), dialog.Settings(), false); });
    m_Editor->setFocus();
}

// Every table command is a step within the limits of the text: one that passes them is taken back.
void TfrmTextEditor::ActionTableInsertRowsAboveExecute() { m_Editor->LimitedEdit([this] { m_Tables->InsertRowsAbove(); }); }
void TfrmTextEditor::ActionTableInsertRowsBelowExecute() { m_Editor->LimitedEdit([this] { m_Tables->InsertRowsBelow(); }); }
void TfrmTextEditor::ActionTableInsertColLeftExecute() { m_Editor->LimitedEdit([this] { m_Tables->InsertColLeft(); }); }
void TfrmTextEditor::ActionTableInsertColRightExecute() { m_Editor->LimitedEdit([this] { m_Tables->InsertColRight(); }); }
void TfrmTextEditor::ActionTableDeleteRowsExecute() { m_Editor->LimitedEdit([this] { m_Tables->DeleteRows(); }); }
void TfrmTextEditor::ActionTableDeleteColsExecute() { m_Editor->LimitedEdit([this] { m_Tables->DeleteCols(); }); }
void TfrmTextEditor::ActionTableMergeCellsExecute() { m_Editor->LimitedEdit([this] { m_Tables->MergeCells(); }); }
void TfrmTextEditor::ActionTableSplitCellsExecute() { m_Editor->LimitedEdit([this] { m_Tables->SplitCells(); }); }

void TfrmTextEditor::ActionFillColorExecute()
{
    // Without a table at the caret there is nothing to fill.
    QTextTable* table = m_Tables->CurrentTable();
    if (!table)
        return;
    const TCellRange range = m_Tables->SelectedCells();
    const QTextCharFormat format = table->cellAt(range.Row, range.Col).format();
    // A cell with no brush starts as RTNoColor; otherwise its colour is read as ARGB.
    TRTColor color = format.background().style() == Qt::NoBrush ? RTNoColor : format.background().color().rgba();
    if (OnChooseFillColor) {
        if (!OnChooseFillColor(color))
            return;
    } else {
        // RTNoColor has no colour to show, so the dialog opens on white.
        const QColor chosen = QColorDialog::getColor(color == RTNoColor ? QColor(Qt::white) : QColor::fromRgba(color), this,
                                                     tr("Fill Color"));
        // An invalid colour means the dialog was cancelled.
        if (!chosen.isValid())
            return;
        // Forces the alpha byte to FF, so the stored colour is opaque: a chosen red becomes
        // 0xFFFF0000.
        color = chosen.rgb() | 0xFF000000u;
    }
    m_Editor->LimitedEdit([this, color] { m_Tables->FillColor(color); });
}

void TfrmTextEditor::ActionTablePropertiesExecute()
{
    QTextTable* table = m_Tables->CurrentTable();
    if (!table)
        return;
    // The table's settings are read fresh from the document each time the dialog opens.
    const TRTTable settings = TableSettings(*table);
    const TCellRange range = m_Tables->SelectedCells();
    // Cells are stored row by row: with 4 columns, row 1 and column 2 is cell 1*4+2 = 6.
    const TRTCell cell = settings.Cells.at(size_t(range.Row * settings.Cols + range.Col));
    TfrmTableProperties dialog(settings, cell, this);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    // Only an accepted dialog changes the table, and the change is made within the text's limits.
    m_Editor->LimitedEdit([&] { m_Tables->ApplyProperties(dialog.Settings(), dialog.Cell()); });
}

// ---------------------------------------------------------------------------------------------
// Spelling

void TfrmTextEditor::StartLiveSpelling()
{
    // Does nothing before BuildTableAndSpellActions has made the highlighter.
    if (!m_Highlighter)
        return;
    // Live checking runs while the window is shown.
    m_Highlighter->Start(isVisible() ? m_Editor->document() : nullptr);
}

void TfrmTextEditor::DictionaryChanged()
{
    // With no dictionaries there is nothing to switch to.
    if (m_DictionaryBox->Dictionaries().isEmpty())
        return;
    // A dictionary that fails to load is reported, but the highlighter is still restarted after
    // it.
    if (!m_Speller->SetLanguage(m_DictionaryBox->SelectedDictionaryIndex()))
        ShowMessage(tr("The dictionary cannot be loaded: %1").arg(m_Speller->Error()));
    m_Highlighter->Restart();
    // Focus is given back to the editor only while the window is shown.
    if (isVisible())
        m_Editor->setFocus();
}

void TfrmTextEditor::ActionSpellCheckExecute()
{
    if (m_DictionaryBox->Dictionaries().isEmpty())
        return;
    const int selected = m_DictionaryBox->SelectedDictionaryIndex();
    // A negative index means nothing is selected in the box, and the speller keeps its current
    // language.
    if (selected >= 0)
        m_Speller->SetLanguage(selected);
    TfrmSpellCheck dialog(*m_Editor, *m_Speller, this);
    // Words the dialog adds or ignores change what counts as misspelled, so live marking starts
    // over.
    dialog.OnWordListsChanged = [this] { m_Highlighter->Restart(); };
    dialog.OnError = [this](const QString& message) { ShowMessage(message); };
    // The text stays within the limits of a stored text.
    dialog.EditRunner = [this](const std::function<void()>& edit) { m_Editor->LimitedEdit(edit); };
    // When Begin returns false the dialog is not shown, but the closing message still appears.
    if (dialog.Begin())
        ExecDialog(dialog);
    ShowInformation(tr("Spell check finished."));
}

QString TfrmTextEditor::MisspelledWordAtCaret()
{
    // Without an active speller no word counts as misspelled.
    if (!m_Speller->Active())
        return {};
    QTextCursor cursor = m_Editor->textCursor();
    const QTextBlock block = cursor.block();
    // The caret's place is an offset within its block: a block starting at 100 with the caret at
    // 107 gives 7. With a selection, its start is used.
    const int at = (cursor.hasSelection() ? cursor.selectionStart() : cursor.position()) - block.position();
    // A word of length 0 means there is no word at that offset.
    const TSpellWord word = SpellWordAt(block.text(), at);
    if (word.Length == 0)
        return {};
    // A selection reaching beyond the word speaks of something else.
    if (cursor.hasSelection() && (cursor.selectionEnd() - block.position() > word.Start + word.Length))
        return {};
    const QString text = block.text().mid(word.Start, word.Length);
    if (!m_Highlighter->IsMisspelled(text))
        return {};
    // Selects the word, so that SuggestionClick, IgnoreAllClick, AddToDictionaryClick and the
    // clipboard actions work on it.
    cursor.setPosition(block.position() + word.Start);
    cursor.setPosition(block.position() + word.Start + word.Length, QTextCursor::KeepAnchor);
    m_Editor->setTextCursor(cursor);
    return text;
}

void TfrmTextEditor::SuggestionClick(const QString& suggestion)
{
    QTextCursor cursor = m_Editor->textCursor();
    // Works only on a selection, which MisspelledWordAtCaret leaves on the word.
    if (!cursor.hasSelection())
        return;
    // insertText replaces the selected word, within the text's limits.
    m_Editor->LimitedEdit([&cursor, &suggestion] { cursor.insertText(suggestion); });
    // Hands the moved cursor back, leaving the caret after the new word.
    m_Editor->setTextCursor(cursor);
}

void TfrmTextEditor::AddToDictionaryClick()
{
    // The selected text is the word, as MisspelledWordAtCaret left it.
    const QString word = m_Editor->textCursor().selectedText();
    if (word.isEmpty())
        return;
    m_Speller->AddToPersonal(word);
    // Restarting the highlighter rechecks the text, so the word loses its marking.
    m_Highlighter->Restart();
}

void TfrmTextEditor::IgnoreAllClick()
{
    const QString word = m_Editor->textCursor().selectedText();
    if (word.isEmpty())
        return;
    m_Speller->Ignore(word);
    // Restarting the highlighter rechecks the text, so every copy of the word loses its marking.
    m_Highlighter->Restart();
}

// ---------------------------------------------------------------------------------------------
// The context menu

void TfrmTextEditor::AddTablePopupItems(QList<QAction*>& items)
{
    const auto action = [this](const char* name) { return Action(QString::fromLatin1(name)); };
    const auto separator = [this] {
        // Separators are parented to the popup menu, so the next rebuild in PopupMenuPopup deletes
        // them.
        auto* s = new QAction(m_PopupMenu);
        s->setSeparator(true);
        return s;
    };
    // Built top-down; each later piece stands above the earlier ones.
    QList<QAction*> table;
    // Selected whole cells offer row and column insertion and filling.
    if (m_Tables->HasSelectedCells()) {
        table << action("rvActionTableInsertRowsAbove") << action("rvActionTableInsertRowsBelow") << separator()
              << action("rvActionTableInsertColLeft") << action("rvActionTableInsertColRight");
        // A selection of whole cells means no cell is being edited.
        table << action("rvActionFillColor") << separator();
        // Columns can be deleted only when every row is selected, and rows only when every column
        // is.
        if (m_Tables->SelectionSpansEveryRow())
            table << action("rvActionTableDeleteCols");
        if (m_Tables->SelectionSpansEveryColumn())
            table << action("rvActionTableDeleteRows");
    } else {
        // With the caret inside a cell, only filling is offered before merge or split.
        table << action("rvActionFillColor");
    }
    // Offers merging when it is possible, else splitting.
    table << (m_Tables->CanMergeCells() ? action("rvActionTableMergeCells") : action("rvActionTableSplitCells"))
          << separator() << action("rvActionTableProperties");
    // The table items go in front of the items passed in.
    items = table + items;
}

void TfrmTextEditor::PopupMenuPopup()
{
    // Everything but the last two items (a separator and "Edit Hyper Text") goes.
    QList<QAction*> keep = m_PopupMenu->actions().mid(m_PopupMenu->actions().size() - 2);
    // Every item is removed, but only items the menu itself owns (suggestions, separators) are
    // deleted; the named actions are only removed from it.
    for (QAction* action : m_PopupMenu->actions()) {
        m_PopupMenu->removeAction(action);
        if (action->parent() == m_PopupMenu && !keep.contains(action))
            action->deleteLater();
    }
    // The kept pair starts the list and everything else is put in front of it, so the pair stays
    // last.
    QList<QAction*> items = keep;
    const auto separator = [this] {
        auto* s = new QAction(m_PopupMenu);
        s->setSeparator(true);
        return s;
    };
    // Refreshes the actions' enabled state for the caret before the menu shows.
    UpdateActions();
    UpdateTableActions();
    // Table items appear only while the caret is in a table.
    if (m_Tables->CurrentTable())
        AddTablePopupItems(items);
    items = QList<QAction*>{Action(QStringLiteral("ActionCut")), Action(QStringLiteral("ActionCopy")),
                            Action(QStringLiteral("ActionPaste")), separator(), Action(QStringLiteral("ActionParagr")),
                            Action(QStringLiteral("ActionFont")), separator()} +
            items;
    const QString word = MisspelledWordAtCaret();
    if (!word.isEmpty()) {
        // MisspelledWordAtCaret may just have selected the word, so the enabled state of actions
        // such as Cut and Copy is worked out again.
        UpdateActions();
        QStringList suggestions = m_Speller->Suggestions(word);
        // With 12 suggestions only the first 9 are kept; exactly 10 are all kept.
        if (suggestions.size() > MaxMenuSuggestions)
            suggestions = suggestions.mid(0, ShortenedSuggestions);
        QList<QAction*> spelling;
        for (const QString& suggestion : suggestions) {
            // Each suggestion is owned by the popup menu, so the next rebuild deletes it.
            auto* item = new QAction(suggestion, m_PopupMenu);
            item->setObjectName(QStringLiteral("Suggestion"));
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            // The suggestion is captured by value and replaces the selection through Run.
            connect(item, &QAction::triggered, this, [this, suggestion] { Run([this, suggestion] { SuggestionClick(suggestion); }); });
            spelling << item;
        }
        auto* ignore = new QAction(tr("Ignore all"), m_PopupMenu);
        ignore->setObjectName(QStringLiteral("IgnoreAll"));
        connect(ignore, &QAction::triggered, this, [this] { Run([this] { IgnoreAllClick(); }); });
        auto* add = new QAction(tr("Add to Dictionary"), m_PopupMenu);
        add->setObjectName(QStringLiteral("AddToDictionary"));
        connect(add, &QAction::triggered, this, [this] { Run([this] { AddToDictionaryClick(); }); });
        spelling << separator() << ignore << add << separator();
        // The spelling items go at the very top.
        items = spelling + items;
    }
    // Top to bottom: spelling, then clipboard and formatting, then table items, then the kept
    // separator and "Edit Hyper Text".
    m_PopupMenu->addActions(items);
}

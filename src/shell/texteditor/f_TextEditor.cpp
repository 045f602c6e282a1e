// The modal "Text Editor": edits one rich text with menus, tool bars, a ruler and its dialogs.

#include "f_TextEditor.h"

#include "c_ColorButton.h"
#include "c_TextRuler.h"
#include "u_Spelling.h"
#include "u_TableCommands.h"
#include "u_CommandPictures.h"
#include "u_IniFile.h"
#include "u_WindowSize.h"

#include "VEAssert.h"
#include "VEScopeGuard.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Ini section and key under which SaveSettings stores the main window's tool-bar state, encoded as
// Base64 text.
const QString SectionToolBars = QStringLiteral("TBTextEdt");
const QString KeyState = QStringLiteral("State");
// 2: the spelling and table bars moved up beside the editing bar; an arrangement kept by version 1
// held all three beside the formats, wider than most screens, and is not restored.
constexpr int ToolBarsVersion = 2;

// Preset entries of the size box. The box is editable, so other sizes can be typed.
const int FontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// A tool-bar image drawn from letters, since the style has none for text formatting.
QIcon LetterIcon(const QString& letters, bool bold, bool italic, bool underline, bool strike)
{
    // A 16-by-16 transparent image. Two or more letters ("AB", "www") are drawn at 10 px so they
    // fit, and a single letter at 13 px.
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(letters.size() > 1 ? 10 : 13);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strike);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, letters);
    return QIcon(image);
}

// An "O" with a line above it.
QIcon OverlineIcon()
{
    // The text rectangle starts 2 px lower, so the overline above the O stays inside the image.
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setOverline(true);
    painter.setFont(font);
    painter.drawText(image.rect().adjusted(0, 2, 0, 0), Qt::AlignCenter, QStringLiteral("O"));
    return QIcon(image);
}

// Lines of text aligned as the command aligns them; Shift moves the block for the indent commands.
QIcon LinesIcon(Qt::Alignment alignment, int shift = 0)
{
    // Four lines at y = 2, 6, 10, 14, with widths 14, 9, 14, 7, or all 14 when justified. Centred,
    // the second line has w = 9 and x = 1 + (14 - 9) / 2 = 3, so it is drawn from 3 to 11. With a
    // shift, every line is 10 wide, starting at x = 5 for indent or x = 1 for unindent.
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(40, 40, 40));
    const int widths[] = {14, 9, 14, 7};
    for (int i = 0; i < 4; ++i) {
        int w = alignment == Qt::AlignJustify ? 14 : widths[i];
        if (shift)
            w = 10;
        int x = 1;
        if (alignment == Qt::AlignHCenter)
            x = 1 + (14 - w) / 2;
        else if (alignment == Qt::AlignRight)
            x = 15 - w;
        else if (shift)
            x = shift > 0 ? 5 : 1;
        painter.drawLine(x, 2 + i * 4, x + w - 1, 2 + i * 4);
    }
    if (shift) {
        // The triangle points right at the left edge for indent (shift > 0), and left at the right
        // edge for unindent.
        const QPointF arrow[] = {{shift > 0 ? 0.0 : 15.0, 4.0}, {shift > 0 ? 3.0 : 12.0, 7.0}, {shift > 0 ? 0.0 : 15.0, 10.0}};
        painter.setBrush(QColor(40, 40, 40));
        painter.drawPolygon(arrow, 3);
    }
    return QIcon(image);
}

} // namespace

// A QMainWindow with the Qt::Widget flag serves as a plain child widget, so the dialog can carry a
// menu bar and dockable tool bars. The layout below reparents it into the dialog. The ruler sits
// above the editor, and only the editor stretches.
TfrmTextEditor::TfrmTextEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTextEditor"));
    setWindowTitle(tr("Text Editor"));
    m_Main = new QMainWindow(nullptr);
    m_Main->setWindowFlags(Qt::Widget);
    auto* centre = new QWidget(m_Main);
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(0);
    m_Editor = new TRichTextEdit(centre);
    m_Editor->setObjectName(QStringLiteral("rveEditor"));
    m_Ruler = new TTextRuler(*m_Editor, centre);
    centreLayout->addWidget(m_Ruler);
    centreLayout->addWidget(m_Editor, 1);
    m_Main->setCentralWidget(centre);
    // Editor errors go through ShowMessage, so the caller's OnMessage hook sees them too.
    m_Editor->OnError = [this](const QString& message) { ShowMessage(message); };

    m_OK = new QPushButton(tr("&OK"), this);
    m_OK->setObjectName(QStringLiteral("btnOK"));
    m_Cancel = new QPushButton(tr("&Cancel"), this);
    m_Cancel->setObjectName(QStringLiteral("btnCancel"));
    // Neither button becomes a default button that Enter would press, so Enter stays with the
    // editor.
    m_OK->setAutoDefault(false);
    m_Cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_OK);
    buttons->addWidget(m_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 6);
    layout->addWidget(m_Main, 1);
    layout->addLayout(buttons);
    // DoOK runs inside Run. If it throws, for example because the text exceeds the limits, the
    // message is shown, done is never reached, and the dialog stays open with the text as edited.
    // State 1 marks the close as decided for CloseQuery.
    connect(m_OK, &QPushButton::clicked, this, [this] {
        Run([this] {
            DoOK();
            m_CloseState = 1;
            done(QDialog::Accepted);
        });
    });
    // Cancel never calls DoOK, so the stream keeps its loaded content. State 2 makes CloseQuery
    // let the window go without asking.
    connect(m_Cancel, &QPushButton::clicked, this, [this] {
        UnlockRuler();
        m_CloseState = 2;
        done(QDialog::Rejected);
    });

    // One menu serves all three colour buttons. PrepareColorMenu sets it up for the button being
    // opened, and the picked colour is applied through Run.
    m_ColorMenu = new TColorMenu(this);
    m_ColorMenu->setObjectName(QStringLiteral("ColorMenu"));
    m_ColorMenu->Picked = [this](TRTColor color) { Run([this, color] { ApplyColor(color); }); };

    // Actions must exist before the tool bars and menus, because Action() asserts on unknown
    // names. The tool bars must exist before BuildMenus, which lists them in Window > Toolbars.
    BuildActions();
    BuildTableAndSpellActions();
    BuildToolBars();
    BuildTableAndSpellToolBars();
    // Two rows: editing, spelling and tables above, the character and paragraph formats below.
    m_Main->addToolBarBreak();
    // Adding the existing bar again after the break moves it to the second row.
    m_Main->addToolBar(m_Main->findChild<QToolBar*>(QStringLiteral("tbFontPara")));
    BuildMenus();
    BuildTableMenu();
    // Wide enough for every tool bar in full.
    resize(OpeningSize(*this, QSize(760, 540)));
    // Fills the font box from the initial style sheet. LoadRichText refills it for each loaded
    // text.
    ListFonts(m_Editor->Styles());

    connect(m_Editor, &QTextEdit::currentCharFormatChanged, this, [this] { CurTextStyleChanged(); });
    connect(m_Editor, &QTextEdit::cursorPositionChanged, this, [this] {
        CurParaStyleChanged();
        UpdateActions();
    });
    connect(m_Editor, &QTextEdit::selectionChanged, this, [this] { UpdateActions(); });
    // The editor's own signals follow the document that each load puts in.
    connect(m_Editor, &QTextEdit::undoAvailable, this, [this] { UpdateActions(); });
    connect(m_Editor, &QTextEdit::redoAvailable, this, [this] { UpdateActions(); });
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateActions(); });

    // The editor asks for its menu through a signal, so the handler below can move the caret
    // first.
    m_Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_Editor, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        Run([this, at] {
            // A click outside the selection moves the caret, so the menu speaks of the word there.
            const QTextCursor clicked = m_Editor->cursorForPosition(at);
            const QTextCursor current = m_Editor->textCursor();
            // With a selection from 10 to 20, a click at 15 keeps it, while a click at 25 moves
            // the caret to 25.
            if (!current.hasSelection() || clicked.position() < current.selectionStart() ||
                clicked.position() > current.selectionEnd())
                m_Editor->setTextCursor(clicked);
            PopupMenuPopup();
            // The position arrives in viewport coordinates, so it is mapped from the viewport to
            // the screen.
            m_PopupMenu->popup(m_Editor->viewport()->mapToGlobal(at));
        });
    });

    // Triggering the action routes the clearing through Run like any user command. The close state
    // and the three remembered colours are reset afterwards.
    Action(QStringLiteral("ActionClearText"))->trigger();
    m_CloseState = 0;
    m_TextColor = m_TextBackColor = m_ParaBackColor = RTNoColor;
    m_TextColorButton->SetColor(m_TextColor);
    m_TextBackColorButton->SetColor(m_TextBackColor);
    m_ParaBackColorButton->SetColor(m_ParaBackColor);
}

TfrmTextEditor::~TfrmTextEditor() = default;

// Actions are looked up by the object name that MakeAction registered, and an unknown name trips
// the assertion.
QAction* TfrmTextEditor::Action(const QString& name) const
{
    const auto it = m_Actions.find(name);
    VE_ASSERT(it != m_Actions.end(), "unknown text editor action");
    return it->second;
}

// 7 selects the paragraph background button, 11 the text background button, and any other value,
// 10 included, the text colour button. These are the same numbers the colour buttons pass to
// PrepareColorMenu.
TColorButton& TfrmTextEditor::ColorButton(int target) const
{
    return target == 7 ? *m_ParaBackColorButton : target == 11 ? *m_TextBackColorButton : *m_TextColorButton;
}

// The shortcut is limited to the dialog and its children, so it works while the editor has focus.
// addAction makes it work even when no visible bar shows the action. The handler always runs
// inside Run. A second action with the same name replaces the map entry.
QAction* TfrmTextEditor::MakeAction(const QString& name, const QString& caption, const QKeySequence& shortcut,
                                    void (TfrmTextEditor::*handler)())
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    connect(action, &QAction::triggered, this, [this, handler] { Run([this, handler] { (this->*handler)(); }); });
    addAction(action);
    m_Actions[name] = action;
    return action;
}

void TfrmTextEditor::BuildActions()
{
    // Checkable actions show the state that CurTextStyleChanged and CurParaStyleChanged set from
    // the caret.
    const auto checkable = [](QAction* action) { action->setCheckable(true); };
    MakeAction("ActionCut", tr("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), &TfrmTextEditor::ActionCutExecute);
    MakeAction("ActionCopy", tr("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), &TfrmTextEditor::ActionCopyExecute);
    MakeAction("ActionPaste", tr("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), &TfrmTextEditor::ActionPasteExecute);
    MakeAction("ActionUndo", tr("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), &TfrmTextEditor::ActionUndoExecute);
    MakeAction("ActionRedo", tr("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
               &TfrmTextEditor::ActionRedoExecute);
    MakeAction("ActionSelectAll", tr("Salect All"), QKeySequence(Qt::CTRL | Qt::Key_A),
               &TfrmTextEditor::ActionSelectAllExecute);
    MakeAction("ActionClearText", tr("Clear Text"), {}, &TfrmTextEditor::ActionClearTextExecute);
    MakeAction("ActionFont", tr("Font ..."), {}, &TfrmTextEditor::ActionFontExecute);
    MakeAction("ActionParagr", tr("Paragraph ..."), {}, &TfrmTextEditor::ActionParagrExecute);
    MakeAction("ActionAddImage", tr("Image"), {}, &TfrmTextEditor::ActionAddImageExecute);
    MakeAction("ActionHyperText", tr("Edit Hyper Text"), {}, &TfrmTextEditor::ActionHyperTextExecute);
    checkable(MakeAction("ActionShowSpecialChar", tr("Show Invisible Formatting Characters"), {},
                         &TfrmTextEditor::ActionShowSpecialCharExecute));
    MakeAction("ActionHelpTextEditor", tr("Text Editor Help"), QKeySequence(Qt::Key_F1),
               &TfrmTextEditor::ActionHelpTextEditorExecute);
    MakeAction("rvActionPageSetup", tr("Page Setup..."), {}, &TfrmTextEditor::ActionPageSetupExecute);
    MakeAction("rvActionPrint", tr("Print..."), QKeySequence(Qt::CTRL | Qt::Key_P), &TfrmTextEditor::ActionPrintExecute);
    checkable(MakeAction("ActionBold", tr("Bold"), QKeySequence(Qt::CTRL | Qt::Key_B), &TfrmTextEditor::ActionBoldExecute));
    checkable(MakeAction("ActionItalic", tr("Italic"), QKeySequence(Qt::CTRL | Qt::Key_I),
                         &TfrmTextEditor::ActionItalicExecute));
    checkable(MakeAction("ActionUnderline", tr("Underline"), QKeySequence(Qt::CTRL | Qt::Key_U),
                         &TfrmTextEditor::ActionUnderlineExecute));
    checkable(MakeAction("ActionStrikethrough", tr("Strikethrough"), QKeySequence(Qt::CTRL | Qt::Key_S),
                         &TfrmTextEditor::ActionStrikethroughExecute));
    checkable(MakeAction("ActionOverline", tr("OverLine"), QKeySequence(Qt::CTRL | Qt::Key_O),
                         &TfrmTextEditor::ActionOverlineExecute));
    checkable(MakeAction("ActionAllCaps", tr("All Caps"), {}, &TfrmTextEditor::ActionAllCapsExecute));
    checkable(MakeAction("ActionAlignLeft", tr("Align Left"), {}, &TfrmTextEditor::ActionAlignLeftExecute));
    checkable(MakeAction("ActionAlignCenter", tr("Center"), {}, &TfrmTextEditor::ActionAlignCenterExecute));
    checkable(MakeAction("ActionAlignRight", tr("Align Right"), {}, &TfrmTextEditor::ActionAlignRightExecute));
    checkable(MakeAction("ActionAlignJustify", tr("Justify"), {}, &TfrmTextEditor::ActionAlignJustifyExecute));
    MakeAction("ActionIndent", tr("Indent"), {}, &TfrmTextEditor::ActionIndentExecute);
    MakeAction("ActionUnIndent", tr("UnIndent"), {}, &TfrmTextEditor::ActionUnIndentExecute);
    MakeAction("ActionTextColor", tr("Text Color"), {}, &TfrmTextEditor::ActionTextColorExecute);
    MakeAction("ActionTextBackColor", tr("Back Text Color"), {}, &TfrmTextEditor::ActionTextBackColorExecute);
    MakeAction("ActionParaBackColor", tr("Paragraph Back Color"), {}, &TfrmTextEditor::ActionParaBackColorExecute);
    Action("ActionBold")->setIcon(LetterIcon(QStringLiteral("B"), true, false, false, false));
    Action("ActionItalic")->setIcon(LetterIcon(QStringLiteral("I"), false, true, false, false));
    Action("ActionUnderline")->setIcon(LetterIcon(QStringLiteral("U"), false, false, true, false));
    Action("ActionStrikethrough")->setIcon(LetterIcon(QStringLiteral("S"), false, false, false, true));
    Action("ActionOverline")->setIcon(OverlineIcon());
    Action("ActionAllCaps")->setIcon(LetterIcon(QStringLiteral("AB"), false, false, false, false));
    Action("ActionShowSpecialChar")->setIcon(LetterIcon(QStringLiteral("\u00B6"), true, false, false, false));
    Action("ActionHyperText")->setIcon(LetterIcon(QStringLiteral("www"), false, false, true, false));
    // Drawn pictures: the symbol glyphs these once were are missing from many fonts.
    Action("ActionCut")->setIcon(ThemedCommandPicture("edit-cut", "EDITCUT"));
    Action("ActionCopy")->setIcon(ThemedCommandPicture("edit-copy", "EDITCOPY"));
    Action("ActionPaste")->setIcon(ThemedCommandPicture("edit-paste", "EDITPASTE"));
    Action("ActionAlignLeft")->setIcon(LinesIcon(Qt::AlignLeft));
    Action("ActionAlignCenter")->setIcon(LinesIcon(Qt::AlignHCenter));
    Action("ActionAlignRight")->setIcon(LinesIcon(Qt::AlignRight));
    Action("ActionAlignJustify")->setIcon(LinesIcon(Qt::AlignJustify));
    Action("ActionIndent")->setIcon(LinesIcon(Qt::AlignLeft, 1));
    Action("ActionUnIndent")->setIcon(LinesIcon(Qt::AlignLeft, -1));
    Action("ActionUndo")->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo"), style()->standardIcon(QStyle::SP_ArrowBack)));
    Action("ActionRedo")->setIcon(QIcon::fromTheme(QStringLiteral("edit-redo"), style()->standardIcon(QStyle::SP_ArrowForward)));
    Action("ActionAddImage")->setIcon(CommandPicture("INSERTIMAGE"));
    Action("ActionClearText")->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    Action("ActionHelpTextEditor")->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    // Until the caller gives its help there is none to show.
    Action("ActionHelpTextEditor")->setEnabled(false);
}

void TfrmTextEditor::BuildToolBars()
{
    auto* edit = m_Main->addToolBar(tr("Edit"));
    edit->setObjectName(QStringLiteral("tbEdit"));
    for (const char* name : {"ActionClearText", "ActionCut", "ActionCopy", "ActionPaste", "ActionUndo", "ActionRedo",
                             "ActionAddImage", "ActionHyperText", "ActionShowSpecialChar", "ActionHelpTextEditor"})
        edit->addAction(Action(QString::fromLatin1(name)));

    // The font bar's name "tbFontPara" is what the constructor looks up to move it to the second
    // row.
    auto* font = m_Main->addToolBar(tr("Font and Paragraph"));
    font->setObjectName(QStringLiteral("tbFontPara"));
    m_FontBox = new QComboBox(font);
    m_FontBox->setObjectName(QStringLiteral("tbxcbxFontName"));
    m_FontBox->setMinimumContentsLength(14);
    m_FontBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // textActivated fires only on a user's choice, so the programmatic selection in
    // CurTextStyleChanged does not apply a font.
    connect(m_FontBox, &QComboBox::textActivated, this, [this](const QString& name) {
        Run([this, name] { FontNameChosen(name); });
    });
    font->addWidget(m_FontBox);
    m_SizeBox = new QComboBox(font);
    m_SizeBox->setObjectName(QStringLiteral("tbxcbxFontSize"));
    // Typed sizes are not added to the list. Enter in the edit field goes to SizeTyped, and
    // picking an entry goes to SizeChosen.
    m_SizeBox->setEditable(true);
    m_SizeBox->setInsertPolicy(QComboBox::NoInsert);
    for (int size : FontSizes)
        m_SizeBox->addItem(QString::number(size));
    m_SizeBox->setMinimumContentsLength(4);
    connect(m_SizeBox, &QComboBox::textActivated, this, [this](const QString& text) {
        Run([this, text] { SizeChosen(text); });
    });
    connect(m_SizeBox->lineEdit(), &QLineEdit::returnPressed, this, [this] { Run([this] { SizeTyped(); }); });
    font->addWidget(m_SizeBox);
    for (const char* name : {"ActionBold", "ActionItalic", "ActionUnderline", "ActionStrikethrough", "ActionOverline",
                             "ActionAllCaps"})
        font->addAction(Action(QString::fromLatin1(name)));
    // The letter fills the top 12 of 16 pixels, leaving the bottom four rows free. The icon is set
    // on the action, so the menus show the same image. Every button shares m_ColorMenu.
    const auto colorButton = [this, font](const char* name, const char* action, const QString& letter) {
        auto* button = new TColorButton(font);
        button->setObjectName(QString::fromLatin1(name));
        QAction* command = Action(QString::fromLatin1(action));
        QPixmap image(16, 16);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QFont letterFont = painter.font();
        letterFont.setBold(true);
        letterFont.setPixelSize(11);
        painter.setFont(letterFont);
        painter.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, letter);
        painter.end();
        command->setIcon(QIcon(image));
        button->setDefaultAction(command);
        button->setMenu(m_ColorMenu);
        // Opening the drop-down prepares it for this button's colour.
        connect(button, &QToolButton::pressed, this, [this, action] {
            const QString name = QString::fromLatin1(action);
            // The action name gives the target: 10 for text colour, 11 for text background,
            // otherwise 7 for paragraph background.
            PrepareColorMenu(name == QLatin1String("ActionTextColor") ? 10 : name == QLatin1String("ActionTextBackColor") ? 11 : 7);
        });
        font->addWidget(button);
        return button;
    };
    m_TextColorButton = colorButton("tbbtnTextColor", "ActionTextColor", QStringLiteral("A"));
    m_TextBackColorButton = colorButton("tbbtnTextBackColor", "ActionTextBackColor", QStringLiteral("ab"));
    font->addSeparator();
    for (const char* name : {"ActionAlignLeft", "ActionAlignCenter", "ActionAlignRight", "ActionAlignJustify",
                             "ActionUnIndent", "ActionIndent"})
        font->addAction(Action(QString::fromLatin1(name)));
    m_ParaBackColorButton = colorButton("tbbtnParaBackColor", "ActionParaBackColor", QStringLiteral("\u00B6"));
    // Menu arrows of the colour buttons prepare the menu too.
    connect(m_ColorMenu, &QMenu::aboutToShow, this, [this] {
        // Only the button held down when the menu opens is prepared. If none is down, the menu
        // keeps its last preparation.
        for (TColorButton* button : {m_TextColorButton, m_TextBackColorButton, m_ParaBackColorButton})
            if (button->isDown())
                PrepareColorMenu(button == m_TextColorButton ? 10 : button == m_TextBackColorButton ? 11 : 7);
    });
}

void TfrmTextEditor::BuildMenus()
{
    QMenuBar* bar = m_Main->menuBar();
    bar->setObjectName(QStringLiteral("tbMenu"));
    // An empty name adds a separator instead of an action.
    const auto menu = [this, bar](const QString& title, std::initializer_list<const char*> names) {
        QMenu* m = bar->addMenu(title);
        for (const char* name : names) {
            if (!*name)
                m->addSeparator();
            else
                m->addAction(Action(QString::fromLatin1(name)));
        }
        return m;
    };
    menu(tr("&File"), {"rvActionPageSetup", "rvActionPrint"});
    menu(tr("&Edit"), {"ActionUndo", "ActionRedo", "", "ActionCut", "ActionCopy", "ActionPaste", "", "ActionSelectAll"});
    menu(tr("&View"), {"ActionShowSpecialChar"});
    menu(tr("&Text"), {"ActionFont", "", "ActionBold", "ActionItalic", "ActionUnderline", "ActionStrikethrough",
                       "ActionOverline", "", "ActionTextColor", "ActionTextBackColor"});
    menu(tr("&Paragraph"), {"ActionParagr", "", "ActionAlignLeft", "ActionAlignCenter", "ActionAlignRight",
                            "ActionAlignJustify", "", "ActionUnIndent", "ActionIndent", "", "ActionParaBackColor"});
    menu(tr("&Insert"), {"ActionAddImage", "ActionHyperText"});
    QMenu* window = bar->addMenu(tr("&Window"));
    m_ToolbarsMenu = window->addMenu(tr("Toolbars"));
    // Each bar's toggle action shows or hides it. Only bars that exist at this point are listed.
    for (QToolBar* toolBar : m_Main->findChildren<QToolBar*>())
        m_ToolbarsMenu->addAction(toolBar->toggleViewAction());
    menu(tr("&Help"), {"ActionHelpTextEditor"});

    m_PopupMenu = new QMenu(this);
    m_PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    for (const char* name : {"ActionCut", "ActionCopy", "ActionPaste", "", "ActionParagr", "ActionFont", "",
                             "ActionHyperText"}) {
        if (!*name)
            m_PopupMenu->addSeparator();
        else
            m_PopupMenu->addAction(Action(QString::fromLatin1(name)));
    }
}

// Only std::exception is caught and shown. Anything else leaves the handler unhandled here.
void TfrmTextEditor::Run(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        ShowMessage(QString::fromStdString(e.what()));
    }
}

// When set, OnMessage replaces the warning box.
void TfrmTextEditor::ShowMessage(const QString& text)
{
    if (OnMessage)
        OnMessage(text);
    else
        QMessageBox::warning(this, windowTitle(), text, QMessageBox::Ok);
}

// Example: the system has Arial and Courier, and the text uses Foo. The list becomes Arial,
// Courier, Foo, sorted without regard to case. When the box already shows exactly that list, it is
// left alone. Otherwise it is refilled with signals blocked, and the previous choice is
// reselected, or cleared (-1) if that font is gone.
void TfrmTextEditor::ListFonts(const TRTStyleSheet& styles)
{
    // The system's families, and those the text uses that the system lacks, so the box can show them.
    QStringList families = QFontDatabase::families();
    for (const TRTTextStyle& style : styles.TextStyles)
        if (!style.FontName.isEmpty() && !families.contains(style.FontName))
            families << style.FontName;
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    QStringList shown;
    for (int i = 0; i < m_FontBox->count(); ++i)
        shown << m_FontBox->itemText(i);
    if (shown == families)
        return;
    QSignalBlocker blocker(m_FontBox);
    const QString current = m_FontBox->currentText();
    m_FontBox->clear();
    m_FontBox->addItems(families);
    m_FontBox->setCurrentIndex(m_FontBox->findText(current));
}

// ---------------------------------------------------------------------------------------------
// Loading and leaving

void TfrmTextEditor::LoadRichText(QBuffer* stream, bool marginEditable, int margin)
{
    // A null stream is ignored, leaving the editor as it was. Otherwise the stream is kept for
    // DoOK, which writes the result back into it.
    if (!stream)
        return;
    m_EditedStream = stream;
    m_Margin = margin;
    m_CloseState = 0;
    const QByteArray bytes = stream->data();
    QString error;
    const std::optional<TRTStream> read = ReadRichTextStream(bytes, &error);
    if (read) {
        TRTStream loaded = *read;
        // A stream without a style sheet gets the initial sheet, and the document's style numbers
        // are clamped by ClampStyleNumbers.
        if (!loaded.HasStyles) {
            loaded.Styles = TRTStyleSheet::Initial();
            ClampStyleNumbers(loaded.Document, 1, 1);
        }
        ListFonts(loaded.Styles);
        m_Editor->LoadDocument(loaded.Document, loaded.Styles);
    } else {
        // An unreadable stream opens as an empty document. The message is shown only at the end,
        // once the window state is consistent.
        m_Editor->LoadDocument({}, TRTStyleSheet::Initial());
    }
    m_Editor->SetTextMargin(margin);
    // The margin is part of the load: it is no edit and no undo step.
    m_Editor->document()->clearUndoRedoStacks();
    m_Editor->document()->setModified(false);
    StartLiveSpelling();
    m_Ruler->SetMarginsAdjustable(marginEditable);
    m_Ruler->UpdateFromEditor();
    // The caller's stream is rewound, so it can be read again from the start.
    stream->seek(0);
    m_Editor->setPalette(QPalette());
    CurTextStyleChanged();
    CurParaStyleChanged();
    UpdateActions();
    // The message waits until the editor, ruler and actions are all refreshed.
    if (!read)
        ShowMessage(tr("The text cannot be read (%1). It opens empty; OK replaces the stored text, Cancel keeps it.")
                        .arg(error));
}

// DoOK is called from OK and from the Yes answer of CloseQuery. Any throw leaves both the stream
// and the window as they were.
void TfrmTextEditor::DoOK()
{
    // The stored text is only ever replaced by a stream that reads back: a text beyond the limits
    // fails here, before anything changed, and the window stays open.
    QByteArray bytes;
    try {
        bytes = m_Editor->SaveStream();
    } catch (const ERTLimitError& e) {
        throw EVEError(tr("The text cannot be stored. %1 Make it smaller, or Cancel to keep the text as it was.")
                           .arg(QString::fromStdString(e.what()))
                           .toStdString());
    }
    m_Margin = m_Editor->TextMargin();
    UnlockRuler();
    // Without a stream only the margin is kept. Nothing is written.
    if (!m_EditedStream)
        return;
    const bool wasOpen = m_EditedStream->isOpen();
    if (!wasOpen)
        m_EditedStream->open(QIODevice::ReadWrite);
    // The stream is replaced whole: nothing of the old content stays after the new.
    m_EditedStream->buffer() = bytes;
    m_EditedStream->seek(0);
    // Cleared so that a later CloseQuery does not ask again about changes already stored.
    m_Editor->document()->setModified(false);
}

void TfrmTextEditor::UnlockRuler()
{
    m_Ruler->SetMarginsAdjustable(true);
}

// Returns whether the window may close, and sets the result that reject passes to done. State 1 or
// 2 means OK or Cancel already decided, so it leaves at once and is reset to 0.
bool TfrmTextEditor::CloseQuery()
{
    if (m_CloseState == 1 || m_CloseState == 2) {
        m_CloseState = 0;
        return true;
    }
    // The document's flag, not a change signal: highlighting changes the contents without editing.
    if (!m_Editor->document()->isModified()) {
        UnlockRuler();
        setResult(QDialog::Rejected);
        return true;
    }
    // OnCloseQuestion, when set, replaces the Yes/No/Cancel box.
    const QMessageBox::StandardButton answer =
        OnCloseQuestion ? OnCloseQuestion()
                        : QMessageBox::information(this, windowTitle(),
                                                   tr("Do you want to validate the changes made on the text ?"),
                                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        // If DoOK throws, the exception leaves CloseQuery before any result is set, and Run in
        // reject shows it while the window stays open.
        DoOK();
        m_CloseState = 0;
        setResult(QDialog::Accepted);
        return true;
    }
    if (answer == QMessageBox::No) {
        UnlockRuler();
        setResult(QDialog::Rejected);
        return true;
    }
    // Cancel: the window stays, and so does a Text action's ruler lock.
    return false;
}

// Escape and the window's close both come here. The window is hidden only when CloseQuery agrees,
// and done then uses the result CloseQuery set.
void TfrmTextEditor::reject()
{
    Run([this] {
        if (CloseQuery()) {
            const int code = result();
            QDialog::done(code);
        }
    });
}

// The event is always ignored, so every close goes through reject's question. For a hidden window
// nothing happens.
void TfrmTextEditor::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (!isVisible())
        return;
    reject();
}

void TfrmTextEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Rejected is the default, so a close without a choice reports Rejected.
    setResult(QDialog::Rejected);
    m_Ruler->UpdateFromEditor();
    m_Editor->setFocus();
    StartLiveSpelling();
}

// ---------------------------------------------------------------------------------------------
// Following the caret

void TfrmTextEditor::CurTextStyleChanged()
{
    // m_FontNameReady stays false while the controls follow the caret. The scope guard sets it
    // back even if a step throws. A font missing from the box leaves it blank (-1).
    const TRTTextStyle& style = m_Editor->CurrentTextStyle();
    m_FontNameReady = false;
    auto ready = MakeScopeGuard([this] { m_FontNameReady = true; });
    {
        QSignalBlocker blocker(m_FontBox);
        m_FontBox->setCurrentIndex(m_FontBox->findText(style.FontName));
    }
    m_TextColor = style.Color;
    m_TextBackColor = style.BackColor;
    m_TextColorButton->SetColor(m_TextColor);
    m_TextBackColorButton->SetColor(m_TextBackColor);
    m_FontSizeValue = style.Size;
    ShowSize(style.Size);
    Action("ActionBold")->setChecked(style.Bold);
    Action("ActionItalic")->setChecked(style.Italic);
    Action("ActionUnderline")->setChecked(style.Underline);
    Action("ActionStrikethrough")->setChecked(style.StrikeOut);
    Action("ActionOverline")->setChecked(style.Overline);
    Action("ActionAllCaps")->setChecked(style.AllCaps);
}

void TfrmTextEditor::CurParaStyleChanged()
{
    // At most one alignment action is checked. The ruler is repainted for the new paragraph.
    const TRTParaStyle& style = m_Editor->CurrentParaStyle();
    m_ParaBackColor = style.BackColor;
    m_ParaBackColorButton->SetColor(m_ParaBackColor);
    Action("ActionAlignLeft")->setChecked(style.Alignment == TRTAlignment::Left);
    Action("ActionAlignCenter")->setChecked(style.Alignment == TRTAlignment::Center);
    Action("ActionAlignRight")->setChecked(style.Alignment == TRTAlignment::Right);
    Action("ActionAlignJustify")->setChecked(style.Alignment == TRTAlignment::Justify);
    m_Ruler->update();
}

// Cut and Copy need a selection. Paste, Undo and Redo follow the editor and its document.
void TfrmTextEditor::UpdateActions()
{
    const bool selected = m_Editor->textCursor().hasSelection();
    Action("ActionCut")->setEnabled(selected);
    Action("ActionCopy")->setEnabled(selected);
    Action("ActionPaste")->setEnabled(m_Editor->canPaste());
    Action("ActionUndo")->setEnabled(m_Editor->document()->isUndoAvailable());
    Action("ActionRedo")->setEnabled(m_Editor->document()->isRedoAvailable());
}

// ---------------------------------------------------------------------------------------------
// Settings

void TfrmTextEditor::LoadSettings(const TIniFile& file)
{
    // restoreState fails when the stored state carries a different ToolBarsVersion, so an old
    // arrangement is ignored and the built layout stays. After a restore, the layout is activated
    // so the size reflects the restored bars.
    const QByteArray state = QByteArray::fromBase64(file.ReadString(SectionToolBars, KeyState, {}).toLatin1());
    if (!state.isEmpty() && m_Main->restoreState(state, ToolBarsVersion)) {
        // Wide enough for the bars as they were arranged.
        m_Main->layout()->activate();
        layout()->invalidate();
        resize(OpeningSize(*this, size()));
    }
}

void TfrmTextEditor::SaveSettings(TIniFile& file) const
{
    // The state is saved under ToolBarsVersion as Base64 Latin-1 text, the form LoadSettings
    // decodes.
    file.WriteString(SectionToolBars, KeyState, QString::fromLatin1(m_Main->saveState(ToolBarsVersion).toBase64()));
}

// The "Browser(s) List" dialog: the preview browsers, and which of them F12 and Ctrl+F12 open.

#include "f_BrowserList.h"

#include "VEScopeGuard.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace
{
// Used by Quoted to put browser names in double quotes in the messages.
const QChar Quote = QLatin1Char('"');

QString Quoted(const QString& text)
{
    return Quote + text + Quote;
}

// No exception may cross the event loop: a failing handler shows its message and the dialog goes on.
template <typename F>
auto Guarded(QWidget* owner, F handler)
{
    // The returned lambda takes no arguments, so it connects to clicked(bool) and toggled(bool)
    // with their arguments dropped; only exceptions derived from std::exception are caught.
    return [owner, handler] {
        try {
            handler();
        } catch (const std::exception& error) {
            QMessageBox::critical(owner, QStringLiteral("Error"), QString::fromUtf8(error.what()));
        }
    };
}
} // namespace

// FormCreate at the end copies mainBrowsers, so from construction on the dialog works on
// m_Browsers and does not see later changes to the caller's container.
TForm_BrowserList::TForm_BrowserList(TBrowserContainer& mainBrowsers, QWidget* parent,
                                     TBrowserFileChooser chooseFile)
    : QDialog(parent)
    , m_MainBrowsers(mainBrowsers)
    , m_ChooseFile(std::move(chooseFile))
    , m_LstBxBrowserList(new QListWidget(this))
    , m_BtnAddedOne(new QPushButton(tr("Add Browser"), this))
    , m_BtnRemoveSelected(new QPushButton(tr("Remove selected Browser"), this))
    , m_BtnEditBrowser(new QPushButton(tr("Edit Selected Browser"), this))
    , m_BtnOK(new QPushButton(tr("OK"), this))
    , m_BtnCancel(new QPushButton(tr("Cancel"), this))
    , m_LblSelectedBrowser(new QLabel(tr("Selected Browser :"), this))
    , m_ChkbxPrimBrowser(new QCheckBox(tr("Primary Server"), this))
    , m_ChkbxSecondBrowser(new QCheckBox(tr("Secondary Server"), this))
    , m_StlblMessage(new QLabel(tr("No Browser Selected"), this))
{
    setObjectName(QStringLiteral("Form_BrowserList"));
    setWindowTitle(tr("Browser(s) List"));
    // The dialog stays on top and is modal.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    m_LstBxBrowserList->setObjectName(QStringLiteral("lstBxBrowserList"));
    m_BtnAddedOne->setObjectName(QStringLiteral("btnAddedOne"));
    m_BtnRemoveSelected->setObjectName(QStringLiteral("btnRemoveSelected"));
    m_BtnEditBrowser->setObjectName(QStringLiteral("btnEditBrowser"));
    m_BtnOK->setObjectName(QStringLiteral("btnOK"));
    m_BtnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_LblSelectedBrowser->setObjectName(QStringLiteral("lblSelectedBrowser"));
    m_ChkbxPrimBrowser->setObjectName(QStringLiteral("chkbxPrimBrowser"));
    m_ChkbxSecondBrowser->setObjectName(QStringLiteral("chkbxSecondBrowser"));
    m_StlblMessage->setObjectName(QStringLiteral("stlblMessage"));

    m_LstBxBrowserList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Browser names come from the user and the settings file: never markup.
    m_StlblMessage->setTextFormat(Qt::PlainText);
    m_StlblMessage->setWordWrap(true);
    m_StlblMessage->setFrameShape(QFrame::StyledPanel);
    m_BtnOK->setDefault(true);

    // Every handler runs through Guarded; Cancel goes straight to reject, so m_Browsers is dropped
    // and the caller's container is left untouched.
    connect(m_BtnAddedOne, &QPushButton::clicked, this, Guarded(this, [this] { btnAddedOneClick(); }));
    connect(m_BtnRemoveSelected, &QPushButton::clicked, this,
            Guarded(this, [this] { btnRemoveSelectedClick(); }));
    connect(m_BtnEditBrowser, &QPushButton::clicked, this,
            Guarded(this, [this] { btnEditBrowserClick(); }));
    connect(m_BtnOK, &QPushButton::clicked, this, Guarded(this, [this] { btnOKClick(); }));
    connect(m_BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_LstBxBrowserList, &QListWidget::itemSelectionChanged, this,
            Guarded(this, [this] { lstBxBrowserListClick(); }));
    // Toggled rather than clicked: unchecking one box from the other's handler must run its own.
    connect(m_ChkbxPrimBrowser, &QCheckBox::toggled, this,
            Guarded(this, [this] { chkbxPrimBrowserClick(); }));
    connect(m_ChkbxSecondBrowser, &QCheckBox::toggled, this,
            Guarded(this, [this] { chkbxSecondBrowserClick(); }));

    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(m_BtnAddedOne);
    listButtons->addWidget(m_BtnRemoveSelected);
    listButtons->addWidget(m_BtnEditBrowser);
    listButtons->addStretch(1);

    auto* roles = new QHBoxLayout;
    roles->addWidget(m_LblSelectedBrowser);
    roles->addWidget(m_ChkbxPrimBrowser);
    roles->addWidget(m_ChkbxSecondBrowser);
    roles->addStretch(1);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Browsers List"), this), 0, 0);
    grid->addWidget(m_LstBxBrowserList, 1, 0);
    grid->addLayout(listButtons, 1, 1);
    grid->addLayout(roles, 2, 0, 1, 2);
    grid->addWidget(m_StlblMessage, 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_BtnOK);
    buttons->addWidget(m_BtnCancel);

    // The list, its buttons, the role line and the message take the growing part of the window,
    // with OK and Cancel below.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    resize(460, 320);

    FormCreate();
}

TForm_BrowserList::~TForm_BrowserList() = default;

void TForm_BrowserList::FormCreate()
{
    // Copies the caller's entries and roles into the dialog's own container; every later edit
    // changes only this copy until OK.
    m_Browsers.Assign(m_MainBrowsers);
}

void TForm_BrowserList::showEvent(QShowEvent* event)
{
    // Runs on every show, before the base class, so the list is rebuilt from m_Browsers each time
    // the dialog appears.
    FormShow();
    QDialog::showEvent(event);
}

void TForm_BrowserList::FormShow()
{
    // The refill leaves no line selected, so the message and role boxes show the no-selection
    // state.
    FillList();
    ShowSelectedInfo();
    UpdateRoleBoxes();
}

void TForm_BrowserList::lstBxBrowserListClick()
{
    ShowSelectedInfo();
    UpdateRoleBoxes();
}

int TForm_BrowserList::SelectedRow() const
{
    // -1 when no line is selected.
    const QList<QListWidgetItem*> selected = m_LstBxBrowserList->selectedItems();
    return selected.isEmpty() ? -1 : m_LstBxBrowserList->row(selected.constFirst());
}

void TForm_BrowserList::SelectRow(int row)
{
    // With signals blocked, a selection made by code does not run lstBxBrowserListClick; callers
    // update the message and boxes themselves.
    const QSignalBlocker quiet(m_LstBxBrowserList);
    m_LstBxBrowserList->setCurrentRow(row);
}

TBrowser* TForm_BrowserList::SelectedBrowser() const
{
    const int row = SelectedRow();
    if (row < 0)
        return nullptr;
    // FillList stored each entry's pointer as a quintptr in UserRole; it stays valid only while
    // the entry is still in m_Browsers, which the assertion checks.
    auto* browser = reinterpret_cast<TBrowser*>(
        m_LstBxBrowserList->item(row)->data(Qt::UserRole).value<quintptr>());
    VE_ASSERT(m_Browsers.List().IndexOf(browser) >= 0, "A browser line refers to no browser of the list");
    return browser;
}

TBrowser* TForm_BrowserList::FindBrowserByName(const QString& name) const
{
    const TBrowserList& list = m_Browsers.List();
    // Searching from the end makes the last of several entries with the same name win.
    for (int i = list.Count() - 1; i >= 0; --i)
        if (list.GetItem(i)->Name() == name)
            return list.GetItem(i);
    return nullptr;
}

TBrowser* TForm_BrowserList::AddBrowserFromFile(const QString& fileName)
{
    // The name is the file-name part of the path: "C:/Tools/view.exe" gives "view.exe", and the
    // full path is kept as well.
    return m_Browsers.Add(std::make_unique<TBrowser>(QFileInfo(fileName).fileName(), fileName));
}

void TForm_BrowserList::UpdateAddButton()
{
    // The settings keep no more entries than this: one more would be saved and lost at the next start.
    const bool full = m_Browsers.List().Count() >= CoreBrowsers::MaxBrowserCount;
    // Full at MaxBrowserCount or more entries, with the reason shown as the tooltip.
    m_BtnAddedOne->setEnabled(!full);
    m_BtnAddedOne->setToolTip(full ? FullListMessage() : QString());
}

QString TForm_BrowserList::FullListMessage() const
{
    return tr("The list holds %1 browsers, the most that is kept. Remove a browser to add another.")
        .arg(CoreBrowsers::MaxBrowserCount);
}

void TForm_BrowserList::FillList()
{
    // Filling is no user selection: the list's handler must not run in between.
    const QSignalBlocker quiet(m_LstBxBrowserList);
    // clear() deletes the old lines; each new line shows the name, a space and the shortcut text.
    m_LstBxBrowserList->clear();
    const TBrowserList& list = m_Browsers.List();
    for (int i = 0; i < list.Count(); ++i) {
        TBrowser* browser = list.GetItem(i);
        auto* line = new QListWidgetItem(
            browser->Name() + QLatin1Char(' ') + CoreBrowsers::ShortCutToText(browser->ShortCut()));
        line->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(browser)));
        m_LstBxBrowserList->addItem(line);
    }
    UpdateAddButton();
}

void TForm_BrowserList::ShowSelectedInfo()
{
    // The primary holder is checked before the secondary one.
    const TBrowser* selected = SelectedBrowser();
    if (!selected)
        m_StlblMessage->setText(tr("No Browser Selected"));
    else if (selected == m_Browsers.F12Browser())
        m_StlblMessage->setText(Quoted(selected->Name()) + tr(" is your Pimary Browser, Shortcut: ")
                                + Quoted(tr("F12")));
    else if (selected == m_Browsers.CtrlF12Browser())
        m_StlblMessage->setText(Quoted(selected->Name())
                                + tr(" is your Secondary Browser, Shortcut: ")
                                + Quoted(tr("Ctrl+F12")));
    else
        m_StlblMessage->setText(Quoted(selected->Name())
                                + tr(" is the browser currently selected."));
}

void TForm_BrowserList::UpdateRoleBoxes()
{
    const TBrowser* selected = SelectedBrowser();
    const bool any = selected != nullptr;
    m_LblSelectedBrowser->setEnabled(any);
    m_ChkbxPrimBrowser->setEnabled(any);
    m_ChkbxSecondBrowser->setEnabled(any);

    // While false, the toggled signals fired by setChecked reach RoleBoxClicked and return at
    // once; the scope guard sets it back to true on every exit.
    m_BoxesReady = false;
    const auto ready = MakeScopeGuard([this] { m_BoxesReady = true; });
    m_ChkbxPrimBrowser->setChecked(any && selected == m_Browsers.F12Browser());
    m_ChkbxSecondBrowser->setChecked(any && selected == m_Browsers.CtrlF12Browser());
}

void TForm_BrowserList::ShowNoSelection()
{
    QMessageBox::information(this, tr("Information"),
                             tr("You must first select a browser in the list"));
}

void TForm_BrowserList::btnAddedOneClick()
{
    // This is a public slot, so the limit is checked here too and not only through the disabled
    // button.
    if (m_Browsers.List().Count() >= CoreBrowsers::MaxBrowserCount) {
        QMessageBox::information(this, tr("Information"), FullListMessage());
        return;
    }
    // The caller's chooser is used if one was given. An empty path means the choice was cancelled,
    // and Accept can still refuse the file.
    const QString path = m_ChooseFile ? m_ChooseFile(this)
                                      : BrowserExecutable::Choose(this, tr("Browser Exe"));
    if (path.isEmpty() || !BrowserExecutable::Accept(this, path))
        return;
    // The new entry's pointer is not needed: FillList builds its line from the container.
    AddBrowserFromFile(path);
    FillList();
    ShowSelectedInfo();
    // The refill cleared the selection; the role boxes must not stay on the last entry.
    UpdateRoleBoxes();
}

void TForm_BrowserList::btnRemoveSelectedClick()
{
    TBrowser* selected = SelectedBrowser();
    if (!selected) {
        ShowNoSelection();
        return;
    }
    // The row is read while the selection still exists, so the matching line can be deleted below.
    const int row = SelectedRow();
    const QString question = tr("Are you sure to remove the browser ") + Quoted(selected->Name())
                             + QStringLiteral(" ?");
    if (QMessageBox::question(this, tr("Confirm"), question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;

    // The entry leaves the container first; its line is then taken out with signals blocked, so no
    // handler runs while a line still points to the removed browser.
    m_Browsers.Remove(selected);
    {
        const QSignalBlocker quiet(m_LstBxBrowserList);
        delete m_LstBxBrowserList->takeItem(row);
        m_LstBxBrowserList->setCurrentRow(-1);
    }
    UpdateAddButton();
    // The status line and the role boxes must not go on showing the removed entry.
    ShowSelectedInfo();
    UpdateRoleBoxes();
}

void TForm_BrowserList::btnEditBrowserClick()
{
    TBrowser* selected = SelectedBrowser();
    if (!selected) {
        ShowNoSelection();
        return;
    }
    {
        // The editor gets a name lookup over this dialog's copy, the same chooser and its own copy
        // of the entry, so Cancel leaves the selected entry unchanged.
        TForm_EditBrowser dialog([this](const QString& name) { return FindBrowserByName(name); },
                                 this, m_ChooseFile);
        dialog.Browser().Assign(*selected);
        // The role held before editing, taken from the container's current holders.
        TBrowserRole oldRole = TBrowserRole::Neither;
        if (selected == m_Browsers.F12Browser())
            oldRole = TBrowserRole::Primary;
        else if (selected == m_Browsers.CtrlF12Browser())
            oldRole = TBrowserRole::Secondary;
        dialog.SetRole(oldRole);

        // A role chosen in the editor is given to the entry. When Neither is chosen, only the role
        // held before is cleared: Primary to Neither calls SetF12Browser(nullptr), and Neither to
        // Neither changes nothing.
        if (dialog.exec() == QDialog::Accepted) {
            selected->Assign(dialog.Browser());
            const TBrowserRole newRole = dialog.Role();
            if (newRole == TBrowserRole::Primary)
                m_Browsers.SetF12Browser(selected);
            else if (newRole == TBrowserRole::Secondary)
                m_Browsers.SetCtrlF12Browser(selected);
            else if (oldRole == TBrowserRole::Primary)
                m_Browsers.SetF12Browser(nullptr);
            else if (oldRole == TBrowserRole::Secondary)
                m_Browsers.SetCtrlF12Browser(nullptr);
        }
    }
    // The editor is already destroyed here; the refill shows any new name or shortcut and clears
    // the selection, which the message and boxes then reflect.
    FillList();
    ShowSelectedInfo();
    UpdateRoleBoxes();
}

void TForm_BrowserList::chkbxPrimBrowserClick()
{
    // The primary box stands for the F12 holder and the secondary box for the Ctrl+F12 holder.
    RoleBoxClicked(m_ChkbxPrimBrowser, m_ChkbxSecondBrowser, &TBrowserContainer::SetF12Browser);
}

void TForm_BrowserList::chkbxSecondBrowserClick()
{
    RoleBoxClicked(m_ChkbxSecondBrowser, m_ChkbxPrimBrowser, &TBrowserContainer::SetCtrlF12Browser);
}

void TForm_BrowserList::RoleBoxClicked(QCheckBox* box, QCheckBox* otherBox,
                                       void (TBrowserContainer::*setHolder)(TBrowser*))
{
    // Returns at once while UpdateRoleBoxes is setting the boxes from the selection.
    if (!m_BoxesReady)
        return;
    TBrowser* selected = SelectedBrowser();
    if (!selected)
        return;
    // The row is kept because the refill below clears the selection; SelectRow restores it with
    // signals blocked, so the boxes keep the state the user just set.
    const int row = SelectedRow();
    if (box->isChecked()) {
        // Unchecking the other box runs its handler, which gives its role away first.
        otherBox->setChecked(false);
        (m_Browsers.*setHolder)(selected);
    } else {
        (m_Browsers.*setHolder)(nullptr);
    }
    // The message is set before the refill, since afterwards no line is selected and it would show
    // "No Browser Selected".
    ShowSelectedInfo();
    FillList();
    SelectRow(row);
}

void TForm_BrowserList::btnOKClick()
{
    // Only here does the edited copy go back to the caller's container; saving it is left to the
    // caller.
    m_MainBrowsers.Assign(m_Browsers);
    accept();
}

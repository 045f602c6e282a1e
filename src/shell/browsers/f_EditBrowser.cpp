// The "Edit Browser..." dialog: the name, executable and role of one preview browser.

#include "f_EditBrowser.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

namespace
{
// No exception may cross the event loop: a failing handler shows its message and the dialog goes on.
template <typename F>
auto Guarded(QWidget* owner, F handler)
{
    // The returned lambda holds its own copies of the owner and the handler, so it can serve as a
    // slot. Only std::exception is caught; anything else still escapes.
    return [owner, handler] {
        try {
            handler();
        } catch (const std::exception& error) {
            QMessageBox::critical(owner, QStringLiteral("Error"), QString::fromUtf8(error.what()));
        }
    };
}
} // namespace

namespace BrowserExecutable {

namespace {

// Keeps the folders and the files that may be run. Qt's own permission filter cannot say this: asked
// for executable entries only, it hides every readable one, that is everything.
class TExecutableFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // A source model that is not a QFileSystemModel has no file information to test, so every row
    // is kept.
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        // The file information is read from column 0 of the row, which is the column
        // QFileSystemModel ties each entry to.
        const QFileInfo info = files->fileInfo(files->index(sourceRow, 0, sourceParent));
        return info.isDir() || (info.isFile() && info.isExecutable());
    }
};

} // namespace

// Call before exec(). The dialog parents the proxy it is given here, so the proxy lives and dies
// with that dialog.
void Prepare(QFileDialog& dialog, const QString& filterCaption)
{
    // Programs here carry no extension: the filter takes every name and the listing keeps only the
    // folders and the files that may be run. The listing is Qt's own, since a desktop's dialog would
    // not apply it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Only one file that already exists can be chosen, so selectedFiles() holds at most that one
    // path.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // For example, the caption "Browser Executable" becomes the filter "Browser Executable (*)",
    // which matches every name, with or without an extension.
    dialog.setNameFilter(filterCaption + QStringLiteral(" (*)"));
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    dialog.setProxyModel(new TExecutableFilter(&dialog));
}

QString Choose(QWidget* parent, const QString& filterCaption)
{
    QFileDialog dialog(parent);
    Prepare(dialog, filterCaption);
    // A cancel and an accept with nothing selected both give an empty text, which callers read as
    // "nothing chosen".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// The check runs again on whatever path arrives, because an injected chooser need not use the
// filtered dialog.
bool Accept(QWidget* parent, const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile() && info.isExecutable())
        return true;
    QMessageBox::warning(parent, QCoreApplication::translate("BrowserExecutable", "Warning"),
                         QCoreApplication::translate("BrowserExecutable",
                                                     "The file \"%1\" is not an executable program.")
                             .arg(QDir::toNativeSeparators(path)));
    return false;
}

} // namespace BrowserExecutable

TForm_EditBrowser::TForm_EditBrowser(TBrowserLookup findBrowserByName, QWidget* parent,
                                     TBrowserFileChooser chooseFile)
    : QDialog(parent)
    , m_FindBrowserByName(std::move(findBrowserByName))
    , m_ChooseFile(std::move(chooseFile))
    , m_Browser(std::make_unique<TBrowser>())
    , m_EdtBrowserName(new QLineEdit(this))
    , m_StLblFileName(new QLabel(this))
    , m_BtOpenFile(new QPushButton(tr("Open"), this))
    , m_ChkbxPrimBrowser(new QCheckBox(tr("Primary Browser"), this))
    , m_ChkbxSecondBrowser(new QCheckBox(tr("Secondary Browser"), this))
    , m_BtnOK(new QPushButton(tr("OK"), this))
    , m_BtnCancel(new QPushButton(tr("Cancel"), this))
{
    // The OK check needs the lookup, so it is required; the chooser is optional and gets a default
    // below.
    VE_ASSERT(bool(m_FindBrowserByName), "The browser entry dialog needs the list's name lookup");
    if (!m_ChooseFile)
        m_ChooseFile = [](QWidget* owner) {
            return BrowserExecutable::Choose(owner, tr("Browser Executable"));
        };

    setObjectName(QStringLiteral("Form_EditBrowser"));
    setWindowTitle(tr("Edit Browser..."));
    setModal(true);

    m_EdtBrowserName->setObjectName(QStringLiteral("edtBrowserName"));
    m_StLblFileName->setObjectName(QStringLiteral("stLblFileName"));
    m_BtOpenFile->setObjectName(QStringLiteral("btOpenFile"));
    m_ChkbxPrimBrowser->setObjectName(QStringLiteral("chkbxPrimBrowser"));
    m_ChkbxSecondBrowser->setObjectName(QStringLiteral("chkbxSecondBrowser"));
    m_BtnOK->setObjectName(QStringLiteral("btnOK"));
    m_BtnCancel->setObjectName(QStringLiteral("btnCancel"));

    // Paths are shown as they are, never read as markup, and may be selected for copying.
    m_StLblFileName->setTextFormat(Qt::PlainText);
    m_StLblFileName->setFrameShape(QFrame::StyledPanel);
    m_StLblFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_StLblFileName->setMinimumWidth(260);
    m_BtnOK->setDefault(true);

    // Both handlers can raise, and Guarded turns each failure into a message box. Cancel only
    // rejects, so it needs no guard.
    connect(m_BtOpenFile, &QPushButton::clicked, this, Guarded(this, [this] { btOpenFileClick(); }));
    connect(m_BtnOK, &QPushButton::clicked, this, Guarded(this, [this] { btnOKClick(); }));
    connect(m_BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // toggled also fires on setChecked from code, so the two boxes stay exclusive even while
    // FormShow sets them.
    connect(m_ChkbxPrimBrowser, &QCheckBox::toggled, this, &TForm_EditBrowser::chkbxPrimBrowserClick);
    connect(m_ChkbxSecondBrowser, &QCheckBox::toggled, this,
            &TForm_EditBrowser::chkbxSecondBrowserClick);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(tr("Name:"), this), 0, 0);
    fields->addWidget(m_EdtBrowserName, 0, 1, 1, 2);
    fields->addWidget(new QLabel(tr("File:"), this), 1, 0);
    fields->addWidget(m_StLblFileName, 1, 1);
    fields->addWidget(m_BtOpenFile, 1, 2);
    fields->setColumnStretch(1, 1);

    auto* roles = new QVBoxLayout;
    roles->addWidget(new QLabel(tr("Set this Browser as your:"), this));
    roles->addWidget(m_ChkbxPrimBrowser);
    roles->addWidget(m_ChkbxSecondBrowser);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_BtnOK);
    buttons->addWidget(m_BtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(roles);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

TForm_EditBrowser::~TForm_EditBrowser() = default;

void TForm_EditBrowser::showEvent(QShowEvent* event)
{
    // The fields are refilled every time the dialog is shown, so the caller must set Browser() and
    // Role before showing it. Values typed before an earlier cancel are lost.
    FormShow();
    QDialog::showEvent(event);
}

void TForm_EditBrowser::FormShow()
{
    // The name is taken at show time. Keeping this name on OK is then not counted as a clash with
    // the entry itself.
    m_OpenedName = m_Browser->Name();
    m_StLblFileName->setText(m_Browser->FileName());
    m_EdtBrowserName->setText(m_Browser->Name());
    m_ChkbxPrimBrowser->setChecked(m_Role == TBrowserRole::Primary);
    m_ChkbxSecondBrowser->setChecked(m_Role == TBrowserRole::Secondary);
    m_EdtBrowserName->setFocus();
}

void TForm_EditBrowser::chkbxPrimBrowserClick()
{
    // Checking one box clears the other, but unchecking leaves both clear, which OK records as
    // Neither.
    if (m_ChkbxPrimBrowser->isChecked())
        m_ChkbxSecondBrowser->setChecked(false);
}

void TForm_EditBrowser::chkbxSecondBrowserClick()
{
    if (m_ChkbxSecondBrowser->isChecked())
        m_ChkbxPrimBrowser->setChecked(false);
}

void TForm_EditBrowser::btOpenFileClick()
{
    const QString path = m_ChooseFile(this);
    // An empty path means the chooser was cancelled. A path that Accept rejects also leaves the
    // label and its earlier file unchanged.
    if (path.isEmpty() || !BrowserExecutable::Accept(this, path))
        return;
    m_StLblFileName->setText(path);
}

void TForm_EditBrowser::btnOKClick()
{
    // The name is stored exactly as typed. Trimming is used only to test for a blank name, so "  "
    // is rejected while " Preview" keeps its leading space.
    const QString name = m_EdtBrowserName->text();
    // A blank name would make an entry nobody can see in the preview menu.
    if (name.trimmed().isEmpty()) {
        RejectName(QStringLiteral("Choose a name for this browser."));
        return;
    }
    const TBrowser* sameName = m_FindBrowserByName(name);
    // The lookup may find an entry with the same name; that is only an error when the name differs
    // from the one shown at opening. For example, opening "A" and pressing OK with "A" passes,
    // while renaming it to an existing "B" is refused.
    if (sameName && name != m_OpenedName) {
        RejectName(QStringLiteral("Choose another name for this browser, there is already one called ")
                   + sameName->Name() + QStringLiteral("."));
        return;
    }

    // Assigning a new object deletes the old working copy, so any reference from Browser() taken
    // before OK no longer points to a live object.
    m_Browser = std::make_unique<TBrowser>(name, m_StLblFileName->text());
    // The checkboxes can never both be checked here; if they were, Primary is tested first and
    // would win.
    if (m_ChkbxPrimBrowser->isChecked())
        m_Role = TBrowserRole::Primary;
    else if (m_ChkbxSecondBrowser->isChecked())
        m_Role = TBrowserRole::Secondary;
    else
        m_Role = TBrowserRole::Neither;
    // The dialog is accepted only after both name checks pass; each rejection returns earlier and
    // keeps it open.
    accept();
}

void TForm_EditBrowser::RejectName(const QString& message)
{
    // The dialog stays open and focus returns to the name field so the user can correct it.
    QMessageBox::critical(this, QStringLiteral("Error"), message, QMessageBox::Ok);
    m_EdtBrowserName->setFocus();
}

// The "Library item properties" dialog: an item's name and its local file or web address.

#include "f_LibItemProps.h"

#include "CoreDispatcher.h"
#include "CoreLibrary.h"
#include "CoreServices.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The URL endings taken as the item's extension; any other ending gives none.
const QStringList KnownURLEndings = {QStringLiteral(".gif"), QStringLiteral(".jpg"), QStringLiteral("jpeg"),
                                     QStringLiteral(".png"), QStringLiteral(".swf")};

// Takes the last dot of the file name only, so a dot in a folder does not count: "/a.b/beach.png"
// gives ".png", "/a.b/notes" gives "", and "pack.tar.gz" gives ".gz".
QString SuffixWithDot(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

} // namespace

// Checks each UTF-16 unit against ASCII ranges, so accented letters fail. An empty name passes
// here, since all_of holds on an empty range; OKClick refuses empty names on its own, before this
// check.
bool IsLibraryItemNameText(const QString& name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u' '
            || u == u'_';
    });
}

// The widgets are parented to the dialog, so they are deleted with it. m_Dialogs keeps the chooser
// functions with WithDefaults applied.
TForm_LibItemProps::TForm_LibItemProps(QWidget* parent, TLibraryDialogs dialogs)
    : QDialog(parent)
    , m_Dialogs(dialogs.WithDefaults())
    , m_EdtName(new QLineEdit(this))
    , m_EdtURL(new QLineEdit(this))
    , m_LblURL(new QLabel(tr("URL :"), this))
    , m_RadioLocal(new QRadioButton(tr("Item is loaded from local file"), this))
    , m_RadioDistant(new QRadioButton(tr("Item is loaded from distant URL"), this))
    , m_ButtonLoad(new QPushButton(tr("Load item from file..."), this))
    , m_ButtonExport(new QPushButton(tr("Export to file..."), this))
    , m_ButtonOK(new QPushButton(tr("&OK"), this))
    , m_ButtonCancel(new QPushButton(tr("&Cancel"), this))
{
    setObjectName(QStringLiteral("Form_LibItemProps"));
    setWindowTitle(tr("Library item properties"));
    m_EdtName->setObjectName(QStringLiteral("edtName"));
    // Names become exported file names; the library takes at most this many.
    m_EdtName->setMaxLength(LibMaxNameBytes);
    m_EdtURL->setObjectName(QStringLiteral("edtURL"));
    m_RadioLocal->setObjectName(QStringLiteral("RadioLocal"));
    m_RadioDistant->setObjectName(QStringLiteral("RadioDistant"));
    // Local starts checked, in step with the EnableControls(true) at the end; SetItem sets both
    // again from the item.
    m_RadioLocal->setChecked(true);
    m_ButtonLoad->setObjectName(QStringLiteral("ButtonLoad"));
    m_ButtonExport->setObjectName(QStringLiteral("ButtonExport"));
    m_ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    m_ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    m_ButtonOK->setDefault(true);
    m_LblURL->setBuddy(m_EdtURL);

    auto* fields = new QFormLayout;
    fields->addRow(tr("Name :"), m_EdtName);
    auto* local = new QHBoxLayout;
    local->addWidget(m_RadioLocal, 1);
    local->addWidget(m_ButtonLoad);
    auto* url = new QHBoxLayout;
    url->addSpacing(20);
    url->addWidget(m_LblURL);
    url->addWidget(m_EdtURL, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_ButtonExport);
    buttons->addStretch(1);
    buttons->addWidget(m_ButtonOK);
    buttons->addWidget(m_ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addLayout(local);
    layout->addWidget(m_RadioDistant);
    layout->addLayout(url);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // SetFixedSize holds the dialog to its layout's size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(420);

    // Both radios pass Local's state after the click, so either click gives the state now shown.
    // clicked comes only from the user; SetItem's setChecked calls do not emit it, so SetItem
    // calls EnableControls itself.
    connect(m_RadioLocal, &QRadioButton::clicked, this, [this] { EnableControls(m_RadioLocal->isChecked()); });
    connect(m_RadioDistant, &QRadioButton::clicked, this, [this] { EnableControls(m_RadioLocal->isChecked()); });
    connect(m_ButtonLoad, &QPushButton::clicked, this, [this] { LoadFromFileClick(); });
    connect(m_ButtonExport, &QPushButton::clicked, this, [this] { ExportClick(); });
    connect(m_ButtonOK, &QPushButton::clicked, this, [this] { OKClick(); });
    // Cancel only rejects: OKClick changes the item only after every check, so nothing needs
    // undoing here.
    connect(m_ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    EnableControls(true);
}

TForm_LibItemProps::~TForm_LibItemProps() = default;

// With nullptr the fields keep what they had, and OKClick then does nothing.
void TForm_LibItemProps::SetItem(TLibItem* item)
{
    m_Item = item;
    if (!item)
        return;
    // Export is hidden for an item whose file name is still empty, such as a new one.
    m_ButtonExport->setVisible(!item->GetFileName().isEmpty());
    // The working file starts as the item's own file; OKClick compares the two to tell whether a
    // file was chosen here.
    m_WorkingFile = item->FileName();
    m_EdtName->setText(item->NamePartial());
    m_EdtURL->setText(item->URL());
    m_RadioLocal->setChecked(!item->LoadFromURL());
    m_RadioDistant->setChecked(item->LoadFromURL());
    EnableControls(!item->LoadFromURL());
}

void TForm_LibItemProps::EnableControls(bool local)
{
    m_ButtonLoad->setEnabled(local);
    // Export follows the working file, not Local, so a distant item that still has a file can
    // export it.
    m_ButtonExport->setEnabled(!m_WorkingFile.isEmpty());
    m_EdtURL->setEnabled(!local);
    m_LblURL->setEnabled(!local);
}

void TForm_LibItemProps::LoadFromFileClick()
{
    // A TLibFlash item gets the Flash filter; any other item gets the picture filter.
    const bool flash = dynamic_cast<const TLibFlash*>(m_Item) != nullptr;
    const QString path = m_Dialogs.OpenItemFile(this, flash ? LibraryFlashFilter() : LibraryPictureFilter());
    if (path.isEmpty())
        return;
    m_WorkingFile = path;
    // The name is filled only while empty. completeBaseName drops only the last suffix:
    // "beach.png" gives "beach".
    if (m_EdtName->text().isEmpty())
        m_EdtName->setText(QFileInfo(path).completeBaseName().left(LibMaxNameBytes));
    // Called again so that Export turns on now that a working file is set.
    EnableControls(m_RadioLocal->isChecked());
}

void TForm_LibItemProps::ExportClick()
{
    // isFile is also false for a folder, not only for a missing path.
    if (!QFileInfo(m_WorkingFile).isFile()) {
        Fail(tr("The file associated with this item doesn't exist on the system anymore. File export canceled."));
        return;
    }
    // Named as the file it copies, whatever the item's extension became since.
    const QString extention = SuffixWithDot(m_WorkingFile);
    // The default suffix goes without its dot (".png" gives "png"). The proposed name is the typed
    // name plus the dotted suffix: "beach" + ".png".
    const QString target = m_Dialogs.SaveItemFile(this, extention.mid(1), m_EdtName->text() + extention,
                                                  LibraryExportFilter(extention));
    if (target.isEmpty())
        return;
    QString error;
    if (!CopyFileReplacing(m_WorkingFile, target, error))
        Fail(tr("The file could not be exported: ") + error);
}

void TForm_LibItemProps::OKClick()
{
    if (!m_Item)
        return;
    // Every check first: a refusal leaves the item exactly as it was.
    const QString name = m_EdtName->text().trimmed();
    // The trimmed name is written back, so the user sees the text that was checked.
    m_EdtName->setText(name);
    if (name.isEmpty()) {
        Warn(tr("Item name can't be empty. Please enter a correct name."));
        return;
    }
    if (!IsLibraryItemNameText(name)) {
        Warn(tr("Item name contains illegal characters. Please enter a correct name."));
        return;
    }
    const bool distant = m_RadioDistant->isChecked();
    const QString url = m_EdtURL->text();
    QString extention;
    if (distant) {
        if (url.trimmed().isEmpty()) {
            Fail(tr("The URL you entered is empty. Please enter a valid URL."));
            return;
        }
        const QString ending = url.size() > 4 ? url.right(4) : QString();
        if (KnownURLEndings.contains(ending)) {
            extention = ending;
        } else {
            const auto answer = QMessageBox::warning(
                this, tr("Warning"),
                tr("The file extention of the URL provided doesn't seem to be a valid extention. Are you sure you "
                   "want to continue ?"),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            // No is the default, so anything but Yes leaves the dialog open and the item
            // unchanged.
            if (answer != QMessageBox::Yes)
                return;
            // An unknown ending would become part of a file name: the item gets no extension.
            extention.clear();
        }
    }
    // True only for a local item whose working file differs from its own file: a file was chosen
    // in this dialog.
    const bool loadFile = !distant && m_WorkingFile != m_Item->FileName();
    if (!distant && m_WorkingFile.isEmpty()) {
        Warn(tr("This item has no file yet. Please load it from a file or give its URL."));
        return;
    }
    // A local item is named after its file: the chosen one, or its own copy when it comes back from
    // a web address (whose ending is no extension of a file).
    if (!distant)
        extention = SuffixWithDot(m_WorkingFile);
    // For example "beach" + ".png" gives "beach.png", the name the other items are compared with.
    const QString fileName = name + extention;
    if (!IsNameFree(fileName)) {
        Fail(tr("This name is already used by another item in the library. Please choose another name."));
        // On a clash the name field gets focus with its text selected, ready to be retyped.
        m_EdtName->setFocus();
        m_EdtName->selectAll();
        return;
    }
    // (A chosen file's extension is checked with the file.)
    if (!IsLibraryNamePartial(name) || (!loadFile && !IsLibraryExtention(extention, distant))) {
        Fail(tr("The name \"%1\" cannot be used in the library.").arg(fileName));
        return;
    }
    // The file last: it is refused or taken whole, and nothing after it can fail.
    if (loadFile) {
        // A throw from loading shows its message and returns, before any setter below has run.
        try {
            LoadLibraryFile(*m_Item, m_WorkingFile);
        } catch (const std::exception& error) {
            Fail(QString::fromUtf8(error.what()));
            return;
        }
    }
    // The setters come only after every check and the load, so a refusal above leaves the item
    // untouched.
    m_Item->SetLoadFromURL(distant);
    m_Item->SetNamePartial(name);
    m_Item->SetExtention(extention);
    if (distant)
        m_Item->SetURL(url);
    TVLLibrary* library = m_Item->Library();
    // The news is sent only for an item its library already finds by its ID.
    // TForm_Library::AddItem adds a new item after this dialog closes and sends the news itself.
    if (library && library->FindByID(m_Item->ID()) == m_Item && TCoreServices::Exists())
        Disp_LibListUpdated().Fire(this);
    accept();
}

bool TForm_LibItemProps::IsNameFree(const QString& fileName) const
{
    // An item with no library has no other names to clash with.
    const TVLLibrary* library = m_Item->Library();
    if (!library)
        return true;
    for (int i = 0; i < library->Count(); ++i) {
        const TLibItem* other = library->GetItem(i);
        // The item itself is skipped, so keeping its own name passes. The comparison ignores case:
        // "Beach.PNG" clashes with "beach.png".
        if (other != m_Item && other->GetFileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

void TForm_LibItemProps::Warn(const QString& text)
{
    // Warn is for input the user can correct; Fail shows a critical box for refusals and errors.
    QMessageBox::warning(this, tr("Warning"), text, QMessageBox::Ok);
}

void TForm_LibItemProps::Fail(const QString& text)
{
    QMessageBox::critical(this, tr("Error"), text, QMessageBox::Ok);
}

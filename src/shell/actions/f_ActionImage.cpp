// The "Choose image" dialog of the Image and BackImage actions: a library picture, or none.

#include "f_ActionImage.h"

#include "CoreActions_Kinds.h"
#include "CoreLibrary.h"
#include "CoreServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The first entry of the list; it carries no UserRole data, so OKClick reads an empty ID from it
// and the action is left with no picture.
const QString NoneText = QStringLiteral("--- None ---");

// The picture of an Image or BackImage action; empty for any other action.
QString PicIDOf(const TVLAction* action)
{
    // dynamic_cast yields null both for an action of another kind and for a null action, so either
    // case falls through both tests to the empty result.
    if (const auto* image = dynamic_cast<const TVLActionImage*>(action))
        return image->PicID();
    if (const auto* backImage = dynamic_cast<const TVLActionBackImage*>(action))
        return backImage->PicID();
    return {};
}

// The counterpart of PicIDOf: only an Image or BackImage action gets the ID; for any other action,
// or a null one, nothing is written.
void SetPicIDOf(TVLAction* action, const QString& id)
{
    if (auto* image = dynamic_cast<TVLActionImage*>(action))
        image->SetPicID(id);
    else if (auto* backImage = dynamic_cast<TVLActionBackImage*>(action))
        backImage->SetPicID(id);
}

} // namespace

// Each widget is created with the dialog as its parent, so Qt deletes it with the dialog.
Tform_ActionImage::Tform_ActionImage(QWidget* parent, TLibraryDialogs dialogs)
    : QDialog(parent)
    , m_Dialogs(dialogs.WithDefaults())
    , m_ListImages(new QListWidget(this))
    , m_ButtonAdd(new QPushButton(tr("Add from file..."), this))
    , m_ButtonOK(new QPushButton(tr("OK"), this))
    , m_ButtonCancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("form_ActionImage"));
    setWindowTitle(tr("Choose image"));
    m_ListImages->setObjectName(QStringLiteral("ListImages"));
    // With single selection there is at most one current row, and the row handler mirrors it into
    // m_SelectedID.
    m_ListImages->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ButtonAdd->setObjectName(QStringLiteral("ButtonAdd"));
    m_ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    m_ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    m_ButtonOK->setDefault(true);

    auto* label = new QLabel(tr("Choose image from library :"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_ButtonAdd);
    buttons->addStretch(1);
    buttons->addWidget(m_ButtonCancel);
    buttons->addWidget(m_ButtonOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_ListImages, 1);
    layout->addLayout(buttons);
    setFixedSize(320, 360);

    // While FillImageList runs, m_Filling makes the handler ignore the rows Qt selects during
    // clear() and setCurrentItem, so a refill cannot overwrite the ID it is trying to keep; row -1
    // (nothing current) is ignored as well.
    connect(m_ListImages, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_Filling && row >= 0)
            m_SelectedID = m_ListImages->item(row)->data(Qt::UserRole).toString();
    });
    connect(m_ButtonAdd, &QPushButton::clicked, this, [this] { AddFromFileClick(); });
    connect(m_ButtonOK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(m_ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Without core services there is no library to follow; otherwise LibListUpdated refills the
    // list on each library change, including the one fired by this dialog's own AddFromFileClick.
    if (TCoreServices::Exists())
        m_LibListToken = Disp_LibListUpdated().Register(this, &Tform_ActionImage::LibListUpdated);
}

Tform_ActionImage::~Tform_ActionImage() = default;

void Tform_ActionImage::SetAction(TVLAction* action)
{
    m_Action = action;
    // The ID is taken before the list is filled so that FillImageList can select its entry.
    m_SelectedID = PicIDOf(action);
    FillImageList();
}

void Tform_ActionImage::FillImageList()
{
    // Stays true until the end, so the currentRowChanged handler leaves m_SelectedID alone during
    // the whole refill.
    m_Filling = true;
    m_ListImages->clear();
    auto* none = new QListWidgetItem(NoneText, m_ListImages);
    std::vector<TLibItem*> pictures;
    // Without core services the list holds only "--- None ---".
    if (TCoreServices::Exists())
        GlobalLibrary().Filter(&TLibImage::StaticClassInfo(), pictures);
    // The library's own order stays as it is: it is the order of the saved file.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const TLibItem* a, const TLibItem* b) { return a->GetFileName() < b->GetFileName(); });
    // The selection starts on "--- None ---": if the selected ID is "p7" and no picture has it,
    // nothing replaces this entry, the ID is cleared below and SelectedID() then reports no
    // picture.
    QListWidgetItem* selected = none;
    for (const TLibItem* picture : pictures) {
        auto* entry = new QListWidgetItem(picture->GetFileName(), m_ListImages);
        entry->setData(Qt::UserRole, picture->ID());
        if (!m_SelectedID.isEmpty() && picture->ID() == m_SelectedID)
            selected = entry;
    }
    if (selected == none)
        m_SelectedID.clear();
    m_ListImages->setCurrentItem(selected);
    m_Filling = false;
}

void Tform_ActionImage::LibListUpdated(QObject* /*senderForm*/)
{
    FillImageList();
}

void Tform_ActionImage::AddFromFileClick()
{
    try {
        // An empty path means the file dialog was cancelled, and nothing is added.
        const QString path = m_Dialogs.OpenItemFile(this, LibraryPictureFilter());
        if (path.isEmpty())
            return;
        // If loading throws, the unique_ptr frees the picture before the catch shows the message,
        // and the library stays as it was.
        auto picture = std::make_unique<TLibImage>(&GlobalLibrary());
        LoadLibraryFile(*picture, path);
        // The ID is read before ownership moves into the library; the Fire below refills the list
        // through LibListUpdated, and that refill selects the new picture by this ID.
        m_SelectedID = picture->ID();
        GlobalLibrary().Add(std::move(picture));
        Disp_LibListUpdated().Fire(this);
    } catch (const std::exception& error) {
        QMessageBox::critical(this, tr("Error"), QString::fromUtf8(error.what()), QMessageBox::Ok);
    }
}

void Tform_ActionImage::OKClick()
{
    // When no row is current the action is left as it was, but the dialog still closes as
    // accepted.
    if (m_ListImages->currentItem())
        SetPicIDOf(m_Action, m_ListImages->currentItem()->data(Qt::UserRole).toString());
    accept();
}

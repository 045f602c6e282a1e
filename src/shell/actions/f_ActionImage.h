#pragma once

// The "Choose image" dialog of the Image and BackImage actions: a library picture, or none.

#include "CoreDispatcher.h"
#include "u_LibraryDialogs.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class TVLAction;

// The image chooser of the Image and BackImage actions ("Choose image"): "--- None ---" and the
// library's pictures, a button that adds a picture from a file; OK writes the chosen picture's ID
// into the action. Follows the library while it lives.
class Tform_ActionImage : public QDialog
{
    Q_OBJECT

public:
    explicit Tform_ActionImage(QWidget* parent = nullptr, TLibraryDialogs dialogs = {});
    ~Tform_ActionImage() override;

    // Takes the action's PicID as the selected ID (empty for an action of another kind) and fills
    // the list. The action must outlive the dialog's use of it.
    void SetAction(TVLAction* action);
    // The ID of the selected picture; empty for "--- None ---".
    const QString& SelectedID() const { return m_SelectedID; }

    QListWidget* ListImages() const { return m_ListImages; }
    QPushButton* AddFromFileButton() const { return m_ButtonAdd; }
    QPushButton* OKButton() const { return m_ButtonOK; }
    QPushButton* CancelButton() const { return m_ButtonCancel; }

    // "--- None ---", then the pictures in plain character order of their names; selects the entry
    // of the selected ID, or "--- None ---" (clearing an ID no picture has).
    void FillImageList();
    void LibListUpdated(QObject* senderForm);
    // Adds a picture chosen from a file to the library and selects it; it stays there even when the
    // dialog is then cancelled. A file that is no readable picture is refused with its message.
    void AddFromFileClick();
    // Writes the selected ID into the action and closes with OK.
    void OKClick();

private:
    TLibraryDialogs m_Dialogs;
    TVLAction* m_Action = nullptr;
    QString m_SelectedID;
    bool m_Filling = false;
    QListWidget* m_ListImages;
    QPushButton* m_ButtonAdd;
    QPushButton* m_ButtonOK;
    QPushButton* m_ButtonCancel;
    TDispatcherToken m_LibListToken;
};

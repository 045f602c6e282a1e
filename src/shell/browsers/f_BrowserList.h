#pragma once

// The "Browser(s) List" dialog: the preview browsers, and which of them F12 and Ctrl+F12 open.

#include "CoreBrowsers.h"
#include "f_EditBrowser.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// The browser list dialog: edits its own copy `Browsers` of the caller's preview browsers and
// gives it back to the caller's container only on OK. Saving the settings and rebuilding the
// preview menu after an accepted run is the caller's part.
class TForm_BrowserList : public QDialog
{
    Q_OBJECT

public:
    // The dialog copies mainBrowsers now and assigns its copy to it on OK; mainBrowsers must
    // outlive the dialog. Without a chooser the desktop's open dialog is used.
    explicit TForm_BrowserList(TBrowserContainer& mainBrowsers, QWidget* parent = nullptr,
                               TBrowserFileChooser chooseFile = {});
    ~TForm_BrowserList() override;

    const TBrowserContainer& Browsers() const { return m_Browsers; }

    // The entry of the selected line, or nil.
    TBrowser* SelectedBrowser() const;
    // The last entry with exactly this name, or nil.
    TBrowser* FindBrowserByName(const QString& name) const;

    QListWidget* lstBxBrowserList() const { return m_LstBxBrowserList; }
    QPushButton* btnAddedOne() const { return m_BtnAddedOne; }
    QPushButton* btnRemoveSelected() const { return m_BtnRemoveSelected; }
    QPushButton* btnEditBrowser() const { return m_BtnEditBrowser; }
    QPushButton* btnOK() const { return m_BtnOK; }
    QPushButton* btnCancel() const { return m_BtnCancel; }
    QLabel* lblSelectedBrowser() const { return m_LblSelectedBrowser; }
    QCheckBox* chkbxPrimBrowser() const { return m_ChkbxPrimBrowser; }
    QCheckBox* chkbxSecondBrowser() const { return m_ChkbxSecondBrowser; }
    QLabel* stlblMessage() const { return m_StlblMessage; }

public slots:
    void btnAddedOneClick();
    void btnRemoveSelectedClick();
    void btnEditBrowserClick();
    void btnOKClick();
    void lstBxBrowserListClick();
    void chkbxPrimBrowserClick();
    void chkbxSecondBrowserClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    TBrowser* AddBrowserFromFile(const QString& fileName);
    void FillList();
    // "Add Browser" is enabled while the list holds fewer than CoreBrowsers::MaxBrowserCount entries.
    void UpdateAddButton();
    QString FullListMessage() const;
    void ShowSelectedInfo();
    void UpdateRoleBoxes();

    int SelectedRow() const;
    void SelectRow(int row);
    // The box of one role was switched by the user: the selected entry takes or gives up the role.
    void RoleBoxClicked(QCheckBox* box, QCheckBox* otherBox,
                        void (TBrowserContainer::*setHolder)(TBrowser*));
    void ShowNoSelection();

    TBrowserContainer& m_MainBrowsers;
    TBrowserContainer m_Browsers;
    TBrowserFileChooser m_ChooseFile;
    // False while the role boxes are set from the selection, so that their handlers stay quiet.
    bool m_BoxesReady = true;

    QListWidget* m_LstBxBrowserList;
    QPushButton* m_BtnAddedOne;
    QPushButton* m_BtnRemoveSelected;
    QPushButton* m_BtnEditBrowser;
    QPushButton* m_BtnOK;
    QPushButton* m_BtnCancel;
    QLabel* m_LblSelectedBrowser;
    QCheckBox* m_ChkbxPrimBrowser;
    QCheckBox* m_ChkbxSecondBrowser;
    QLabel* m_StlblMessage;
};

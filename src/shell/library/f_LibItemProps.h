#pragma once

// The "Library item properties" dialog: an item's name and its local file or web address.

#include "u_LibraryDialogs.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TLibItem;

// The item dialog ("Library item properties"): the name of one library item and where it comes
// from (a local file or a web address), loading and exporting its file. OK checks everything
// before it changes the item; Cancel leaves the item as it was.
class TForm_LibItemProps : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_LibItemProps(QWidget* parent = nullptr, TLibraryDialogs dialogs = {});
    ~TForm_LibItemProps() override;

    // Fills the dialog from the item, which must outlive the dialog's use of it.
    void SetItem(TLibItem* item);
    TLibItem* Item() const { return m_Item; }


    QLineEdit* edtName() const { return m_EdtName; }
    QLineEdit* edtURL() const { return m_EdtURL; }
    QLabel* lblURL() const { return m_LblURL; }
    QRadioButton* RadioLocal() const { return m_RadioLocal; }
    QRadioButton* RadioDistant() const { return m_RadioDistant; }
    QPushButton* LoadButton() const { return m_ButtonLoad; }
    QPushButton* ExportButton() const { return m_ButtonExport; }
    QPushButton* OKButton() const { return m_ButtonOK; }
    QPushButton* CancelButton() const { return m_ButtonCancel; }

    // The file chooser, then the chosen file becomes the working file (nothing is copied yet).
    void LoadFromFileClick();
    // Copies the working file to a chosen place, replacing a file there whole.
    void ExportClick();
    void OKClick();

private:
    // "Load item from file..." follows Local, the URL field and its label the other way.
    void EnableControls(bool local);
    // True when no other item of the library has the file name, ignoring case.
    bool IsNameFree(const QString& fileName) const;
    void Warn(const QString& text);
    void Fail(const QString& text);

    TLibraryDialogs m_Dialogs;
    TLibItem* m_Item = nullptr;
    QString m_WorkingFile;
    QLineEdit* m_EdtName;
    QLineEdit* m_EdtURL;
    QLabel* m_LblURL;
    QRadioButton* m_RadioLocal;
    QRadioButton* m_RadioDistant;
    QPushButton* m_ButtonLoad;
    QPushButton* m_ButtonExport;
    QPushButton* m_ButtonOK;
    QPushButton* m_ButtonCancel;
};

// True when Name holds only the letters A-Z and a-z, digits, blanks and underscores.
bool IsLibraryItemNameText(const QString& name);

#pragma once

// The "Edit Browser..." dialog: the name, executable and role of one preview browser.

#include "CoreBrowsers.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks the user for a browser's executable; returns its path, or an empty text when cancelled.
using TBrowserFileChooser = std::function<QString(QWidget* parent)>;

// Which preview shortcut an entry holds, as the entry dialog offers it.
enum class TBrowserRole { Neither = 0, Primary = 1, Secondary = 2 };

namespace BrowserExecutable {

// Makes the dialog Qt's open dialog for one executable, listing only folders and executable files
// under the filter caption given ("<caption> (*)").
void Prepare(QFileDialog& dialog, const QString& filterCaption);

// Runs that dialog; the chosen path, or an empty text when cancelled.
QString Choose(QWidget* parent, const QString& filterCaption);

// True when the path names an executable file; otherwise tells the user so and returns false.
bool Accept(QWidget* parent, const QString& path);

} // namespace BrowserExecutable

// The entry dialog: edits the name, executable and role of one preview browser. Owns its working
// copy `Browser`; the caller copies the entry in, sets `Role`, runs the dialog and on OK takes both.
class TForm_EditBrowser : public QDialog
{
    Q_OBJECT

public:
    // The entry of the edited list with this name (the last one), or nil.
    using TBrowserLookup = std::function<const TBrowser*(const QString& name)>;

    // Names are checked against the list through the lookup; without a chooser the desktop's open
    // dialog is used.
    explicit TForm_EditBrowser(TBrowserLookup findBrowserByName, QWidget* parent = nullptr,
                               TBrowserFileChooser chooseFile = {});
    ~TForm_EditBrowser() override;

    TBrowser& Browser() { return *m_Browser; }
    const TBrowser& Browser() const { return *m_Browser; }
    TBrowserRole Role() const { return m_Role; }
    void SetRole(TBrowserRole role) { m_Role = role; }

    QLineEdit* edtBrowserName() const { return m_EdtBrowserName; }
    QLabel* stLblFileName() const { return m_StLblFileName; }
    QPushButton* btOpenFile() const { return m_BtOpenFile; }
    QCheckBox* chkbxPrimBrowser() const { return m_ChkbxPrimBrowser; }
    QCheckBox* chkbxSecondBrowser() const { return m_ChkbxSecondBrowser; }
    QPushButton* btnOK() const { return m_BtnOK; }
    QPushButton* btnCancel() const { return m_BtnCancel; }

public slots:
    void btOpenFileClick();
    void btnOKClick();
    void chkbxPrimBrowserClick();
    void chkbxSecondBrowserClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void RejectName(const QString& message);

    TBrowserLookup m_FindBrowserByName;
    TBrowserFileChooser m_ChooseFile;
    std::unique_ptr<TBrowser> m_Browser;
    TBrowserRole m_Role = TBrowserRole::Neither;
    // The name the entry had when the dialog opened: keeping it is never a clash.
    QString m_OpenedName;

    QLineEdit* m_EdtBrowserName;
    QLabel* m_StLblFileName;
    QPushButton* m_BtOpenFile;
    QCheckBox* m_ChkbxPrimBrowser;
    QCheckBox* m_ChkbxSecondBrowser;
    QPushButton* m_BtnOK;
    QPushButton* m_BtnCancel;
};

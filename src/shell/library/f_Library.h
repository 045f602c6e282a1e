#pragma once

// The "Library" tool window: the library's pictures and movies, its filters and its item commands.

#include "CoreDispatcher.h"
#include "u_Configuration.h"
#include "u_LibraryDialogs.h"

#include <QDockWidget>
#include <QListWidget>
#include <QPixmap>

class QAction;
class QActionGroup;
class QMainWindow;
class QToolBar;
class QToolButton;
class TLibItem;
class TVisualEditorDev;

// The library's list box: one owner-drawn entry per item, sorted ignoring case; each entry holds its
// item's ID. Dragging an entry carries that ID onto the design surface.
class TLibraryListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TLibraryListBox(QWidget* parent = nullptr);

    // The MIME type of a dragged entry; the data is the item's ID.
    static QString DragFormat();
    // The role under which an entry keeps its item's ID, and whether the item is a Flash movie.
    static constexpr int IDRole = Qt::UserRole;
    static constexpr int FlashRole = Qt::UserRole + 1;

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

// The "Library" tool window: the list of the library's pictures and Flash movies with its filters,
// its tool bars "Manage" and "Filters" and the commands that add, edit and delete items; a drag
// source for the design surface. Owns the glyphs "LIBFLASH" and "LIBIMAGE"; keeps its tool bars'
// places in the configuration file.
class TForm_Library : public QDockWidget, public TVLConfigurableWindow
{
    Q_OBJECT

public:
    // Filters of RefreshList.
    enum TFilter { CheckedFilter = -1, AllItems = 1, FlashItems = 2, ImageItems = 3 };

    explicit TForm_Library(TVisualEditorDev& editor, QWidget* parent = nullptr, TLibraryDialogs dialogs = {});
    ~TForm_Library() override;

    // The configuration section of the tool bars' places.
    static QString SettingsSection();
    // The glyph of that resource name ("LIBFLASH" or "LIBIMAGE"), 16 x 16.
    static QPixmap Glyph(const QString& name);

    TLibraryListBox* LibraryList() const { return m_LibraryList; }
    QMainWindow& ToolBarHost() const { return *m_ToolBarHost; }
    QToolBar* ManageBar() const { return m_ManageBar; }
    QToolBar* FiltersBar() const { return m_FiltersBar; }
    QToolButton* AddItemButton() const { return m_AddItemButton; }
    QAction* AddImageAction() const { return m_AddImage; }
    QAction* DeleteAction() const { return m_Delete; }
    QAction* PropertiesAction() const { return m_Properties; }
    QAction* ViewAllAction() const { return m_ViewAll; }
    QAction* ViewFlashAction() const { return m_ViewFlash; }
    QAction* ViewImagesAction() const { return m_ViewImages; }
    void SetDialogs(TLibraryDialogs dialogs) { m_Dialogs = dialogs.WithDefaults(); }

    // Fills the list with the items the filter lets through (CheckedFilter: the checked one) and
    // checks that filter; the selected item stays selected while it is shown.
    void RefreshList(int filter);
    void LibListUpdated(QObject* senderForm);
    // The item of the selected entry, or nullptr.
    TLibItem* SelectedItem() const;

    // ---- commands (each reports its failure in a message box)

    void AddFlashExecute();
    void AddImageExecute();
    // The question, then the item leaves the library; the components and actions keep its ID.
    void DeleteExecute();
    void PropertiesExecute();

    void LoadSettings(const TIniFile& file) override;
    void SaveSettings(TIniFile& file) const override;

private:
    void AddItem(std::unique_ptr<TLibItem> item);
    void UpdateActions();
    void Run(const std::function<void()>& command);

    TVisualEditorDev& m_Editor;
    TLibraryDialogs m_Dialogs;
    QMainWindow* m_ToolBarHost;
    TLibraryListBox* m_LibraryList;
    QToolBar* m_ManageBar = nullptr;
    QToolBar* m_FiltersBar = nullptr;
    QToolButton* m_AddItemButton = nullptr;
    QAction* m_AddFlash = nullptr;
    QAction* m_AddImage = nullptr;
    QAction* m_Delete = nullptr;
    QAction* m_Properties = nullptr;
    QAction* m_ViewAll = nullptr;
    QAction* m_ViewFlash = nullptr;
    QAction* m_ViewImages = nullptr;
    QActionGroup* m_Filters = nullptr;
    QPixmap m_GlyphFlash;
    QPixmap m_GlyphImage;
    TDispatcherToken m_LibListToken;
};

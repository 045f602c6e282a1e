// The program's settings file: window and tool-bar layout, grid, preview browsers, tool-window settings.

#include "u_Configuration.h"

#include "CoreBrowsers.h"
#include "VisualEditor.h"
#include "f_Main.h"
#include "f_ViewExported.h"
#include "u_IniFile.h"
#include "u_WindowSize.h"

#include <QCoreApplication>
#include <QDir>
#include <QDialog>
#include <QDockWidget>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace {

const QString SectionVisualEditor = QStringLiteral("Visual Editor");
const QString SectionBrowserList = QStringLiteral("BrowserList");
const QString SectionLayout = QStringLiteral("Layout");
// The main window's frame and the arrangement of its tool bars and docks; the design surface's
// own tool bars. Both names begin with the main window's tool-bar prefix "TBMain".
const QString SectionMainBars = QStringLiteral("TBMain");
const QString SectionSurfaceBars = QStringLiteral("TBMainVE");

const QString KeyGeometry = QStringLiteral("Geometry");
const QString KeyState = QStringLiteral("State");
const QString KeyVisible = QStringLiteral("Visible");
const QString KeyFloating = QStringLiteral("Floating");
const QString KeyArea = QStringLiteral("Area");

// The version given to QMainWindow::saveState; a state of another version is not restored.
constexpr int LayoutVersion = 1;

// Whether this process may replace the file: both the file and its folder writable (the save goes
// through a temporary file beside it), judged with the effective user's rights.
bool CanRewrite(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return faccessat(AT_FDCWD, file.constData(), W_OK, AT_EACCESS) == 0
        && faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

QString AreaName(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::LeftDockWidgetArea: return QStringLiteral("Left");
    case Qt::RightDockWidgetArea: return QStringLiteral("Right");
    case Qt::TopDockWidgetArea: return QStringLiteral("Top");
    case Qt::BottomDockWidgetArea: return QStringLiteral("Bottom");
    default: return {};
    }
}

std::optional<Qt::DockWidgetArea> AreaFromName(const QString& name)
{
    for (Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::TopDockWidgetArea,
                                    Qt::BottomDockWidgetArea})
        if (name.compare(AreaName(area), Qt::CaseInsensitive) == 0)
            return area;
    return std::nullopt;
}

QByteArray ReadBlob(const TIniFile& file, const QString& section, const QString& key)
{
    return QByteArray::fromBase64(file.ReadString(section, key, {}).toLatin1());
}

void WriteBlob(TIniFile& file, const QString& section, const QString& key, const QByteArray& data)
{
    file.WriteString(section, key, QString::fromLatin1(data.toBase64()));
}

// Docks the window in the area (out of a floating state) unless it is there already, and shows it.
void DockInto(QMainWindow& mainWindow, QDockWidget* window, Qt::DockWidgetArea area)
{
    if (!window)
        return;
    if (window->isFloating() || mainWindow.dockWidgetArea(window) != area) {
        window->setFloating(false);
        mainWindow.addDockWidget(area, window);
    }
    window->show();
}

// Gives each side's column of docked windows the width the widest of them asks for (the palette
// 140 pixels, the property editor 190 with both its tabs), so that none of them opens cut.
void SizeDockColumns(QMainWindow& mainWindow, const std::vector<QPointer<QDockWidget>>& windows)
{
    QList<QDockWidget*> columns;
    QList<int> widths;
    for (Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}) {
        QDockWidget* first = nullptr;
        int width = 0;
        for (QDockWidget* window : windows) {
            if (!window || window->isHidden() || window->isFloating() || mainWindow.dockWidgetArea(window) != area)
                continue;
            first = first ? first : window;
            width = std::max(width, window->sizeHint().width());
        }
        if (first) {
            columns << first;
            widths << width;
        }
    }
    mainWindow.resizeDocks(columns, widths, Qt::Horizontal);
}

} // namespace

QString TVLConfiguration::DefaultFileName(const QString& executableFolder, const QString& userConfigFolder)
{
    const QString portable = QDir(executableFolder).absoluteFilePath(QStringLiteral("config.ini"));
    if (QFileInfo(portable).isFile() && CanRewrite(portable))
        return portable;
    return QDir(userConfigFolder).absoluteFilePath(QStringLiteral("config.ini"));
}

QString TVLConfiguration::DefaultFileName()
{
    return DefaultFileName(QCoreApplication::applicationDirPath(),
                           QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

TVLConfiguration::TVLConfiguration(TForm_Main& mainForm, const QString& fileName)
    : m_MainForm(mainForm)
    , m_FileExisted(QFileInfo(fileName).isFile())
    , m_FileName(fileName)
{
}

void TVLConfiguration::Load()
{
    TIniFile file;
    bool readable = true;
    try {
        file = TIniFile(m_FileName);
    } catch (const EVEError&) {
        // An unreadable file counts as a missing one; it is replaced at the next save.
        readable = false;
    }

    QString layoutFailure;
    if (!readable)
        ApplyDefaultLayout();
    else {
        try {
            LoadLayout(file);
        } catch (const EVEError& error) {
            layoutFailure = QString::fromUtf8(error.what());
        }
    }
    m_GridSnap = file.ReadBool(SectionVisualEditor, QStringLiteral("GridSnap"), true);
    m_GridVisible = file.ReadBool(SectionVisualEditor, QStringLiteral("GridVisible"), true);
    LoadBrowsers(file);
    LoadWindowSettings(file);
    UpdateViewActions();
    if (!layoutFailure.isEmpty())
        throw EVEError(layoutFailure.toStdString());
}

void TVLConfiguration::LoadLayout(TIniFile& file)
{
    if (!m_FileExisted) {
        ApplyDefaultLayout();
        return;
    }
    if (file.SectionExists(SectionLayout)) {
        ApplyDefaultLayout();
        file.EraseSection(SectionLayout);
        file.UpdateFile();
        return;
    }
    RestoreLayout(file);
}

void TVLConfiguration::RestoreLayout(const TIniFile& file)
{
    m_MainForm.restoreGeometry(ReadBlob(file, SectionMainBars, KeyGeometry));
    m_MainForm.restoreState(ReadBlob(file, SectionMainBars, KeyState), LayoutVersion);
    m_MainForm.DockVE().restoreState(ReadBlob(file, SectionSurfaceBars, KeyState), LayoutVersion);

    // Each tool window's own section has the last word on its place, so that a window the saved
    // arrangement does not know yet, or a section edited by hand, still lands where it says.
    for (QDockWidget* window : m_MainForm.ToolWindows()) {
        if (!window)
            continue;
        const QString name = window->objectName();
        if (!file.SectionExists(name)) {
            if (name == QLatin1String(ToolWindowNames::Library))
                DockInto(m_MainForm, window, Qt::RightDockWidgetArea);
            continue;
        }
        if (file.ReadBool(name, KeyFloating, false)) {
            window->setFloating(true);
            window->restoreGeometry(ReadBlob(file, name, KeyGeometry));
        } else if (const auto area = AreaFromName(file.ReadString(name, KeyArea, {}));
                   area && window->isAreaAllowed(*area)) {
            if (window->isFloating() || m_MainForm.dockWidgetArea(window) != *area) {
                window->setFloating(false);
                m_MainForm.addDockWidget(*area, window);
            }
        }
        window->setVisible(file.ReadBool(name, KeyVisible, true));
    }
}

void TVLConfiguration::ApplyDefaultLayout()
{
    m_MainForm.setWindowState(m_MainForm.windowState() | Qt::WindowMaximized);
    // The palette above the property editor on the left, the library on the right.
    DockInto(m_MainForm, m_MainForm.ToolWindow(QString::fromLatin1(ToolWindowNames::ComponentList)),
             Qt::LeftDockWidgetArea);
    DockInto(m_MainForm, m_MainForm.ToolWindow(QString::fromLatin1(ToolWindowNames::PropertyEditor)),
             Qt::LeftDockWidgetArea);
    DockInto(m_MainForm, m_MainForm.ToolWindow(QString::fromLatin1(ToolWindowNames::Library)),
             Qt::RightDockWidgetArea);
    SizeDockColumns(m_MainForm, m_MainForm.ToolWindows());
    // The size the window takes when it is not maximised: every tool bar in full.
    m_MainForm.resize(OpeningSize(m_MainForm, m_MainForm.size()));
}

namespace {

// Only an entry with a name and an executable makes a preview line; a missing or half entry gives
// none.
bool IsUsableBrowser(const QString& name, const QString& fileName)
{
    return !name.trimmed().isEmpty() && !fileName.trimmed().isEmpty();
}

} // namespace

void TVLConfiguration::LoadBrowsers(const TIniFile& file)
{
    TBrowserContainer& browsers = m_MainForm.Browsers();
    // The entries themselves say which browsers there are: "BrowserCount" is written for other
    // readers but not trusted, so that a damaged count (negative, no number, too large) does not
    // hide whole entries, which the next save would then drop.
    int loaded = 0;
    for (int i = 0; i < CoreBrowsers::MaxBrowserCount; ++i) {
        const QString index = QString::number(i);
        const QString name = file.ReadString(SectionBrowserList, QStringLiteral("BrowserName") + index, {});
        const QString fileName = file.ReadString(SectionBrowserList, QStringLiteral("BrowserFileName") + index, {});
        if (!IsUsableBrowser(name, fileName))
            continue;
        TBrowser* browser = browsers.Add(std::make_unique<TBrowser>(name, fileName));
        ++loaded;
        const TBrowserShortCut shortCut = CoreBrowsers::TextToShortCut(
            file.ReadString(SectionBrowserList, QStringLiteral("BrowserShortCut") + index, {}));
        if (shortCut == TBrowserShortCut::F12)
            browsers.SetF12Browser(browser);
        else if (shortCut == TBrowserShortCut::CtrlF12)
            browsers.SetCtrlF12Browser(browser);
    }
    if (loaded < 1)
        m_MainForm.StartDefaultBrowserLookup();
}

void TVLConfiguration::LoadWindowSettings(const TIniFile& file)
{
    for (QDockWidget* window : m_MainForm.ToolWindows())
        if (auto* configurable = dynamic_cast<TVLConfigurableWindow*>(window))
            configurable->LoadSettings(file);
    // Dialogs of the main window that keep settings (the rich-text editor's tool bars).
    for (QDialog* dialog : m_MainForm.findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        if (auto* configurable = dynamic_cast<TVLConfigurableWindow*>(dialog))
            configurable->LoadSettings(file);
}

void TVLConfiguration::UpdateViewActions()
{
    const bool pe = m_MainForm.ToolWindowShown(QString::fromLatin1(ToolWindowNames::PropertyEditor));
    const bool cl = m_MainForm.ToolWindowShown(QString::fromLatin1(ToolWindowNames::ComponentList));
    const bool lib = m_MainForm.ToolWindowShown(QString::fromLatin1(ToolWindowNames::Library));
    m_MainForm.Action(QStringLiteral("ActionPE"))->setChecked(pe);
    m_MainForm.Action(QStringLiteral("ActionCL"))->setChecked(cl);
    m_MainForm.Action(QStringLiteral("ActionLib"))->setChecked(lib);
    m_MainForm.Action(QStringLiteral("ActionHidePanels"))->setChecked(!pe && !cl && !lib);
    m_MainForm.Action(QStringLiteral("GridView"))->setChecked(m_GridVisible);
    m_MainForm.Action(QStringLiteral("GridSnap"))->setChecked(m_GridSnap);
    TVisualEditorDev& editor = m_MainForm.VisualEditor();
    editor.Grid().SetVisible(m_GridVisible);
    editor.Grid().SetSnapKind(m_GridSnap ? skAlways : skNone);
    m_MainForm.RebuildPreviewMenu();
}

void TVLConfiguration::Save()
{
    TIniFile file(m_FileName);
    SaveLayout(file);
    file.WriteBool(SectionVisualEditor, QStringLiteral("GridVisible"), m_GridVisible);
    file.WriteBool(SectionVisualEditor, QStringLiteral("GridSnap"), m_GridSnap);
    SaveBrowsers(file);
    SaveWindowSettings(file);
    file.UpdateFile();
    m_FileExisted = true;
}

void TVLConfiguration::SaveLayout(TIniFile& file) const
{
    WriteBlob(file, SectionMainBars, KeyGeometry, m_MainForm.saveGeometry());
    WriteBlob(file, SectionMainBars, KeyState, m_MainForm.saveState(LayoutVersion));
    WriteBlob(file, SectionSurfaceBars, KeyState, m_MainForm.DockVE().saveState(LayoutVersion));
    for (QDockWidget* window : m_MainForm.ToolWindows()) {
        if (!window)
            continue;
        const QString name = window->objectName();
        file.EraseSection(name);
        file.WriteBool(name, KeyVisible, !window->isHidden());
        file.WriteBool(name, KeyFloating, window->isFloating());
        if (window->isFloating())
            WriteBlob(file, name, KeyGeometry, window->saveGeometry());
        else
            file.WriteString(name, KeyArea, AreaName(m_MainForm.dockWidgetArea(window)));
    }
}

void TVLConfiguration::SaveBrowsers(TIniFile& file) const
{
    file.EraseSection(SectionBrowserList);
    // The browsers as they stand: a default browser whose lookup has not ended yet is looked up
    // anew at the next start.
    const TBrowserList& list = m_MainForm.KnownBrowsers().List();
    std::vector<const TBrowser*> usable;
    // No more entries than LoadBrowsers reads: any beyond would only seem kept.
    for (int i = 0; i < list.Count() && int(usable.size()) < CoreBrowsers::MaxBrowserCount; ++i)
        if (IsUsableBrowser(list.GetItem(i)->Name(), list.GetItem(i)->FileName()))
            usable.push_back(list.GetItem(i));
    file.WriteInteger(SectionBrowserList, QStringLiteral("BrowserCount"), int(usable.size()));
    for (size_t i = 0; i < usable.size(); ++i) {
        const QString index = QString::number(i);
        file.WriteString(SectionBrowserList, QStringLiteral("BrowserName") + index, usable[i]->Name());
        file.WriteString(SectionBrowserList, QStringLiteral("BrowserFileName") + index, usable[i]->FileName());
        file.WriteString(SectionBrowserList, QStringLiteral("BrowserShortCut") + index,
                         CoreBrowsers::ShortCutToText(usable[i]->ShortCut()));
    }
}

void TVLConfiguration::SaveWindowSettings(TIniFile& file) const
{
    for (QDockWidget* window : m_MainForm.ToolWindows())
        if (const auto* configurable = dynamic_cast<const TVLConfigurableWindow*>(window))
            configurable->SaveSettings(file);
    for (const QDialog* dialog : m_MainForm.findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        if (const auto* configurable = dynamic_cast<const TVLConfigurableWindow*>(dialog))
            configurable->SaveSettings(file);
}

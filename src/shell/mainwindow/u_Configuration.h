#pragma once

// The program's settings file: window and tool-bar layout, grid, preview browsers, tool-window settings.

#include <QString>

class TForm_Main;
class TIniFile;

// A window that keeps settings of its own in the configuration file besides its place (the
// property editor's splitter, the library's and the rich-text editor's tool bars). The
// configuration finds it among the main window's tool windows and hands it the file.
class TVLConfigurableWindow
{
public:
    virtual ~TVLConfigurableWindow() = default;
    virtual void LoadSettings(const TIniFile& file) = 0;
    virtual void SaveSettings(TIniFile& file) const = 0;
};

// The program's settings file: window and tool-bar layout, grid, preview browsers and the tool
// windows' own settings. Read once at the main window's first show, written when it closes and
// after the browser list dialog ends with OK. Knows the main window it configures.
class TVLConfiguration
{
public:
    // The file "config.ini" beside the executable when one is there and can be rewritten (portable
    // use); otherwise "config.ini" in the user's configuration folder.
    static QString DefaultFileName(const QString& executableFolder, const QString& userConfigFolder);
    // The same for the running program.
    static QString DefaultFileName();

    TVLConfiguration(TForm_Main& mainForm, const QString& fileName);

    // Applies the file to the main window; a missing or unreadable file gives the defaults and the
    // default layout. Raises EVEError only when the "Layout" section cannot be erased from the file.
    void Load();
    // Writes the settings into the file, keeping whatever else it holds; atomic. Raises EVEError
    // when the file cannot be read or written, leaving it as it was.
    void Save();

    bool FileExisted() const { return m_FileExisted; }
    bool GridSnap() const { return m_GridSnap; }
    void SetGridSnap(bool value) { m_GridSnap = value; }
    bool GridVisible() const { return m_GridVisible; }
    void SetGridVisible(bool value) { m_GridVisible = value; }
    const QString& FileName() const { return m_FileName; }

private:
    void LoadLayout(TIniFile& file);
    void LoadBrowsers(const TIniFile& file);
    // The tool windows' own settings (the property editor's splitter among them).
    void LoadWindowSettings(const TIniFile& file);
    void UpdateViewActions();
    void SaveLayout(TIniFile& file) const;
    void SaveBrowsers(TIniFile& file) const;
    void SaveWindowSettings(TIniFile& file) const;
    void ApplyDefaultLayout();
    void RestoreLayout(const TIniFile& file);

    TForm_Main& m_MainForm;
    bool m_FileExisted;
    bool m_GridSnap = true;
    bool m_GridVisible = true;
    QString m_FileName;
};

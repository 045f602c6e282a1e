#pragma once

// TCoreServices: what one run of the program shares (working folders, dispatchers, library).

#include <memory>

class TCoreDispatchers;
class TRunFolders;
class TVLLibrary;
class TVisualEditorDev;
struct TRunFolderPlaces;

// Owns what one run of the program shares: its working folders, its dispatchers and the project's
// library, and knows the main window's editor once the program registers it. Made by the program
// object before any window and destroyed after the last one (the library first, then the
// dispatchers, then the folders, which are deleted); only one exists at a time and the unit-level
// functions reach it.
class TCoreServices
{
public:
    explicit TCoreServices(const TRunFolderPlaces& places);
    ~TCoreServices();
    TCoreServices(const TCoreServices&) = delete;
    TCoreServices& operator=(const TCoreServices&) = delete;

    static bool Exists();
    static TCoreServices& Instance();

    TRunFolders& Folders() { return *m_Folders; }
    TCoreDispatchers& Dispatchers() { return *m_Dispatchers; }
    TVLLibrary& Library() { return *m_Library; }

    // The editor of the main window (its page is "the page being edited"); null until registered.
    TVisualEditorDev* MainEditor() const { return m_MainEditor; }
    void RegisterMainEditor(TVisualEditorDev* editor) { m_MainEditor = editor; }

private:
    std::unique_ptr<TRunFolders> m_Folders;
    std::unique_ptr<TCoreDispatchers> m_Dispatchers;
    std::unique_ptr<TVLLibrary> m_Library;
    TVisualEditorDev* m_MainEditor = nullptr;
};

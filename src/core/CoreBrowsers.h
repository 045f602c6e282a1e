#pragma once

// The preview browsers: the configured list with its F12 shortcuts, the default browser and the launch.

#include "VEAssert.h"

#include <QKeySequence>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The shortcuts a preview browser can hold: F12 for the primary browser, Ctrl+F12 for the secondary.
enum class TBrowserShortCut { None, F12, CtrlF12 };

// One preview browser: the name shown in menus, the browser's executable and its shortcut.
class TBrowser
{
public:
    TBrowser() = default;
    TBrowser(const QString& name, const QString& fileName, TBrowserShortCut shortCut = TBrowserShortCut::None)
        : m_Name(name), m_FileName(fileName), m_ShortCut(shortCut) {}

    void Assign(const TBrowser& source);

    const QString& Name() const { return m_Name; }
    void SetName(const QString& name) { m_Name = name; }
    const QString& FileName() const { return m_FileName; }
    TBrowserShortCut ShortCut() const { return m_ShortCut; }
    void SetShortCut(TBrowserShortCut shortCut) { m_ShortCut = shortCut; }

private:
    QString m_Name = QStringLiteral("none");
    QString m_FileName = QStringLiteral("none");
    TBrowserShortCut m_ShortCut = TBrowserShortCut::None;
};

// An ordered list that owns its browsers.
class TBrowserList
{
public:
    TBrowser* Add(std::unique_ptr<TBrowser> browser);
    int Count() const { return int(m_Items.size()); }
    TBrowser* GetItem(int index) const;
    int IndexOf(const TBrowser* browser) const;
    // Takes the browser out and frees it; a browser of another list is left alone.
    void Remove(TBrowser* browser);
    void Clear() { m_Items.clear(); }
    // Replaces the content with independent copies of Source's browsers, in order.
    void CopyFrom(const TBrowserList& source);

private:
    std::vector<std::unique_ptr<TBrowser>> m_Items;
};

// The preview browsers and which of them holds F12 and Ctrl+F12. At most one browser holds each
// shortcut, never one browser both; the holders always belong to the list.
class TBrowserContainer
{
public:
    const TBrowserList& List() const { return m_List; }
    TBrowser* F12Browser() const { return m_F12Browser; }
    TBrowser* CtrlF12Browser() const { return m_CtrlF12Browser; }

    TBrowser* Add(std::unique_ptr<TBrowser> browser);
    // Frees the browser; a holder that was this browser becomes nil.
    void Remove(TBrowser* browser);
    // Copies Source's browsers; the holders come from the copies' shortcuts, a later browser
    // taking a shortcut from an earlier one.
    void Assign(const TBrowserContainer& source);
    // Browser (of the list, or nil) takes F12 from its former holder; it gives up Ctrl+F12.
    void SetF12Browser(TBrowser* browser);
    // Browser (of the list, or nil) takes Ctrl+F12 from its former holder; it gives up F12.
    void SetCtrlF12Browser(TBrowser* browser);

private:
    TBrowserList m_List;
    TBrowser* m_F12Browser = nullptr;
    TBrowser* m_CtrlF12Browser = nullptr;
};

// Starting a preview browser failed; what() is the message for the user.
class EBrowserLaunchError : public EVEError
{
public:
    explicit EBrowserLaunchError(const QString& detail)
        : EVEError("An error occured while previewing your file"), m_Detail(detail) {}
    const QString& Detail() const { return m_Detail; }

private:
    QString m_Detail;
};

namespace CoreBrowsers {

// The settings hold browser entries numbered 0 to MaxBrowserCount - 1; entries numbered beyond are
// not read.
constexpr int MaxBrowserCount = 64;

// "F12", "Ctrl+F12" or an empty text.
QString ShortCutToText(TBrowserShortCut shortCut);
// Only "F12" and "Ctrl+F12" (ignoring case and outer blanks) are shortcuts; any other text is none.
TBrowserShortCut TextToShortCut(const QString& text);
QKeySequence ShortCutToKeySequence(TBrowserShortCut shortCut);

// The system's default web browser: the executable of the desktop entry that xdg-settings (else
// xdg-mime for text/html) names, else x-www-browser, else xdg-open, found through PATH; an empty
// text when there is none. The environment (PATH, HOME, XDG_DATA_HOME, XDG_DATA_DIRS) is the
// process's own unless one is given. Each helper is waited for up to 5 s. It may run on any thread;
// StopRequested, asked now and then, ends it soon with an empty text when it answers true.
QString GetDefaultBrowserPath();
QString GetDefaultBrowserPath(const QProcessEnvironment& environment, const std::function<bool()>& stopRequested = {});

// Starts the browser's executable with one argument, the page's absolute path, without a shell.
// Raises EBrowserLaunchError when it cannot be started.
void LaunchBrowser(const TBrowser& browser, const QString& pagePath);

} // namespace CoreBrowsers

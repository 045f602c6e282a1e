#pragma once

// The help window: the contents on the left, the page on the right, Back and Forward, and a search
// of the topics' titles. It shows the pages of the help folder itself, offline.

#include "u_HelpContents.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QSplitter;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TForm_Help : public QWidget
{
    Q_OBJECT

public:
    // Home: the window the help belongs to (the main window), which it stays with while no modal
    // window is open.
    explicit TForm_Help(THelpContents contents, QWidget* home);
    ~TForm_Help() override;

    const THelpContents& Contents() const { return m_Contents; }
    // Shows the page of the context: the contents page for 0 and for a context no topic has.
    void ShowContext(int context);
    void ShowTopic(const THelpTopic& topic);
    // Shows the window where the user can reach it: over the modal window open now, if any, so
    // that it takes input while that one waits; else over its home. Then raises and activates it.
    // Hidden, it opens beside its home the first time, then where it was last while that is on a
    // screen.
    void Present();

    // Links to web pages and mail addresses; empty: they are not followed.
    std::function<bool(const QUrl&)> OnOpenUrl;

    // The title of the page shown.
    QString PageTitle() const;
    // The topic whose line is selected in the contents, or nullptr.
    const THelpTopic* SelectedTopic() const;

    QTextBrowser& Browser() const { return *m_Browser; }
    QTreeWidget& ContentsTree() const { return *m_Tree; }
    QLineEdit& SearchBox() const { return *m_Search; }
    QToolButton& BackButton() const { return *m_Back; }
    QToolButton& ForwardButton() const { return *m_Forward; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildContents();
    void LinkClicked(const QUrl& url);
    void PageChanged(const QUrl& url);
    void FilterContents(const QString& text);
    // Moves the window over the host (keeping its place on the screen) and watches the host's end.
    void MoveTo(QWidget* host);
    void HostHidden();

    THelpContents m_Contents;
    QPointer<QWidget> m_Home;
    QPointer<QWidget> m_Host;
    QTextBrowser* m_Browser = nullptr;
    QTreeWidget* m_Tree = nullptr;
    QLineEdit* m_Search = nullptr;
    QToolButton* m_Back = nullptr;
    QToolButton* m_Forward = nullptr;
    QSplitter* m_Splitter = nullptr;
    // The width the contents take to show their titles whole.
    int m_ContentsWidth = 0;
    // While the page moves the contents' selection, the selection does not move the page.
    bool m_FollowingPage = false;
    // Whether the window has been shown once: it keeps the place it had.
    bool m_Placed = false;
};

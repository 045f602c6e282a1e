#pragma once

// The tutorial "Building a first web page" done as its help page tells, through the program's own windows.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;
class TForm_ActionEditor;
class TVEComponentWebPage;
class TVelmoraProgram;

// One numbered part of the tutorial: its heading on the page, the words of the page that tell the
// user what to do (each found on the page as it stands), and what the user does.
struct TTutorialStep
{
    QString Heading;
    QStringList Words;
    std::function<void()> Act;
};

// Drives the main window of a running program as a user following the tutorial: the palette and the
// mouse on the design surface, the property rows, the events list, the text editor, the action
// editor and its dialogs, the file dialogs. Mouse and keys go to the widgets as the platform sends
// them. Needs the program's own (not the desktop's) file dialogs: Qt::AA_DontUseNativeDialogs.
// A step that cannot be done throws std::runtime_error naming the step.
class TTutorialDriver
{
public:
    // What the page says the user types and draws.
    static constexpr const char* Title = "Welcome to my first page";
    static constexpr int TitleSize = 16;
    static constexpr const char* PanelColour = "#99CCFF";
    static constexpr const char* Caption = "Click me";
    static constexpr const char* Message = "Hello from my first page!";
    static constexpr const char* ClickColour = "#FFCC00";
    static constexpr const char* FileName = "first-page";
    // Where the steps draw: the title's and the panel's rectangles, and where the button is dragged
    // (page pixels; the grid's dots are 10 pixels apart).
    static constexpr int TitleLeft = 30, TitleTop = 20, TitleWidth = 340, TitleHeight = 40;
    static constexpr int PanelLeft = 30, PanelTop = 80, PanelWidth = 260, PanelHeight = 120;
    static constexpr int ButtonLeft = 30, ButtonTop = 220;

    explicit TTutorialDriver(TVelmoraProgram& program);

    // Called with the action editor open and both actions of the click in it, before its OK.
    std::function<void(TForm_ActionEditor&)> OnActionsReady;

    // The steps that build the page (1 to 6) and those that save and export it into Folder (7, 8).
    std::vector<TTutorialStep> PageSteps();
    std::vector<TTutorialStep> FileSteps(const QString& folder);
    static void Run(const std::vector<TTutorialStep>& steps);

    // The components the steps placed (IDs), once placed.
    const QString& TextID() const { return m_TextID; }
    const QString& PanelID() const { return m_PanelID; }
    const QString& ButtonID() const { return m_ButtonID; }
    // Where the double-click of the palette put the button, before it was dragged.
    int PlacedButtonLeft() const { return m_PlacedLeft; }
    int PlacedButtonTop() const { return m_PlacedTop; }

    TVEComponentWebPage& Page() const;

private:
    // A palette line clicked, then a rectangle dragged on the page from (Left, Top); the new component.
    QString DrawComponent(const QString& line, int left, int top, int width, int height);
    void TypeInRow(const QString& group, const QString& row, const QString& text);
    void WriteTitle();
    void EditClick(const std::function<void(TForm_ActionEditor&)>& act);
    void SaveThroughDialog(const char* command, const QString& title, const QString& folder);

    TVelmoraProgram& m_Program;
    QString m_TextID;
    QString m_PanelID;
    QString m_ButtonID;
    int m_PlacedLeft = 0;
    int m_PlacedTop = 0;
};

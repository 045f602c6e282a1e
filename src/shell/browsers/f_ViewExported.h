#pragma once

// The read-only viewer of one component's exported HTML, CSS and JavaScript.

#include <QWidget>

class QLabel;
class QTabWidget;
class QsciScintilla;
class TVEComponent;
class TVisualEditorDev;

// Read-only viewer of one component's exported HTML, CSS and JavaScript, one coloured tab per
// language; owns the three viewers and remembers the component and editor it last showed.
class TForm_ViewExported : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_ViewExported(QWidget* parent = nullptr);
    ~TForm_ViewExported() override;

    // Shows what the component exports; nil, the page itself or a component that is no page
    // component empties the viewer. A component's failure to write empties it too and is raised.
    void ShowComponent(TVEComponent* component, TVisualEditorDev* editor);

    // Shows the viewer beside Main the first time, then where it was last while that is on a
    // screen; a viewer on show stays where it is.
    void ShowBeside(const QWidget& main);

    // Puts a component's name and its three exported texts on show (empty texts empty the tabs).
    void ShowTexts(const QString& componentName, const QString& html, const QString& css,
                   const QString& script);

    TVEComponent* Component() const { return m_Component; }
    TVisualEditorDev* Editor() const { return m_Editor; }

    QLabel* lblCompName() const { return m_LblCompName; }
    QTabWidget* PageControl() const { return m_PageControl; }
    QsciScintilla* HighHTML() const { return m_HighHTML; }
    QsciScintilla* HighCSS() const { return m_HighCSS; }
    QsciScintilla* HighJS() const { return m_HighJS; }

private:
    // Whether the viewer has been shown once: it keeps the place it had.
    bool m_Placed = false;
    TVEComponent* m_Component = nullptr;
    TVisualEditorDev* m_Editor = nullptr;
    QLabel* m_LblCompName;
    QTabWidget* m_PageControl;
    QsciScintilla* m_HighHTML;
    QsciScintilla* m_HighCSS;
    QsciScintilla* m_HighJS;
};

#pragma once

#include <QWidget>

class QLabel;
class QTabWidget;
class QsciScintilla;
class TCoreComponentBase;
class TVisualEditorDev;

// Read-only viewer of one component's exported HTML, CSS and JavaScript, one coloured tab per
// language; owns the three viewers and remembers the component and editor it last showed.
class TForm_ViewExported : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_ViewExported(QWidget* parent = nullptr);
    ~TForm_ViewExported() override;

    // Shows what the component exports; nil, or the page itself, empties the viewer.
    void ShowComponent(TCoreComponentBase* component, TVisualEditorDev* editor);

    // Puts a component's name and its three exported texts on show (empty texts empty the tabs).
    void ShowTexts(const QString& componentName, const QString& html, const QString& css,
                   const QString& script);

    TCoreComponentBase* Component() const { return m_Component; }
    TVisualEditorDev* Editor() const { return m_Editor; }

    QLabel* lblCompName() const { return m_LblCompName; }
    QTabWidget* PageControl() const { return m_PageControl; }
    QsciScintilla* HighHTML() const { return m_HighHTML; }
    QsciScintilla* HighCSS() const { return m_HighCSS; }
    QsciScintilla* HighJS() const { return m_HighJS; }

private:
    TCoreComponentBase* m_Component = nullptr;
    TVisualEditorDev* m_Editor = nullptr;
    QLabel* m_LblCompName;
    QTabWidget* m_PageControl;
    QsciScintilla* m_HighHTML;
    QsciScintilla* m_HighCSS;
    QsciScintilla* m_HighJS;
};

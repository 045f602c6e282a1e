// The read-only viewer of one component's exported HTML, CSS and JavaScript.

#include "f_ViewExported.h"

#include "CoreComponentBase.h"
#include "CoreDispatcher.h"
#include "CoreServices.h"
#include "CoreScriptGenerator.h"
#include "VEScopeGuard.h"
#include "VisualEditor.h"
#include "u_WindowSize.h"

#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
// A viewer that shows text in the lexer's colours and accepts no edits; the caret stays hidden
// so that nothing suggests the text can be typed into.
QsciScintilla* MakeViewer(QWidget* parent, QsciLexer* lexer, const QString& name)
{
    auto* viewer = new QsciScintilla(parent);
    viewer->setObjectName(name);
    lexer->setParent(viewer);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lexer->setDefaultFont(fixed);
    lexer->setFont(fixed);
    viewer->setLexer(lexer);
    viewer->setUtf8(true);
    viewer->setReadOnly(true);
    viewer->setCaretWidth(0);
    viewer->SendScintilla(QsciScintillaBase::SCI_SETCARETSTYLE,
                          static_cast<unsigned long>(QsciScintillaBase::CARETSTYLE_INVISIBLE));
    viewer->setCaretLineVisible(false);
    viewer->setMarginWidth(1, 0);
    // Scroll only as wide as the longest line.
    viewer->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1);
    viewer->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1);
    return viewer;
}
} // namespace

TForm_ViewExported::TForm_ViewExported(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_LblCompName(new QLabel(this))
    , m_PageControl(new QTabWidget(this))
{
    setObjectName(QStringLiteral("Form_ViewExported"));
    setWindowTitle(QStringLiteral("View exported CSS, HTML and Javascript ..."));
    resize(640, 480);

    auto* caption = new QLabel(QStringLiteral("Component :"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    m_LblCompName->setObjectName(QStringLiteral("lblCompName"));
    m_LblCompName->setTextFormat(Qt::PlainText);

    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(6, 4, 6, 4);
    strip->setSpacing(6);
    strip->addWidget(caption);
    strip->addWidget(m_LblCompName, 1);

    m_PageControl->setObjectName(QStringLiteral("PageControl"));
    m_PageControl->setDocumentMode(true);
    m_HighHTML = MakeViewer(m_PageControl, new QsciLexerHTML, QStringLiteral("HighHTML"));
    m_HighCSS = MakeViewer(m_PageControl, new QsciLexerCSS, QStringLiteral("HighCSS"));
    m_HighJS = MakeViewer(m_PageControl, new QsciLexerJavaScript, QStringLiteral("HighJS"));
    m_PageControl->addTab(m_HighHTML, QStringLiteral("HTML"));
    m_PageControl->addTab(m_HighCSS, QStringLiteral("CSS"));
    m_PageControl->addTab(m_HighJS, QStringLiteral("Javascript"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(strip);
    layout->addWidget(m_PageControl, 1);
}

TForm_ViewExported::~TForm_ViewExported() = default;

void TForm_ViewExported::ShowComponent(TVEComponent* component, TVisualEditorDev* editor)
{
    m_Component = component;
    m_Editor = editor;
    auto* pageComponent = dynamic_cast<TCoreComponentBase*>(component);
    if (!pageComponent || pageComponent->IsRoot()) {
        ShowTexts({}, {}, {}, {});
        return;
    }
    // Nothing half-written stays on show when a writer fails.
    auto emptied = MakeScopeGuard([this] { ShowTexts({}, {}, {}, {}); });
    // What the page's direct children would be given; the export passes every component instead.
    TVEComponentList components(false);
    for (TVEComponent* child : pageComponent->GetRoot()->Children())
        components.Add(child);
    const TVEComponentClassArray excludedClasses{nullptr};
    // The rich texts are prepared against the shared style table as an export prepares them, so
    // that a Text and the Text actions show their current text.
    if (TCoreServices::Exists()) {
        QString unused;
        TVEComponent* root = pageComponent->GetRoot();
        auto* page = dynamic_cast<TCoreComponentBase*>(root);
        Disp_CompRVGetCSS().Fire(root, page ? page->PageActionLibrary() : nullptr, {}, unused);
    }
    TScriptGenerator generator(QString(), QStringLiteral("  "), TScriptMode::smHTML);
    pageComponent->WriteHTML(generator, QString(), components, excludedClasses);
    const QString html = generator.Text();
    generator.Clear();
    generator.SetMode(TScriptMode::smCSS);
    pageComponent->WriteCSS(generator);
    const QString css = generator.Text();
    generator.Clear();
    generator.SetMode(TScriptMode::smJavaScript);
    pageComponent->WriteScript(generator, components, QString());
    emptied.Dismiss();
    ShowTexts(pageComponent->Name(), html, css, generator.Text());
}

void TForm_ViewExported::ShowBeside(const QWidget& main)
{
    if (!isHidden())
        return;
    // Narrower or lower, the lines of code would hardly be read.
    OpenBeside(*this, main, QSize(420, 300), m_Placed);
    m_Placed = true;
    show();
}

void TForm_ViewExported::ShowTexts(const QString& componentName, const QString& html,
                                   const QString& css, const QString& script)
{
    m_LblCompName->setText(componentName);
    m_HighHTML->setText(html);
    m_HighCSS->setText(css);
    m_HighJS->setText(script);
}

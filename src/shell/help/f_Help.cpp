// The help window: contents, page, history and title search over the help folder's pages.
#include "f_Help.h"

#include "CoreFileAccess.h"
#include "u_WindowSize.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int TopicRole = Qt::UserRole + 1;
// Narrower or lower, beside the main window, the contents and a page would not be read together.
constexpr QSize LeastBeside(700, 420);


const THelpTopic* TopicOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<const THelpTopic*>(item->data(0, TopicRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* MakeItem(const THelpTopic& topic)
{
    auto* item = new QTreeWidgetItem(QStringList{topic.Title});
    item->setData(0, TopicRole, QVariant::fromValue(reinterpret_cast<quintptr>(&topic)));
    item->setToolTip(0, topic.Title);
    for (const THelpTopic& child : topic.Children)
        item->addChild(MakeItem(child));
    return item;
}

// Shows the item when its title or one of its descendants' matches; true when shown.
bool FilterItem(QTreeWidgetItem* item, const QString& text)
{
    bool anyChild = false;
    for (int i = 0; i < item->childCount(); ++i)
        anyChild = FilterItem(item->child(i), text) || anyChild;
    const bool shown = text.isEmpty() || anyChild || item->text(0).contains(text, Qt::CaseInsensitive);
    item->setHidden(!shown);
    return shown;
}

QTreeWidgetItem* FindItem(QTreeWidget& tree, const THelpTopic* topic)
{
    for (QTreeWidgetItemIterator it(&tree); topic && *it; ++it)
        if (TopicOf(*it) == topic)
            return *it;
    return nullptr;
}

// The width the longest line of the contents needs, indentation included.
int WidestLine(QTreeWidget& tree)
{
    int widest = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        int depth = tree.rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* parent = (*it)->parent(); parent; parent = parent->parent())
            ++depth;
        widest = std::max(widest, tree.fontMetrics().horizontalAdvance((*it)->text(0)) + depth * tree.indentation() + 8);
    }
    return widest;
}

// The page view. Pages, pictures and style sheets come from the help folder only, after the links on
// their way are followed, and only when they are regular files (a FIFO would hold the window up);
// anything else is answered with nothing. Never with no answer at all: the document would then read
// the file itself, and a picture it cannot make of the answer it reads by its name, wherever that
// leads.
class THelpBrowser : public QTextBrowser
{
public:
    THelpBrowser(const THelpContents& contents, QWidget* parent)
        : QTextBrowser(parent)
        , m_Contents(contents)
    {
    }

    QVariant loadResource(int type, const QUrl& name) override
    {
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        const QByteArray bytes = m_Contents.IsInside(url) ? ReadRegular(url) : QByteArray();
        if (type != QTextDocument::ImageResource)
            return bytes;
        QImage picture;
        picture.loadFromData(bytes);
        if (picture.isNull()) {
            picture = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
        }
        return picture;
    }

private:
    static QByteArray ReadRegular(const QUrl& url)
    {
        QFile file;
        if (!url.isLocalFile() || !OpenRegularFile(file, url.toLocalFile()))
            return {};
        return file.readAll();
    }

    const THelpContents& m_Contents;
};

} // namespace

TForm_Help::TForm_Help(THelpContents contents, QWidget* home)
    : QWidget(home, Qt::Window)
    , m_Contents(std::move(contents))
    , m_Home(home)
    , m_Host(home)
{
    setObjectName(QStringLiteral("Form_Help"));
    setWindowTitle(tr("Velmora Help"));
    // The program ends with its main window, whether the help is still open or not.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_Back = new QToolButton(this);
    m_Back->setObjectName(QStringLiteral("ButtonBack"));
    m_Back->setText(tr("Back"));
    m_Back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_Back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_Back->setEnabled(false);
    m_Forward = new QToolButton(this);
    m_Forward->setObjectName(QStringLiteral("ButtonForward"));
    m_Forward->setText(tr("Forward"));
    m_Forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_Forward->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_Forward->setEnabled(false);

    m_Search = new QLineEdit(this);
    m_Search->setObjectName(QStringLiteral("SearchBox"));
    m_Search->setPlaceholderText(tr("Search titles"));
    m_Search->setClearButtonEnabled(true);

    m_Tree = new QTreeWidget(this);
    m_Tree->setObjectName(QStringLiteral("ContentsTree"));
    m_Tree->setHeaderHidden(true);
    m_Tree->setColumnCount(1);
    m_Tree->header()->setStretchLastSection(true);

    m_Browser = new THelpBrowser(m_Contents, this);
    m_Browser->setObjectName(QStringLiteral("HelpPage"));
    // Links are followed here: pages of the folder in the window, web and mail on the desktop.
    m_Browser->setOpenLinks(false);
    m_Browser->setOpenExternalLinks(false);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_Back);
    buttons->addWidget(m_Forward);
    buttons->addStretch(1);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_Search);
    leftLayout->addWidget(m_Tree, 1);

    auto* splitter = m_Splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("HelpSplitter"));
    splitter->addWidget(left);
    splitter->addWidget(m_Browser);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    connect(m_Back, &QToolButton::clicked, m_Browser, &QTextBrowser::backward);
    connect(m_Forward, &QToolButton::clicked, m_Browser, &QTextBrowser::forward);
    connect(m_Browser, &QTextBrowser::backwardAvailable, m_Back, &QToolButton::setEnabled);
    connect(m_Browser, &QTextBrowser::forwardAvailable, m_Forward, &QToolButton::setEnabled);
    connect(m_Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { LinkClicked(url); });
    connect(m_Browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) { PageChanged(url); });
    connect(m_Search, &QLineEdit::textChanged, this, [this](const QString& text) { FilterContents(text); });
    connect(m_Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (!m_FollowingPage && current)
            ShowTopic(*TopicOf(current));
    });
    // A click on the line already selected comes back to its topic after a link led elsewhere.
    connect(m_Tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (const THelpTopic* topic = TopicOf(item))
            ShowTopic(*topic);
    });

    BuildContents();
    // The contents as wide as their longest title (within reason), the page beside them.
    const int contentsWidth = std::clamp(WidestLine(*m_Tree) + 2 * m_Tree->frameWidth()
                                             + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12,
                                         220, 440);
    m_ContentsWidth = contentsWidth;
    splitter->setSizes({contentsWidth, 700});
    resize(contentsWidth + 700 + 2 * layout->contentsMargins().left() + splitter->handleWidth(), 660);
}

TForm_Help::~TForm_Help()
{
    if (m_Host && m_Host != m_Home)
        m_Host->removeEventFilter(this);
}

void TForm_Help::BuildContents()
{
    if (!m_Contents.IsValid())
        return;
    m_Tree->addTopLevelItem(MakeItem(m_Contents.Root()));
    m_Tree->expandAll();
}

void TForm_Help::ShowContext(int context)
{
    if (m_Contents.IsValid())
        ShowTopic(m_Contents.TopicOfContext(context));
}

void TForm_Help::ShowTopic(const THelpTopic& topic)
{
    const QUrl url = m_Contents.PageUrl(topic);
    if (m_Browser->source() != url)
        m_Browser->setSource(url);
    else
        PageChanged(url);
}

QString TForm_Help::PageTitle() const
{
    return m_Browser->documentTitle();
}

const THelpTopic* TForm_Help::SelectedTopic() const
{
    return TopicOf(m_Tree->currentItem());
}

void TForm_Help::LinkClicked(const QUrl& url)
{
    const QUrl target = m_Browser->source().resolved(url);
    const QString scheme = target.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
        if (OnOpenUrl)
            OnOpenUrl(target);
        return;
    }
    // Anything else outside the help folder is not the help's to show.
    if (m_Contents.IsInside(target))
        m_Browser->setSource(target);
}

void TForm_Help::PageChanged(const QUrl& url)
{
    const QString title = PageTitle();
    const QString helpTitle = tr("Velmora Help");
    setWindowTitle(title.isEmpty() || title == helpTitle ? helpTitle : helpTitle + QStringLiteral(" - ") + title);
    QTreeWidgetItem* item = FindItem(*m_Tree, m_Contents.TopicOfUrl(url));
    m_FollowingPage = true;
    if (item) {
        m_Tree->setCurrentItem(item);
        m_Tree->scrollToItem(item);
    } else {
        m_Tree->setCurrentItem(nullptr);
    }
    m_FollowingPage = false;
}

void TForm_Help::FilterContents(const QString& text)
{
    const QString wanted = text.trimmed();
    for (int i = 0; i < m_Tree->topLevelItemCount(); ++i)
        FilterItem(m_Tree->topLevelItem(i), wanted);
    m_Tree->expandAll();
}

// ---------------------------------------------------------------------------------------------
// Where the window lives
//
// While a dialog runs modally, every window outside it is blocked, this one too if it stayed with
// the main window. So the help opened from a modal dialog moves over that dialog (a window of its
// own that the dialog owns takes input), and moves back when the dialog closes, before the dialog
// could take it down with it.

namespace {
// The modal window other than Leaving that is open now, or nullptr.
QWidget* OpenModal(const QWidget* self, const QWidget* leaving)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == leaving || modal == self || !modal->isVisible())
        return nullptr;
    return modal;
}
} // namespace

void TForm_Help::Present()
{
    QWidget* modal = OpenModal(this, nullptr);
    MoveTo(modal ? modal : m_Home.data());
    // Beside the main window, so that its pages can be followed there; or where the user left it.
    if (!isVisible() && m_Home) {
        OpenBeside(*this, *m_Home, LeastBeside, m_Placed);
        if (!m_Placed) {
            // Made narrower than it asked, the window gives the page the larger part (the splitter,
            // laid out at the show, shares what it gets in these proportions).
            const int contents = std::min(m_ContentsWidth, width() * 2 / 5);
            m_Splitter->setSizes({contents, width() - contents});
        }
        m_Placed = true;
    }
    show();
    raise();
    activateWindow();
}

void TForm_Help::MoveTo(QWidget* host)
{
    if (parentWidget() == host)
        return;
    const bool shown = isVisible();
    const QRect place = geometry();
    if (m_Host && m_Host != m_Home)
        m_Host->removeEventFilter(this);
    setParent(host, windowFlags());
    m_Host = host;
    if (host && host != m_Home)
        host->installEventFilter(this);
    if (shown) {
        setGeometry(place);
        show();
    }
}

bool TForm_Help::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Host && m_Host != m_Home && event->type() == QEvent::Hide)
        HostHidden();
    return QWidget::eventFilter(watched, event);
}

void TForm_Help::HostHidden()
{
    QWidget* leaving = m_Host;
    QWidget* modal = OpenModal(this, leaving);
    MoveTo(modal ? modal : m_Home.data());
    if (modal || !isVisible())
        return;
    // The modal windows may be told of the one that closed only after it is hidden: look again once
    // the close is over.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && m_Host == m_Home)
            if (QWidget* still = OpenModal(this, nullptr))
                MoveTo(still);
    });
}

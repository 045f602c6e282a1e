// The About box: picture, rights notice, library credits, version line and the product's web pages.

#include "f_About.h"

#include "VelmoraSettings.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>

namespace
{
// The dialog has a fixed size; the picture is ClientWidth - 16 = 290 pixels wide, which fits
// inside the layout's 8-pixel margins on each side.
constexpr int ClientWidth = 306;
constexpr int ClientHeight = 449;

// The box's picture, drawn here so that the program carries no image file for it.
QPixmap AboutPicture(int width, int height)
{
    // A new QPixmap's contents are undefined, so the gradient filling the whole rectangle is what
    // gives every pixel its colour.
    QPixmap picture(width, height);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0.0, QColor(0x1F, 0x3A, 0x68));
    sky.setColorAt(1.0, QColor(0x4F, 0x8F, 0xD8));
    painter.fillRect(picture.rect(), sky);

    // A stack of page frames, the thing the program edits.
    for (int i = 0; i < 3; ++i) {
        // Each frame is shifted 16 right and 12 down from the one before, and its fill alpha rises
        // 40, 70, 100; the last frame covers (66,52) to (162,124).
        const QRectF page(34 + i * 16, 28 + i * 12, 96, 72);
        painter.setPen(QPen(QColor(255, 255, 255, 220), 2));
        painter.setBrush(QColor(255, 255, 255, 40 + i * 30));
        painter.drawRoundedRect(page, 6, 6);
    }
    painter.setBrush(QColor(0xBD, 0xCD, 0xF9));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(132, 108), 9, 9);

    QFont title = painter.font();
    title.setPointSize(26);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    // With the height of 200 used by the constructor, the title band spans y 130 to 170 and the
    // subtitle band spans 168 to 188; both are centred across the full width.
    painter.drawText(QRect(0, height - 70, width, 40), Qt::AlignCenter,
                     QString::fromLatin1(VelmoraSettings::ProductName));
    QFont subtitle = painter.font();
    subtitle.setPointSize(9);
    subtitle.setBold(false);
    painter.setFont(subtitle);
    painter.drawText(QRect(0, height - 32, width, 20), Qt::AlignCenter,
                     QStringLiteral("Visual designer of interactive web pages"));
    return picture;
}
} // namespace

TFormAbout::TFormAbout(QWidget* parent, TUrlOpener urlOpener)
    : QDialog(parent)
    , m_UrlOpener(std::move(urlOpener))
    , m_Lblversion(new QLabel(this))
    , m_Button1(new QPushButton(QStringLiteral("&OK"), this))
    , m_Button2(new QPushButton(QStringLiteral("WebSite..."), this))
    , m_Button3(new QPushButton(QStringLiteral("Contact..."), this))
{
    // An empty opener falls back to the desktop's URL handler, so OpenAddress can always call
    // m_UrlOpener.
    if (!m_UrlOpener)
        m_UrlOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("About Velmora"));
    setFixedSize(ClientWidth, ClientHeight);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(AboutPicture(ClientWidth - 16, 200));

    auto* rights = new QLabel(this);
    rights->setObjectName(QStringLiteral("lblRights"));
    rights->setTextFormat(Qt::PlainText);
    rights->setWordWrap(true);
    rights->setAlignment(Qt::AlignCenter);
    rights->setText(QStringLiteral("Velmora\nCopyright \u00A9 The Velmora developers.\n"
                                   "All rights reserved."));

    auto* credits = new QLabel(this);
    credits->setObjectName(QStringLiteral("lblCredits"));
    credits->setTextFormat(Qt::PlainText);
    credits->setWordWrap(true);
    credits->setAlignment(Qt::AlignCenter);
    QFont small = credits->font();
    // The credits use 85% of the label's default point size so that the long list fits the narrow
    // box.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    credits->setFont(small);
    credits->setText(QStringLiteral(
        "This product contains Qt (\u00A9 The Qt Company Ltd.), pugixml (\u00A9 Arseny "
        "Kapoulkine), libzip (\u00A9 Dieter Baron and Thomas Klausner), QScintilla (\u00A9 "
        "Riverbank Computing Limited) and GNU Aspell (\u00A9 Kevin Atkinson)."));

    // Borderless, read-only and selectable so that it can be copied into a message; it wraps,
    // since system names here are longer than the box is wide.
    m_Lblversion->setObjectName(QStringLiteral("lblversion"));
    m_Lblversion->setTextFormat(Qt::PlainText);
    m_Lblversion->setWordWrap(true);
    m_Lblversion->setAlignment(Qt::AlignCenter);
    m_Lblversion->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    // Making OK the default button lets Enter accept the dialog.
    m_Button1->setDefault(true);
    connect(m_Button1, &QPushButton::clicked, this, &TFormAbout::Button1Click);
    connect(m_Button2, &QPushButton::clicked, this, &TFormAbout::Button2Click);
    connect(m_Button3, &QPushButton::clicked, this, &TFormAbout::Button3Click);

    // The web buttons sit on the left, and the stretch pushes OK to the right edge.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_Button2);
    buttons->addWidget(m_Button3);
    buttons->addStretch(1);
    buttons->addWidget(m_Button1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addWidget(rights);
    layout->addWidget(credits);
    layout->addStretch(1);
    layout->addWidget(m_Lblversion);
    layout->addLayout(buttons);

    // Runs last, after the version label exists and is configured.
    FormCreate();
}

TFormAbout::~TFormAbout() = default;

// Each part is simplified and empty parts are dropped, so a system name " Foo\n 12 " with an empty
// kernel version gives "Velmora v1.4.5 [Foo 12]"; if both are empty the result ends in "[]".
QString TFormAbout::FormatVersionText(const QString& systemName, const QString& kernelVersion)
{
    // The system's own texts may hold line breaks or runs of blanks; the line shows one line.
    QStringList parts;
    for (const QString& part : {systemName.simplified(), kernelVersion.simplified()})
        if (!part.isEmpty())
            parts << part;
    return QStringLiteral("%1 v%2 [%3]")
        .arg(QString::fromLatin1(VelmoraSettings::ProductName),
             QString::fromLatin1(VelmoraSettings::ProductVersion), parts.join(QLatin1Char(' ')));
}

void TFormAbout::FormCreate()
{
    m_Lblversion->setText(
        FormatVersionText(QSysInfo::prettyProductName(), QSysInfo::kernelVersion()));
}

// FormKeyPress handles the key first; only a key it ignores goes on to QDialog's default handling,
// so Escape is not processed twice.
void TFormAbout::keyPressEvent(QKeyEvent* event)
{
    FormKeyPress(event);
    if (!event->isAccepted())
        QDialog::keyPressEvent(event);
}

void TFormAbout::FormKeyPress(QKeyEvent* event)
{
    // Escape closes the dialog with the Rejected result and accepts the event; every other key is
    // marked ignored so that keyPressEvent passes it to the base class.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        reject();
        return;
    }
    event->ignore();
}

void TFormAbout::Button1Click()
{
    accept();
}

void TFormAbout::Button2Click()
{
    OpenAddress(VelmoraSettings::WebSiteUrl);
}

void TFormAbout::Button3Click()
{
    OpenAddress(VelmoraSettings::ContactUrl);
}

// The opener returns false when the address cannot be opened, and the user then sees a warning
// titled like the box that shows the address in display form.
void TFormAbout::OpenAddress(const char* address)
{
    const QUrl url(QString::fromLatin1(address));
    if (!m_UrlOpener(url))
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("The address %1 could not be opened.")
                                 .arg(url.toDisplayString()));
}

// The "Please wait ..." window shown during long operations, with its progress bar.

#include "f_SaveLoad.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>

namespace
{
constexpr int ClientWidth = 395;
constexpr int ClientHeight = 97;
} // namespace

TFormSaveLoad::TFormSaveLoad(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowStaysOnTopHint)
    , m_LblDescription(new QLabel(this))
    , m_ProgressBar(new QProgressBar(this))
    , m_LblAction(new QLabel(this))
{
    setObjectName(QStringLiteral("FormSaveLoad"));
    setWindowTitle(QStringLiteral("Please wait ..."));
    setFixedSize(ClientWidth, ClientHeight);

    m_LblDescription->setObjectName(QStringLiteral("lblDescription"));
    m_ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_LblAction->setObjectName(QStringLiteral("lblAction"));

    // Descriptions carry file names; never let them be read as markup.
    for (QLabel* label : {m_LblDescription, m_LblAction}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    QFont bold = m_LblDescription->font();
    bold.setBold(true);
    m_LblDescription->setFont(bold);

    m_ProgressBar->setRange(0, 100);
    m_ProgressBar->setValue(0);
    m_ProgressBar->setTextVisible(false);

    // Fixed places: two lines of description, the bar, two lines of step text.
    constexpr int Margin = 8;
    constexpr int Width = ClientWidth - 2 * Margin;
    m_LblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_LblAction->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_LblDescription->setGeometry(Margin, 4, Width, 36);
    m_ProgressBar->setGeometry(Margin, 42, Width, 18);
    m_LblAction->setGeometry(Margin, 63, Width, 32);
}

TFormSaveLoad::~TFormSaveLoad() = default;

void TFormSaveLoad::UpdateProgress(QObject* /*sender*/, const QString& description,
                                   const QString& stepCaption, int position, int max)
{
    if (!isVisible())
        return;

    m_LblDescription->setText(description);
    m_LblAction->setText(stepCaption);
    // A maximum below one would turn the bar into a busy indicator (or move its minimum), and a
    // position outside the range would be dropped: keep an empty bar and clamp instead.
    const int maximum = std::max(max, 1);
    m_ProgressBar->setMaximum(maximum);
    m_ProgressBar->setValue(max < 1 ? 0 : std::clamp(position, 0, maximum));

    // The event loop does not run until the operation ends, so paint now.
    m_LblDescription->repaint();
    m_ProgressBar->repaint();
    m_LblAction->repaint();
}

void TFormSaveLoad::showEvent(QShowEvent* event)
{
    CentreOnScreen();
    QWidget::showEvent(event);
}

void TFormSaveLoad::CentreOnScreen()
{
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

// What the action editor and its parameter dialogs share: frame, OK and Cancel, placement, colours.

#include "u_ActionDialogSupport.h"

#include "CoreUtils.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

void SetUpToolDialog(QDialog& dialog, const QString& caption, QSize clientSize, bool sizeable)
{
    dialog.setWindowTitle(caption);
    // setWindowFlags replaces all earlier flags, which leaves a tool window with just a title and
    // a close button.
    dialog.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // When the dialog is sizeable, only its size is set; otherwise setFixedSize pins both its
    // minimum and maximum to clientSize.
    if (sizeable)
        dialog.resize(clientSize);
    else
        dialog.setFixedSize(clientSize);
}

const QWidget* OwnerWindow(const QDialog& dialog)
{
    const QWidget* parent = dialog.parentWidget();
    return parent ? parent->window() : nullptr;
}

void CentreDialog(QDialog& dialog, const QWidget* window)
{
    QRect area;
    // A visible window's frame comes first, then the dialog's own screen, then the primary screen;
    // if there is none, the area stays empty and the dialog is not moved.
    if (window && window->isVisible())
        area = window->frameGeometry();
    else if (QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (!area.isEmpty())
        dialog.move(area.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
}

std::optional<QString> ChooseHTMLColor(QWidget* parent, const QString& current)
{
    const std::uint32_t value = HTMLToColor(current);
    // The value is read with red in the low byte, green in the next byte and blue in bits 16 to
    // 23, and ColorToHTML below is given the same layout back.
    QColorDialog dialog(QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)), parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor chosen = dialog.selectedColor();
    return ColorToHTML(std::uint32_t(chosen.red()) | (std::uint32_t(chosen.green()) << 8) |
                       (std::uint32_t(chosen.blue()) << 16));
}

TOkCancel AddOkCancel(QDialog& dialog, int top)
{
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    ok->setDefault(true);
    const int width = 75;
    // The buttons sit 8 px inside the right edge: with a width of 305, Cancel is at x = 222 and OK
    // at 297 - 150 - 6 = 141.
    const int right = dialog.width() - 8;
    cancel->setGeometry(right - width, top, width, 25);
    ok->setGeometry(right - 2 * width - 6, top, width, 25);
    return {ok, cancel};
}

QLabel* AddLabel(QWidget& parent, const QString& text, const QRect& geometry, bool bold)
{
    auto* label = new QLabel(text, &parent);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->setGeometry(geometry);
    return label;
}

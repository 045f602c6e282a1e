// The pictures of the inspector's rows and cell editors, and how a row paints its value.

#include "c_VLPropertyItemDisplay.h"

#include "c_VLPropertiesView.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionViewItem>

#include <algorithm>

// Outside any namespace, as Qt's resource initialisation requires; the static library's resource
// object is only linked when something calls it.
static void InitPropertyPictureResources()
{
    // Registers the library's compiled-in resources, so that the ":/properties/" paths below
    // resolve.
    Q_INIT_RESOURCE(properties);
}

namespace {

const QHash<QString, QPixmap>& Pictures()
{
    // Built once on first use, after the resources are registered; a function-local static is
    // initialised only once, even with several threads.
    static const QHash<QString, QPixmap> pictures = [] {
        InitPropertyPictureResources();
        QHash<QString, QPixmap> result;
        for (const char* name :
             {"ALIGNMENTLEFT", "ALIGNMENTCENTER", "ALIGNMENTRIGHT", "BORDERSTYLEOUTSET", "BORDERSTYLEINSET",
              "BORDERSTYLENONE", "BORDERSTYLESOLID", "BTNREPEAT", "BTNXREPEAT", "BTNYREPEAT", "BTNNOREPEAT", "BTNOPEN",
              "BTNCLEAR", "BTNRESETSIZE", "FONTSTYLEBOLD", "FONTSTYLEITALIC"}) {
            const QString key = QString::fromLatin1(name);
            // A name with no matching resource yields a null pixmap rather than an error, and its
            // key is still inserted.
            result.insert(key, QPixmap(QStringLiteral(":/properties/%1.svg").arg(key)));
        }
        return result;
    }();
    return pictures;
}

} // namespace

const QPixmap& PropertyPicture(QStringView name)
{
    // Unknown names get this null pixmap; either way the returned reference stays valid for the
    // program's life.
    static const QPixmap none;
    const auto& pictures = Pictures();
    const auto found = pictures.constFind(name.toString());
    return found == pictures.constEnd() ? none : *found;
}

const std::vector<QPixmap>& BorderStylePictures()
{
    // Index order follows TVLBorderStyleItem's list, so index 0 ("default") reuses the outset
    // picture, the same as index 3 ("outset").
    static const std::vector<QPixmap> pictures{PropertyPicture(u"BORDERSTYLEOUTSET"), PropertyPicture(u"BORDERSTYLEINSET"),
                                               PropertyPicture(u"BORDERSTYLENONE"), PropertyPicture(u"BORDERSTYLEOUTSET"),
                                               PropertyPicture(u"BORDERSTYLESOLID")};
    return pictures;
}

QString ShownPart(const QString& text, int width)
{
    // Treats the pixel width as a cap on characters: a cell 100 pixels wide keeps at most 101
    // characters before elidedText measures them, and a negative width keeps 1.
    qsizetype length = qsizetype(std::max(width, 0)) + 1;
    if (text.size() <= length)
        return text;
    // If the cut would end on the first half of a surrogate pair, that half is dropped too: a
    // length of 101 becomes 100.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

int WidestLine()
{
    // Fallback without a screen: a wide desktop.
    int widest = 7680;
    // Takes the widest virtual desktop among all screens; with no screens the 7680 fallback
    // stands.
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!screens.isEmpty()) {
        widest = 0;
        for (const QScreen* screen : screens)
            widest = std::max(widest, screen->virtualSize().width());
    }
    return widest;
}

void TTextualItemDisplay::Paint(const TCustomPropertyItem& row, QPainter& painter, const QRect& rect,
                                const QStyleOptionViewItem& option) const
{
    painter.save();
    // A row without its own font or a valid colour paints with the option's font and the palette's
    // text colour.
    QFont font = row.ValueFont() ? *row.ValueFont() : option.font;
    painter.setFont(font);
    const QColor color = row.ValueColor().isValid() ? row.ValueColor() : option.palette.color(QPalette::Text);
    painter.setPen(color);
    // Leaves a 3-pixel margin on the left and a 2-pixel margin on the right inside the cell.
    const QRect textRect = rect.adjusted(3, 0, -2, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(ShownPart(row.DisplayText(), textRect.width()), Qt::ElideRight,
                                                   textRect.width()));
    painter.restore();
}

void TVLComboBoxItemDisplay::Paint(const TCustomPropertyItem& row, QPainter& painter, const QRect& rect,
                                   const QStyleOptionViewItem& option) const
{
    const auto* list = dynamic_cast<const TComboBoxItem*>(&row);
    // Rows that are not combo rows get index -1 and fall through to the plain text painting.
    const int index = list ? int(list->Lines().indexOf(row.Value())) : -1;
    // Paints text only when there are no pictures, the value is not in the list, or the value's
    // index lies past the last picture.
    if (!list || !list->Images() || index < 0 || index >= int(list->Images()->size())) {
        TTextualItemDisplay::Paint(row, painter, rect, option);
        return;
    }
    const QPixmap& picture = (*list->Images())[std::size_t(index)];
    // The white fill reaches one pixel past the cell on every side, under the picture.
    painter.fillRect(rect.adjusted(-1, -1, 1, 1), Qt::white);
    // The picture is centred vertically: a 16-pixel picture in a 20-pixel row starts 2 pixels
    // down.
    painter.drawPixmap(rect.left() + 2, rect.top() + (rect.height() - picture.height()) / 2, picture);
    // The value's name beside its picture, so that equal pictures ("default", "outset") stay apart.
    TTextualItemDisplay::Paint(row, painter, rect.adjusted(picture.width() + 4, 0, 0, 0), option);
}

#pragma once

// The pictures of the inspector's rows and cell editors, and how a row paints its value.

#include <QPixmap>
#include <QString>
#include <QStringView>

#include <vector>

class QPainter;
class QRect;
class QStyleOptionViewItem;
class TCustomPropertyItem;

// The inspector's pictures, read once from the program's resources under their own names
// ("ALIGNMENTLEFT", "BTNOPEN", "FONTSTYLEBOLD", ...); a null pixmap for an unknown name.
const QPixmap& PropertyPicture(QStringView name);

// The border styles' image list, in the order of the style list's values: "default" and "outset"
// share the outset picture.
const std::vector<QPixmap>& BorderStylePictures();

// The part of a value's text that a row shows and measures on a line Width pixels wide: no more
// characters than the line has pixels (a character that shows takes at least one), cut without
// splitting a surrogate pair. A value of any length then costs a row what one line costs, and a
// cut text is still wider than the line, so that it is drawn with its ellipsis.
QString ShownPart(const QString& text, int width);
// The widest line a row may be given: the width of the widest screen's desktop.
int WidestLine();

// Paints a row's value into Rect: the value text, or what a kind draws instead.
class TTextualItemDisplay
{
public:
    virtual ~TTextualItemDisplay() = default;
    virtual void Paint(const TCustomPropertyItem& row, QPainter& painter, const QRect& rect,
                       const QStyleOptionViewItem& option) const;
};

// Paints a list row's value as the picture of that value (its index in the row's Lines), on white;
// a value without a picture is painted as text.
class TVLComboBoxItemDisplay : public TTextualItemDisplay
{
public:
    void Paint(const TCustomPropertyItem& row, QPainter& painter, const QRect& rect,
               const QStyleOptionViewItem& option) const override;
};

#pragma once

// Item tags held as comma text: a hyperlink's tag is the two strings target ("self" or "blank")
// and address, in this order.

#include <QString>
#include <QStringList>

// Comma text: strings separated by commas; a string holding a blank, a comma, a double quote or a
// control character is written in double quotes with its quotes doubled.
QString StringsToCommaText(const QStringList& strings);
// Reads comma text; unquoted strings also end at blanks, as the comma text of the tags always did.
QStringList CommaTextToStrings(const QString& text);

// What a hyperlink tag says: the address as typed and whether it opens a new window. HasTarget is
// false for a tag that is a lone address.
struct TRTLink
{
    QString Address;
    bool HasTarget = false;
    bool Blank = false;
};
// Two strings: target (first string "blank", ignoring case, opens a new window) and address; one
// string: a lone address; anything else: no link (empty address).
TRTLink LinkFromTag(const QString& tag);
// The tag of a link: "blank" or "self", then the address.
QString TagFromLink(const QString& address, bool blank);

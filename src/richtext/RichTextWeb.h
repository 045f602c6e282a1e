#pragma once

// The web form of rich text: a style sheet of one rule per style and the body HTML of a document
// whose items refer to those rules. Every text and attribute is escaped for its place; colours and
// sizes are written from numbers.

#include "RichTextDocument.h"
#include "RichTextTags.h"

#include <QString>

#include <functional>

// What the writer asks of its caller.
struct TRTWebHooks
{
    // The address of a picture's file once it is written ("images/imgText1.png"); empty when none
    // was written, and the picture then has no src.
    std::function<QString(const TRTPicture&)> SavePicture;
    // What a hyperlink tag links to; LinkFromTag when unset.
    std::function<TRTLink(const QString& tag)> Link;
    // A safe CSS font-family value for a font name (required).
    std::function<QString(const QString&)> FontFamily;
};

// The class names of the rules; they never start with "Cl" (the components' own rules).
QString TextStyleClass(int number);
QString ParaStyleClass(int number);

// One line per rule: every text style, a hover rule for link styles with hover colours, and every
// paragraph style, which sets each box property itself (the page's rules never reach it).
QString RichTextCSS(const TRTStyleSheet& styles, const TRTWebHooks& hooks);
// Body content only, one line per paragraph (tables one line per row part): significant blanks as
// &nbsp;, empty paragraphs keep their height, breaks as <br>, links with their href and a target of
// _blank or _self only.
QString RichTextBodyHTML(const TRTDocument& document, const TRTStyleSheet& styles, const TRTWebHooks& hooks);

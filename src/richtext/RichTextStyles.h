#pragma once

// Text and paragraph styles as values, and the style sheet that numbers them: find-equal-or-append,
// reset to the first entries, merge of another sheet's text and compaction to the styles in use.

#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

struct TRTDocument;

// ARGB colour; an alpha of 0 means "no colour" where a style allows none (backgrounds, hover).
using TRTColor = std::uint32_t;
constexpr TRTColor RTNoColor = 0;
constexpr TRTColor RTBlack = 0xFF000000u;

constexpr int RTMinFontSize = 1;
constexpr int RTMaxFontSize = 1638;
constexpr int RTMaxCharSpacing = 1000;

// The sides of a paragraph's border whose line is drawn (a hidden side keeps its room).
enum TRTBorderSide : std::uint8_t { RTSideTop = 1, RTSideBottom = 2, RTSideLeft = 4, RTSideRight = 8 };
constexpr std::uint8_t RTAllSides = RTSideTop | RTSideBottom | RTSideLeft | RTSideRight;

enum class TRTAlignment : std::uint8_t { Left, Center, Right, Justify };
enum class TRTBorderStyle : std::uint8_t { None, Solid, Double, Dashed, Dotted };

// A character format. Equality compares the formatting only: Name and Standard do not count.
struct TRTTextStyle
{
    QString Name;
    bool Standard = true;
    QString FontName = QStringLiteral("Arial");
    int Size = 10;                  // points, RTMinFontSize..RTMaxFontSize
    TRTColor Color = RTBlack;
    TRTColor BackColor = RTNoColor;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool Overline = false;
    bool AllCaps = false;
    int CharSpacing = 0;            // pixels added between characters (negative: condensed), ±RTMaxCharSpacing
    bool Jump = false;              // a hyperlink style: its items' tags give the address
    TRTColor HoverColor = RTNoColor;
    TRTColor HoverBackColor = RTNoColor;

    bool operator==(const TRTTextStyle& other) const;
};

// A paragraph format, with the border that QTextBlockFormat cannot hold. Equality as for text styles.
struct TRTParaStyle
{
    QString Name;
    bool Standard = true;
    TRTAlignment Alignment = TRTAlignment::Left;
    int SpaceBefore = 0;            // pixels, all four 0..1000
    int SpaceAfter = 0;
    int LeftIndent = 0;
    int RightIndent = 0;
    int FirstIndent = 0;            // -1000..1000
    int LineSpacing = 100;          // percent of the normal line, 50..400
    TRTColor BackColor = RTNoColor;
    TRTBorderStyle BorderStyle = TRTBorderStyle::None;
    int BorderWidth = 1;            // 0..20
    TRTColor BorderColor = RTBlack;
    int BorderPadding = 0;          // 0..100
    std::uint8_t BorderSides = RTAllSides;

    bool operator==(const TRTParaStyle& other) const;
};

// Puts every field of a style into its range (colours keep alpha 255 or 0).
void ClampStyle(TRTTextStyle& style);
void ClampStyle(TRTParaStyle& style);

// The numbered text and paragraph styles a document's items refer to.
struct TRTStyleSheet
{
    std::vector<TRTTextStyle> TextStyles;
    std::vector<TRTParaStyle> ParaStyles;

    // One text style "Font Style" (Arial 10, black) and one paragraph style "Default" (space after 5).
    static TRTStyleSheet Initial();

    // The style of a number; a number outside the table reads as 0, an empty table as the defaults.
    const TRTTextStyle& Text(int number) const;
    const TRTParaStyle& Para(int number) const;
    // The first style equal to Style (index 0 first); when there is none, a copy with Standard
    // false is appended. Returns its number.
    int FindOrAddText(const TRTTextStyle& style);
    int FindOrAddPara(const TRTParaStyle& style);
    // Keeps the first text style and the first paragraph style only.
    void Reset();

    bool operator==(const TRTStyleSheet& other) const = default;
};

// A sheet with an index of its styles by value, so that find-equal-or-append stays constant-time
// on the large shared table of an export (a search of the whole table per style would grow with
// the square of the page). The sheet changes only through it.
class TRTIndexedStyleSheet
{
public:
    explicit TRTIndexedStyleSheet(TRTStyleSheet sheet);

    const TRTStyleSheet& Sheet() const { return m_Sheet; }
    // As TRTStyleSheet's: the first equal style's number, or a copy appended with Standard false.
    int FindOrAddText(const TRTTextStyle& style);
    int FindOrAddPara(const TRTParaStyle& style);
    void Reset();

private:
    void Rebuild();

    TRTStyleSheet m_Sheet;
    // Style hash to the numbers of the styles with that hash.
    std::unordered_multimap<std::size_t, int> m_Texts;
    std::unordered_multimap<std::size_t, int> m_Paras;
};

// Renumbers Document, whose numbers refer to Source, onto Target, finding or appending each style it uses.
void MergeStyles(TRTStyleSheet& target, const TRTStyleSheet& source, TRTDocument& document);
void MergeStyles(TRTIndexedStyleSheet& target, const TRTStyleSheet& source, TRTDocument& document);
// The sheet of exactly the styles Document uses, in their former order; Document is renumbered.
TRTStyleSheet CompactStyles(const TRTStyleSheet& styles, TRTDocument& document);
// Replaces every style number that Styles does not hold by 0.
void ClampStyleNumbers(TRTDocument& document, int textStyles, int paraStyles);

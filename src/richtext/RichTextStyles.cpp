// Text and paragraph styles as values, and the style sheet that numbers them.

#include "RichTextStyles.h"

#include "RichTextDocument.h"

#include <QHashFunctions>

#include <algorithm>
#include <unordered_map>

namespace {

// Equality goes through these tuples, so Name and Standard never make two styles differ; a field
// left out of a tuple would be ignored by every find-or-add.
auto TextKey(const TRTTextStyle& s)
{
    return std::tie(s.FontName, s.Size, s.Color, s.BackColor, s.Bold, s.Italic, s.Underline, s.StrikeOut, s.Overline,
                    s.AllCaps, s.CharSpacing, s.Jump, s.HoverColor, s.HoverBackColor);
}

auto ParaKey(const TRTParaStyle& s)
{
    return std::tie(s.Alignment, s.SpaceBefore, s.SpaceAfter, s.LeftIndent, s.RightIndent, s.FirstIndent,
                    s.LineSpacing, s.BackColor, s.BorderStyle, s.BorderWidth, s.BorderColor, s.BorderPadding,
                    s.BorderSides);
}

// A colour is either fully opaque or "none".
TRTColor ClampColor(TRTColor color, bool allowNone)
{
    // Only the alpha byte decides: with none allowed, 0x00123456 becomes RTNoColor, while without
    // it the same value becomes 0xFF123456. A partly transparent 0x80FF0000 always becomes the
    // opaque 0xFFFF0000.
    if (allowNone && (color >> 24) == 0)
        return RTNoColor;
    return color | 0xFF000000u;
}

template <class T>
int FindOrAdd(std::vector<T>& table, const T& style)
{
    // A linear search that returns the lowest equal number, so a table holding duplicates always
    // answers with the earliest of them.
    const auto found = std::find(table.begin(), table.end(), style);
    if (found != table.end())
        return int(found - table.begin());
    table.push_back(style);
    // The appended copy keeps the caller's Name but is marked as not standard, whatever the
    // argument said.
    table.back().Standard = false;
    return int(table.size()) - 1;
}

// Hashes of the fields that equality compares.
std::size_t StyleHash(const TRTTextStyle& s)
{
    // Every field hashed here is also compared by ==, so equal styles always land in the same
    // bucket. Styles that differ only in fields left out here share a hash and are told apart by
    // the equality test below.
    return qHashMulti(0, s.FontName, s.Size, s.Color, s.BackColor, s.Bold, s.Italic, s.Underline, s.StrikeOut, s.Jump,
                      s.HoverColor, s.HoverBackColor);
}

std::size_t StyleHash(const TRTParaStyle& s)
{
    return qHashMulti(0, int(s.Alignment), s.SpaceBefore, s.SpaceAfter, s.LeftIndent, s.RightIndent, s.FirstIndent,
                      s.LineSpacing, s.BackColor, int(s.BorderStyle), s.BorderWidth, s.BorderColor, s.BorderPadding);
}

template <class T>
int IndexedFindOrAdd(std::vector<T>& table, std::unordered_multimap<std::size_t, int>& index, const T& style)
{
    // Returns the same number as FindOrAdd would on this table, but looks only at the styles
    // sharing the hash.
    const std::size_t hash = StyleHash(style);
    // The first equal style, as the search of the table finds it.
    int found = -1;
    // The order within a bucket is unspecified, and a sheet handed to the constructor may hold
    // duplicates. Taking the smallest equal number keeps the answer the same as a front-to-back
    // search.
    const auto [begin, end] = index.equal_range(hash);
    for (auto it = begin; it != end; ++it)
        if ((found < 0 || it->second < found) && table[size_t(it->second)] == style)
            found = it->second;
    if (found >= 0)
        return found;
    table.push_back(style);
    table.back().Standard = false;
    const int number = int(table.size()) - 1;
    // The new entry must go into the index, or a later equal style would be appended a second
    // time.
    index.emplace(hash, number);
    return number;
}

template <class T>
void IndexAll(const std::vector<T>& table, std::unordered_multimap<std::size_t, int>& index)
{
    // The index is rebuilt from scratch, so numbers removed by a reset cannot linger.
    index.clear();
    for (size_t i = 0; i < table.size(); ++i)
        index.emplace(StyleHash(table[i]), int(i));
}

template <class Sheet>
void MergeInto(Sheet& target, const TRTStyleSheet& source, TRTDocument& document)
{
    // Each source style is looked up once, however often the text uses it.
    std::unordered_map<int, int> text, para;
    // The document's numbers are rewritten in place. The maps memoise by source number, so a style
    // used a thousand times costs one lookup, and a number seen again is not remapped twice.
    ForEachStyleNumber(
        document,
        [&](int& n) {
            const auto [it, added] = text.try_emplace(n, 0);
            if (added)
                it->second = target.FindOrAddText(source.Text(n));
            n = it->second;
        },
        [&](int& n) {
            const auto [it, added] = para.try_emplace(n, 0);
            if (added)
                it->second = target.FindOrAddPara(source.Para(n));
            n = it->second;
        });
}

template <class T>
const T& StyleAt(const std::vector<T>& table, int number)
{
    // An empty table reads as a default-constructed style. The static keeps the returned reference
    // valid after the call.
    static const T defaults;
    if (table.empty())
        return defaults;
    // A negative number, or one past the end, reads style 0.
    return table[number >= 0 && size_t(number) < table.size() ? size_t(number) : 0];
}

} // namespace

bool TRTTextStyle::operator==(const TRTTextStyle& other) const { return TextKey(*this) == TextKey(other); }

bool TRTParaStyle::operator==(const TRTParaStyle& other) const { return ParaKey(*this) == ParaKey(other); }

void ClampStyle(TRTTextStyle& s)
{
    s.Size = std::clamp(s.Size, RTMinFontSize, RTMaxFontSize);
    s.CharSpacing = std::clamp(s.CharSpacing, -RTMaxCharSpacing, RTMaxCharSpacing);
    s.Color = ClampColor(s.Color, false);
    s.BackColor = ClampColor(s.BackColor, true);
    s.HoverColor = ClampColor(s.HoverColor, true);
    s.HoverBackColor = ClampColor(s.HoverBackColor, true);
}

void ClampStyle(TRTParaStyle& s)
{
    // The enum is unsigned, so any stored value beyond Justify becomes Justify.
    s.Alignment = TRTAlignment(std::min(int(s.Alignment), int(TRTAlignment::Justify)));
    for (int* space : {&s.SpaceBefore, &s.SpaceAfter, &s.LeftIndent, &s.RightIndent})
        *space = std::clamp(*space, 0, 1000);
    s.FirstIndent = std::clamp(s.FirstIndent, -1000, 1000);
    s.LineSpacing = std::clamp(s.LineSpacing, 50, 400);
    s.BackColor = ClampColor(s.BackColor, true);
    s.BorderStyle = TRTBorderStyle(std::min(int(s.BorderStyle), int(TRTBorderStyle::Dotted)));
    s.BorderWidth = std::clamp(s.BorderWidth, 0, 20);
    s.BorderColor = ClampColor(s.BorderColor, false);
    s.BorderPadding = std::clamp(s.BorderPadding, 0, 100);
    // Bits above the four sides are dropped.
    s.BorderSides &= RTAllSides;
}

TRTStyleSheet TRTStyleSheet::Initial()
{
    TRTStyleSheet sheet;
    // The defaults give Arial 10 in black; the paragraph style differs from its defaults only by
    // space after 5.
    TRTTextStyle text;
    text.Name = QStringLiteral("Font Style");
    sheet.TextStyles.push_back(text);
    TRTParaStyle para;
    para.Name = QStringLiteral("Default");
    para.SpaceAfter = 5;
    sheet.ParaStyles.push_back(para);
    return sheet;
}

const TRTTextStyle& TRTStyleSheet::Text(int number) const { return StyleAt(TextStyles, number); }

const TRTParaStyle& TRTStyleSheet::Para(int number) const { return StyleAt(ParaStyles, number); }

int TRTStyleSheet::FindOrAddText(const TRTTextStyle& style) { return FindOrAdd(TextStyles, style); }

int TRTStyleSheet::FindOrAddPara(const TRTParaStyle& style) { return FindOrAdd(ParaStyles, style); }

void TRTStyleSheet::Reset()
{
    // Keeps the first entries. An empty table stays empty.
    if (TextStyles.size() > 1)
        TextStyles.resize(1);
    if (ParaStyles.size() > 1)
        ParaStyles.resize(1);
}

void MergeStyles(TRTStyleSheet& target, const TRTStyleSheet& source, TRTDocument& document)
{
    MergeInto(target, source, document);
}

void MergeStyles(TRTIndexedStyleSheet& target, const TRTStyleSheet& source, TRTDocument& document)
{
    MergeInto(target, source, document);
}

TRTIndexedStyleSheet::TRTIndexedStyleSheet(TRTStyleSheet sheet) : m_Sheet(std::move(sheet))
{
    Rebuild();
}

int TRTIndexedStyleSheet::FindOrAddText(const TRTTextStyle& style)
{
    return IndexedFindOrAdd(m_Sheet.TextStyles, m_Texts, style);
}

int TRTIndexedStyleSheet::FindOrAddPara(const TRTParaStyle& style)
{
    return IndexedFindOrAdd(m_Sheet.ParaStyles, m_Paras, style);
}

void TRTIndexedStyleSheet::Reset()
{
    m_Sheet.Reset();
    // The numbers above 0 are gone, so the index must be rebuilt to match the shrunken tables.
    Rebuild();
}

void TRTIndexedStyleSheet::Rebuild()
{
    IndexAll(m_Sheet.TextStyles, m_Texts);
    IndexAll(m_Sheet.ParaStyles, m_Paras);
}

TRTStyleSheet CompactStyles(const TRTStyleSheet& styles, TRTDocument& document)
{
    // After clamping, every number is in range, except the 0 given to an empty table; the size
    // checks below skip that case.
    ClampStyleNumbers(document, int(styles.TextStyles.size()), int(styles.ParaStyles.size()));
    // -1 marks an unused style and 0 a used one, until the loops below turn each used entry into
    // its new number.
    std::vector<int> textMap(styles.TextStyles.size(), -1), paraMap(styles.ParaStyles.size(), -1);
    ForEachStyleNumber(
        document, [&](int& n) { if (size_t(n) < textMap.size()) textMap[size_t(n)] = 0; },
        [&](int& n) { if (size_t(n) < paraMap.size()) paraMap[size_t(n)] = 0; });
    TRTStyleSheet result;
    // New numbers follow the old order. For example, with four styles of which the text uses 3 and
    // 1, the map becomes -1, 0, -1, 1.
    for (size_t i = 0; i < textMap.size(); ++i) {
        if (textMap[i] == 0) {
            textMap[i] = int(result.TextStyles.size());
            result.TextStyles.push_back(styles.TextStyles[i]);
        }
    }
    for (size_t i = 0; i < paraMap.size(); ++i) {
        if (paraMap[i] == 0) {
            paraMap[i] = int(result.ParaStyles.size());
            result.ParaStyles.push_back(styles.ParaStyles[i]);
        }
    }
    // Only now are the numbers rewritten, since the marking pass needed the old ones.
    ForEachStyleNumber(
        document, [&](int& n) { if (size_t(n) < textMap.size()) n = textMap[size_t(n)]; },
        [&](int& n) { if (size_t(n) < paraMap.size()) n = paraMap[size_t(n)]; });
    return result;
}

void ClampStyleNumbers(TRTDocument& document, int textStyles, int paraStyles)
{
    ForEachStyleNumber(
        document, [&](int& n) { if (n < 0 || n >= textStyles) n = 0; },
        [&](int& n) { if (n < 0 || n >= paraStyles) n = 0; });
}

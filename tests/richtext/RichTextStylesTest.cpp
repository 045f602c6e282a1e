// Tests of text and paragraph styles, the style sheet, and item tags.

#include "RichTextDocument.h"
#include "RichTextStream.h"
#include "RichTextTags.h"

#include "RichTextFixtures.h"

#include <gtest/gtest.h>

#include <functional>

// Each case changes one field of a fresh default style and states whether it must still compare
// equal. Only Name and Standard may differ between equal styles; every other field, of text and
// paragraph styles alike, must break equality.
TEST(RichTextStyles, EqualityIgnoresNameAndStandardOnly)
{
    struct TCase
    {
        const char* change;
        std::function<void(TRTTextStyle&)> apply;
        bool equal;
    };
    // Each value is expected to differ from the default-constructed style's value, since all but
    // the first two cases expect inequality.
    const TCase cases[] = {
        {"name", [](TRTTextStyle& s) { s.Name = QStringLiteral("Other"); }, true},
        {"standard", [](TRTTextStyle& s) { s.Standard = false; }, true},
        {"font", [](TRTTextStyle& s) { s.FontName = QStringLiteral("Arial Black"); }, false},
        {"size", [](TRTTextStyle& s) { s.Size = 11; }, false},
        {"colour", [](TRTTextStyle& s) { s.Color = 0xFF000001u; }, false},
        {"back colour", [](TRTTextStyle& s) { s.BackColor = 0xFFFFFFFFu; }, false},
        {"bold", [](TRTTextStyle& s) { s.Bold = true; }, false},
        {"italic", [](TRTTextStyle& s) { s.Italic = true; }, false},
        {"underline", [](TRTTextStyle& s) { s.Underline = true; }, false},
        {"strike-out", [](TRTTextStyle& s) { s.StrikeOut = true; }, false},
        {"overline", [](TRTTextStyle& s) { s.Overline = true; }, false},
        {"capitals", [](TRTTextStyle& s) { s.AllCaps = true; }, false},
        {"spacing", [](TRTTextStyle& s) { s.CharSpacing = -3; }, false},
        {"jump", [](TRTTextStyle& s) { s.Jump = true; }, false},
        {"hover", [](TRTTextStyle& s) { s.HoverColor = 0xFFFF0000u; }, false},
        {"hover back", [](TRTTextStyle& s) { s.HoverBackColor = 0xFFFF0000u; }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.change);
        // Both styles are rebuilt in each pass, so a change made by one case never carries into
        // the next.
        TRTTextStyle a, b;
        c.apply(b);
        // Goes through operator== directly and compares its result with the expected flag, so a
        // style that wrongly compares equal fails as surely as one that wrongly compares unequal.
        EXPECT_EQ(a == b, c.equal);
    }
    struct TParaCase
    {
        const char* change;
        std::function<void(TRTParaStyle&)> apply;
        bool equal;
    };
    const TParaCase paraCases[] = {
        {"name", [](TRTParaStyle& s) { s.Name = QStringLiteral("x"); }, true},
        {"standard", [](TRTParaStyle& s) { s.Standard = false; }, true},
        {"alignment", [](TRTParaStyle& s) { s.Alignment = TRTAlignment::Center; }, false},
        {"space after", [](TRTParaStyle& s) { s.SpaceAfter = 5; }, false},
        {"first indent", [](TRTParaStyle& s) { s.FirstIndent = -3; }, false},
        {"line spacing", [](TRTParaStyle& s) { s.LineSpacing = 150; }, false},
        {"border", [](TRTParaStyle& s) { s.BorderStyle = TRTBorderStyle::Dotted; }, false},
        {"border padding", [](TRTParaStyle& s) { s.BorderPadding = 1; }, false},
        {"border sides", [](TRTParaStyle& s) { s.BorderSides = RTSideTop; }, false},
    };
    for (const TParaCase& c : paraCases) {
        SCOPED_TRACE(c.change);
        TRTParaStyle a, b;
        c.apply(b);
        EXPECT_EQ(a == b, c.equal);
    }
}

// FindOrAddText returns the index of the first style equal to its argument, names ignored. When
// none is equal, it appends a copy marked non-standard and returns the new index.
TEST(RichTextStyles, FindOrAddTakesTheFirstEqualStyleOrAppendsANonStandardCopy)
{
    TRTStyleSheet sheet = TRTStyleSheet::Initial();
    TRTTextStyle arial;                       // equal to "Font Style" in everything but its name
    arial.Name = QStringLiteral("mine");
    TRTTextStyle bold;
    bold.Bold = true;
    struct TCase
    {
        const char* what;
        TRTTextStyle style;
        int number;
        size_t size;
    };
    // The cases share one sheet and run in order. arial matches "Font Style" at 0 and adds nothing
    // (size 1). bold is new, so it lands at 1 (size 2). bold again is found at 1 and the size
    // stays 2.
    const TCase cases[] = {
        {"equal to the first", arial, 0, 1},
        {"new", bold, 1, 2},
        {"the same again", bold, 1, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sheet.FindOrAddText(c.style), c.number);
        EXPECT_EQ(sheet.TextStyles.size(), c.size);
    }
    // The matched entry keeps its own name and Standard flag. The appended copy is non-standard
    // whatever Standard the argument held.
    EXPECT_EQ(sheet.TextStyles[0].Name, QStringLiteral("Font Style"));
    EXPECT_TRUE(sheet.TextStyles[0].Standard);
    EXPECT_FALSE(sheet.TextStyles[1].Standard);

    // Two equal styles: the first one wins.
    sheet.TextStyles.push_back(bold);
    // bold now sits at both 1 and 2, and the search still answers 1.
    EXPECT_EQ(sheet.FindOrAddText(bold), 1);
    TRTParaStyle centred;
    centred.Alignment = TRTAlignment::Center;
    // No paragraph style is centred yet, so this one is appended after the single initial
    // paragraph style.
    EXPECT_EQ(sheet.FindOrAddPara(centred), 1);
    TRTParaStyle def;
    def.SpaceAfter = 5;
    // A default paragraph style with SpaceAfter 5 matches the initial paragraph style at index 0.
    EXPECT_EQ(sheet.FindOrAddPara(def), 0);

    // Reset drops the appended styles and returns both tables to their single initial entries.
    sheet.Reset();
    EXPECT_EQ(sheet.TextStyles.size(), 1u);
    EXPECT_EQ(sheet.ParaStyles.size(), 1u);
    EXPECT_EQ(sheet.TextStyles[0].Name, QStringLiteral("Font Style"));
    // Numbers outside the table read as the first style.
    EXPECT_EQ(&sheet.Text(7), &sheet.TextStyles[0]);
    // The checks compare addresses, so an out-of-range number, whether too high or negative,
    // yields a reference to entry 0 itself rather than a copy.
    EXPECT_EQ(&sheet.Para(-1), &sheet.ParaStyles[0]);
}

// The indexed sheet of an export's shared table answers exactly as the plain sheet's search: the
// first equal style, or a non-standard copy appended; after a reset and through merges alike.
TEST(RichTextStyles, IndexedSheetFindsAndAppendsAsThePlainSheet)
{
    TRTStyleSheet start = TRTStyleSheet::Initial();
    TRTTextStyle bold;
    bold.Bold = true;
    start.TextStyles.push_back(bold);
    start.TextStyles.push_back(bold); // two equal styles: the first one wins
    // plain and indexed start from the same three text styles. plain is the reference that every
    // answer of indexed is checked against.
    TRTStyleSheet plain = start;
    TRTIndexedStyleSheet indexed(start);

    std::vector<TRTTextStyle> texts;
    // The fields cycle with periods 5, 7, 3, 11 and 2, whose least common multiple is 2310. So no
    // two of the 40 styles are alike, and each one either matches a style already in the sheet or
    // is appended.
    for (int i = 0; i < 40; ++i) {
        TRTTextStyle s;
        s.Name = QStringLiteral("s%1").arg(i); // names do not count
        s.Size = 8 + i % 5;
        s.Color = 0xFF000000u + TRTColor(i % 7);
        s.Bold = i % 3 == 0;
        s.Jump = i % 11 == 0;
        s.FontName = i % 2 ? QStringLiteral("Arial") : QStringLiteral("Times New Roman");
        texts.push_back(s);
    }
    std::vector<TRTParaStyle> paras;
    for (int i = 0; i < 20; ++i) {
        TRTParaStyle p;
        // Alignment, SpaceAfter and BorderStyle repeat every 12 indices (the least common multiple
        // of 4, 6 and 3). For example, paragraph 12 equals paragraph 0, which exercises the find
        // path as well as the append path.
        p.Alignment = TRTAlignment(i % 4);
        p.SpaceAfter = i % 6;
        p.BorderStyle = TRTBorderStyle(i % 3);
        paras.push_back(p);
    }
    // The second round runs after Reset, so the indexed sheet must forget the styles appended in
    // round one exactly as the plain sheet does.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "after a reset" : "first");
        for (size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(indexed.FindOrAddText(texts[i]), plain.FindOrAddText(texts[i]));
        }
        for (size_t i = 0; i < paras.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(indexed.FindOrAddPara(paras[i]), plain.FindOrAddPara(paras[i]));
        }
        // In round one the sheet holds two equal bold entries, and both sheets must pick the same
        // one.
        EXPECT_EQ(indexed.FindOrAddText(bold), plain.FindOrAddText(bold));
        // Sheet() gives the underlying style sheet. Comparing it whole checks both the order and
        // the contents of what was appended.
        EXPECT_EQ(indexed.Sheet(), plain);
        indexed.Reset();
        plain.Reset();
        EXPECT_EQ(indexed.Sheet(), plain);
    }

    const TRTStyleSheet fixture = FixtureStyles();
    TRTDocument plainDoc = FixtureDocument(QStringLiteral(VELMORA_TEST_DATA));
    TRTDocument indexedDoc = plainDoc;
    // The second merge runs against sheets that already hold the fixture's styles. The two pairs
    // must still agree, both in the sheets and in the renumbered documents.
    for (int merge = 0; merge < 2; ++merge) {
        MergeStyles(plain, fixture, plainDoc);
        MergeStyles(indexed, fixture, indexedDoc);
    }
    EXPECT_EQ(indexed.Sheet(), plain);
    EXPECT_EQ(indexedDoc, plainDoc);
}

TEST(RichTextStyles, MergeRenumbersOntoTheTargetAndCompactionKeepsExactlyTheUsedStyles)
{
    const TRTStyleSheet fixture = FixtureStyles();
    TRTDocument doc = FixtureDocument(QStringLiteral(VELMORA_TEST_DATA));
    const TRTDocument original = doc;

    // Merged into a sheet that holds the initial styles and one of the fixture's own at another place.
    TRTStyleSheet shared = TRTStyleSheet::Initial();
    // The shared sheet is given a copy of fixture style 3 at index 1, so the merge must reuse that
    // slot instead of appending the style again.
    shared.TextStyles.push_back(fixture.TextStyles[3]);
    MergeStyles(shared, fixture, doc);
    // The sheet ends up the same size as the fixture's. Nothing is appended twice and the
    // pre-placed copy is reused.
    EXPECT_EQ(shared.TextStyles.size(), fixture.TextStyles.size());
    // Style 1 is the pre-placed copy of fixture style 3.
    EXPECT_EQ(std::get<TRTRun>(std::get<TRTParagraph>(doc.Blocks[0]).Items[3]).Style, 1); // the link
    // Style 2 is the first style the merge appended.
    EXPECT_EQ(std::get<TRTRun>(std::get<TRTParagraph>(doc.Blocks[0]).Items[1]).Style, 2); // bold red
    // The merged text reads the same styles through the new numbers.
    std::vector<TRTTextStyle> before, after;
    TRTDocument copy = original;
    // ForEachStyleNumber visits every text style number with its first callback; the second
    // callback, for paragraph numbers, does nothing here. Before reads each style through the
    // fixture with the old numbers, and after reads through the shared sheet with the new ones.
    // Equal lists show that each run kept its style.
    ForEachStyleNumber(copy, [&](int& n) { before.push_back(fixture.Text(n)); }, [](int&) {});
    ForEachStyleNumber(doc, [&](int& n) { after.push_back(shared.Text(n)); }, [](int&) {});
    EXPECT_EQ(before, after);

    // Ten styles carried, two used.
    TRTStyleSheet ten = TRTStyleSheet::Initial();
    // Adds sizes 20 to 28 at indices 1 to 9, for ten text styles in all.
    for (int i = 0; i < 9; ++i) {
        TRTTextStyle s;
        s.Size = 20 + i;
        ten.TextStyles.push_back(s);
    }
    TRTParaStyle unusedPara;
    unusedPara.Alignment = TRTAlignment::Right;
    ten.ParaStyles.push_back(unusedPara);
    TRTDocument two;
    // The runs use styles 4 and 7, whose sizes are 20+3=23 and 20+6=26. The paragraph uses
    // paragraph style 0, so the right-aligned paragraph style is unused.
    two.Blocks.emplace_back(FixtureParagraph(0, {TRTRun{4, QStringLiteral("a"), {}}, TRTRun{7, QStringLiteral("b"), {}}}));
    const TRTStyleSheet compact = CompactStyles(ten, two);
    // Only the two used text styles survive, in their old order; style 0 is dropped because no run
    // uses it. Only the used paragraph style is kept.
    ASSERT_EQ(compact.TextStyles.size(), 2u);
    EXPECT_EQ(compact.TextStyles[0].Size, 23);
    EXPECT_EQ(compact.TextStyles[1].Size, 26);
    EXPECT_EQ(compact.ParaStyles.size(), 1u);
    // Compaction also renumbers the document in place: run "b" moves from 7 to 1.
    EXPECT_EQ(std::get<TRTRun>(std::get<TRTParagraph>(two.Blocks[0]).Items[1]).Style, 1);

    // Cleaning twice gives the bytes of cleaning once.
    auto clean = [](const QByteArray& bytes) {
        auto stream = ReadRichTextStream(bytes);
        EXPECT_TRUE(stream.has_value());
        const TRTStyleSheet styles = CompactStyles(stream->Styles, stream->Document);
        return WriteRichTextStream(stream->Document, &styles);
    };
    TRTStyleSheet padded = fixture;
    // The extra unused default style gives the first cleaning something to drop.
    padded.TextStyles.push_back(TRTTextStyle{});
    const QByteArray once = clean(WriteRichTextStream(original, &padded));
    // Once the unused styles are gone, a second cleaning has nothing left to change and must give
    // back the same bytes.
    EXPECT_EQ(clean(once), once);
}

// CommaTextToStrings splits on commas and, outside quotes, on blanks. LinkFromTag reads an
// optional target word before the address.
TEST(RichTextTags, CommaTextAndLinks)
{
    struct TCase
    {
        QString tag;
        QStringList strings;
        QString address;
        bool hasTarget;
        bool blank;
    };
    // "blank" is matched in any case and marks a blank target. "self" and "_top" give a target
    // that is not blank, and a lone address has no target. A quoted field keeps its blank and
    // turns a doubled quote into one. An unquoted blank gives three strings and no address. An
    // empty middle field is kept.
    const TCase cases[] = {
        {QStringLiteral("blank,http://a.example/"), {QStringLiteral("blank"), QStringLiteral("http://a.example/")},
         QStringLiteral("http://a.example/"), true, true},
        {QStringLiteral("Blank,x.htm"), {QStringLiteral("Blank"), QStringLiteral("x.htm")}, QStringLiteral("x.htm"), true, true},
        {QStringLiteral("self,x.htm"), {QStringLiteral("self"), QStringLiteral("x.htm")}, QStringLiteral("x.htm"), true, false},
        {QStringLiteral("_top,x.htm"), {QStringLiteral("_top"), QStringLiteral("x.htm")}, QStringLiteral("x.htm"), true, false},
        {QStringLiteral("http://lone/"), {QStringLiteral("http://lone/")}, QStringLiteral("http://lone/"), false, false},
        {QStringLiteral("blank,\"a b\"\"c\""), {QStringLiteral("blank"), QStringLiteral("a b\"c")},
         QStringLiteral("a b\"c"), true, true},
        {QStringLiteral("blank,a b"), {QStringLiteral("blank"), QStringLiteral("a"), QStringLiteral("b")}, QString(), false, false},
        {QString(), {}, QString(), false, false},
        {QStringLiteral("a,,b"), {QStringLiteral("a"), QString(), QStringLiteral("b")}, QString(), false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.tag.toStdString());
        EXPECT_EQ(CommaTextToStrings(c.tag), c.strings);
        const TRTLink link = LinkFromTag(c.tag);
        EXPECT_EQ(link.Address, c.address);
        EXPECT_EQ(link.HasTarget, c.hasTarget);
        EXPECT_EQ(link.Blank, c.blank);
        // Writing the strings back and splitting them again must give the same list.
        if (!c.strings.isEmpty()) {
            EXPECT_EQ(CommaTextToStrings(StringsToCommaText(c.strings)), c.strings);
        }
    }
    // An address with a blank is quoted, and the true flag adds the "blank" target word in front.
    EXPECT_EQ(TagFromLink(QStringLiteral("http://x/a b"), true), QStringLiteral("blank,\"http://x/a b\""));
}

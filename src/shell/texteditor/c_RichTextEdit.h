#pragma once

// The rich-text editor's editing control: a QTextEdit over the rich-text bridge that owns the
// editor's style sheet. Every format it gives text carries a style number of that sheet; character
// and paragraph commands copy the style, change the copy and find or append it. It also owns the
// hyperlink operations, the picture insertion and the clipboard form of its own copies.
//
// It keeps the limits of a stored text (RichTextStream.h) at every step, so that whatever it holds
// can be stored and read again: a key that would pass one is refused, and a command, a paste or a
// picture that passes one is taken back; the user is told which limit it is.

#include "RichTextStream.h"

#include <QTextCursor>
#include <QTextEdit>

#include <functional>
#include <memory>

class QTextTable;
class TRTPictureResources;

// The clipboard type of the editor's own copies: a stored rich-text stream.
inline constexpr char RichTextMimeType[] = "application/x-velmora-richtext";

// On a link's format: the style that text typed at the link's end takes (the link's former style).
constexpr int RTPropNextStyle = QTextFormat::UserProperty + 0x5300;

// What the hyperlink dialog is opened on (Kind of TFormHyperTextEditor).
enum class TKoHyperTextEditor { kohteHyperLink, kohteAddText, kohteImageOnly };

struct THyperlinkInfo
{
    QString Text;
    QString Tag;
    TRTTextStyle Style;
    TKoHyperTextEditor Kind = TKoHyperTextEditor::kohteHyperLink;
};

class TRichTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit TRichTextEdit(QWidget* parent = nullptr);
    ~TRichTextEdit() override;

    TRTStyleSheet& Styles() { return m_Styles; }
    const TRTStyleSheet& Styles() const { return m_Styles; }

    // Replaces the text and the sheet; clears the undo history and the modified flag.
    void LoadDocument(const TRTDocument& document, const TRTStyleSheet& styles);
    // Empties the text, keeping the sheet's first entries, as a fresh editor.
    void ClearText();
    // The edited text with exactly the styles it uses (the editor's own sheet is left as it is).
    TRTStream SaveDocument() const;
    // The stored stream of the edited text.
    QByteArray SaveStream() const;

    // The one margin of all four sides, in pixels.
    int TextMargin() const;
    void SetTextMargin(int margin);
    // The band colour of the margins and the ruler.
    static QColor MarginColor();

    int CurrentTextStyleNo() const;
    int CurrentParaStyleNo() const;
    const TRTTextStyle& CurrentTextStyle() const { return m_Styles.Text(CurrentTextStyleNo()); }
    const TRTParaStyle& CurrentParaStyle() const { return m_Styles.Para(CurrentParaStyleNo()); }
    void SetSelection(int anchor, int position);
    // Undoes the last step when it is the one a command recorded: the undo count went from Before
    // to After and nothing came since. Returns whether it undid.
    bool UndoRecordedStep(int before, int after);
    // Makes a style number the one typed text takes.
    void SetCurrentTextStyle(int number);

    // Changes the text style of every piece of text in the selection (pictures left out), or the
    // current style without a selection: one undo step. Change gets a copy of the style.
    void ConvertTextStyles(const std::function<void(TRTTextStyle&, int given)>& change);
    // The same over the paragraph styles of the selected paragraphs.
    void ConvertParaStyles(const std::function<void(TRTParaStyle&)>& change);
    // The first style equal to Style, Given first, then in order; appended when none is equal.
    int FindTextStyle(const TRTTextStyle& style, int given = 0);
    int FindParaStyle(const TRTParaStyle& style, int given = 0);
    // The character format of a style number, with an item's tag.
    QTextCharFormat FormatOfStyle(int number, const QString& tag = QString()) const;

    // Hyperlinks.
    THyperlinkInfo GetHyperlinkInfo();
    // Selects the link the fragment at Position belongs to; its tag, or nothing when it is no link.
    bool SelectLinkAt(int position, QString& tag);
    bool SelectPictureAt(int position, QString& tag);
    // Gives every piece of text and picture of the selection the tag; a picture becomes clickable
    // with a tag and plain without one. Pieces touched only at their edge are left out.
    void SetSelectionTags(const QString& tag);
    // The selection as [start, end), normalised.
    std::pair<int, int> GetTaggableRange() const;
    static QString RemoveLineBreaks(const QString& text);

    // Inserts picture bytes at the caret; raises EVEError when they are no readable JPEG, GIF or
    // PNG within the size limits, ERTLimitError when the text would pass a limit.
    void InsertPicture(const QByteArray& bytes);
    void InsertPictureFile(const QString& fileName);
    // Writes a table at the cursor as loading writes it.
    QTextTable* WriteTable(QTextCursor& cursor, const TRTTable& table);
    // The pictures of the text shown: the load, table write-backs, inserted and pasted pictures share
    // their resources and one budget.
    const TRTPictureResources& Pictures() const { return *m_Pictures; }

    // The edited text measured as it would be stored (the first limit it passes, if any).
    TRTStreamCheck CheckLimits();
    // How often the whole text was measured: an edit measures it only when it may come near a limit.
    int Measures() const { return m_Measures; }
    // Runs an edit of the text as one undo step. When the text then passes a limit, the step is
    // taken back (and is no redo step either) and ERTLimitError raised. Inside another such edit
    // the outer one checks.
    void LimitedEdit(const std::function<void()>& edit);

    // A failure inside a Qt handler of the control (paste): the message for the user.
    std::function<void(const QString&)> OnError;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // At most what an edit adds to the stored stream, and the styles it may bring into use.
    struct TGrowth
    {
        qsizetype Bytes = 0;
        qsizetype Parts = 0;
        qsizetype TextStyles = 0;
        qsizetype ParaStyles = 0;
        // Of the extent: the text's height and its widest line.
        qint64 Height = 0;
        qint64 Width = 0;
    };
    // LimitedEdit; with Growth (filled by the edit) the text is measured again only when what the
    // last measure found and the growth since come near a limit.
    void Limited(const std::function<void()>& edit, const TGrowth* growth);
    // The limit the text would pass growing by at most Growth, or None; measures the text again only
    // when the last measure is stale or the bound comes near a limit.
    TRTLimit LimitForGrowth(const TGrowth& growth);
    TRTLimit KnownLimit(const TGrowth& growth) const;
    // After an edit bounded by Growth that started at the document's revision Before.
    void Grown(int before, const TGrowth& growth);
    // What typing Text at the caret adds at most: its characters, a paragraph, the runs it splits.
    TGrowth TypingGrowth(const QString& text) const;
    // What deleting adds at most to the extent: joined words and stretches make a line at most
    // twice the widest, and paragraphs joined into one of the first one's spacing a text at most
    // four times as high.
    TGrowth DeletingGrowth(bool joinsParagraphs) const;
    // The breaks from Position up to the paragraph's next text or picture, and its last line: a
    // stored break takes the format of the run before it.
    qint64 BreaksAfter(int position) const;
    int ParaStyleAt(int position) const;
    // Whether a deletion key (or cut) may join paragraphs.
    bool DeletionJoinsParagraphs(QKeyEvent* event) const;
    // Refuses typing from inside an event handler: the message goes to OnError.
    bool TypingFits(const TGrowth& growth);
    void InsertPictureBytes(const QByteArray& bytes);

    // Typed text at a link's end takes the link's next style instead of the link.
    void LeaveLinkAtEnd();
    void InsertDocument(const TRTStream& stream);
    void PasteMime(const QMimeData* source);

    TRTStyleSheet m_Styles;
    // Made with each document the control shows.
    std::unique_ptr<TRTPictureResources> m_Pictures;
    // The last measure of the text: valid while the document is at Revision, or grew since only by
    // bounded edits (counted into Bytes, Parts and the styles in use). SheetBytes: the whole sheet's
    // size then. The stream stores only the styles in use, which the sheet may far outnumber.
    struct TKnownSize
    {
        const QTextDocument* Document = nullptr;
        int Revision = -1;
        qsizetype Bytes = 0;
        qsizetype Parts = 0;
        qsizetype SheetBytes = 0;
        qsizetype TextStyles = 0;
        qsizetype ParaStyles = 0;
        qint64 Height = 0;
        qint64 Width = 0;
    } m_Known;
    int m_Measures = 0;
    int m_LimitedDepth = 0;
    bool m_RulerLocked = false;
};

#pragma once

// The rich-text services of a run: the shared style table every export's rich text is prepared
// against, the view they pass through, and the answers to the four rich-text requests of the page
// model and the actions (cleaning, style sheet, HTML, plain text to rich text).

#include "CoreActions.h"
#include "CoreDispatcher.h"
#include "RichTextDocument.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QBuffer;
class TVEComponent;

// Owns the shared style table and the view; made by the main window (or a test or page writer),
// which registers its handlers. Not re-entrant: one request at a time, on one thread.
class TCoreRichTextServices
{
public:
    TCoreRichTextServices();
    ~TCoreRichTextServices();
    TCoreRichTextServices(const TCoreRichTextServices&) = delete;
    TCoreRichTextServices& operator=(const TCoreRichTextServices&) = delete;

    // Registers the four handlers, in the order cleaning, CSS, HTML, text to rich text.
    void RegisterHandlers(std::vector<TDispatcherToken>& tokens);

    // Rewrites the stored stream so that it carries exactly the styles its text uses (equal ones
    // merged). A stream that cannot be read, or whose cleaned form would pass a limit, keeps its
    // bytes. The shared table is not changed.
    void CleanRichTextStyles(TRichTextSender sender, QBuffer* stream);
    // Resets the shared table, prepares every rich text of the page, with the Text actions of
    // Library that it refers to, through the view and returns the table's style sheet.
    void GetRichTextCSS(TVEComponent* page, TVLActionLibrary* library, const QList<TVEComponent*>& textComponents,
                        QString& css);
    // The body HTML of a prepared stream against the shared table. Pictures are written below
    // Path/images (nothing when Path is empty); an unreadable stream gives no HTML.
    void GetRichTextHTML(TRichTextSender sender, QBuffer* stream, const QString& path, QString& html);
    // One paragraph of Text for a Text component or Text action: alignment "justify", "center" or
    // "right" (exactly), else left; colour with red in the low byte. Only the two styles it uses
    // are saved with it; they stay in the shared table until its next reset.
    void TextToRichText(TRichTextSender component, const QString& text, const QString& alignment,
                        const QString& fontName, int size, std::uint32_t color, bool bold, bool italic);
    // Keeps the first text style and the first paragraph style of the shared table.
    void ResetRichTextStyles();
    int FindOrAddTextStyle(const TRTTextStyle& style);
    int FindOrAddParaStyle(const TRTParaStyle& style);

    const TRTStyleSheet& Styles() const { return m_Styles.Sheet(); }
    TVLReportRichView& View();
    // Shows a warning to the user (the main window's message box); without it warnings are dropped.
    std::function<void(const QString&)> OnWarning;

private:
    class TView;
    // The picture's address below "images/" once written into Folder, or empty.
    QString SavePicture(const QString& folder, const TRTPicture& picture);

    TRTIndexedStyleSheet m_Styles;
    std::unique_ptr<TView> m_View;
};

// The names of the Text components below Root whose stored rich text cannot be read.
QStringList UnreadableRichTexts(TVEComponent& root);

// The rich-text services of a run: the shared style table and the answers to rich-text requests.

#include "CoreRichTextServices.h"

#include "CoreActions_Kinds.h"
#include "CoreComponentBase.h"
#include "CoreComponentsText.h"
#include "CoreUtils.h"
#include "RichTextStream.h"
#include "RichTextWeb.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>

#include <algorithm>

// The view every rich text of an export passes through: inserting a stored stream merges its
// styles into the shared table; saving writes a prepared stream of what it holds.
class TCoreRichTextServices::TView : public TVLReportRichView
{
public:
    explicit TView(TRTIndexedStyleSheet& styles) : m_Styles(styles) {}

    void Clear() override { m_Content.Blocks.clear(); }

    void InsertStream(QIODevice& stream) override
    {
        auto read = ReadRichTextStream(stream.readAll());
        if (!read)
            return;
        if (read->HasStyles)
            MergeStyles(m_Styles, read->Styles, read->Document);
        else
            ClampStyleNumbers(read->Document, int(m_Styles.Sheet().TextStyles.size()),
                              int(m_Styles.Sheet().ParaStyles.size()));
        auto& blocks = read->Document.Blocks;
        blocks.insert(blocks.end(), std::make_move_iterator(m_Content.Blocks.begin()),
                      std::make_move_iterator(m_Content.Blocks.end()));
        m_Content = std::move(read->Document);
    }

    void SaveStream(QIODevice& stream) override { stream.write(WriteRichTextStream(m_Content, nullptr)); }

private:
    TRTIndexedStyleSheet& m_Styles;
    TRTDocument m_Content;
};

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("CoreRichTextServices", text);
}

TRTWebHooks FontHooks()
{
    TRTWebHooks hooks;
    hooks.FontFamily = CSSFontFamily;
    return hooks;
}

} // namespace

TCoreRichTextServices::TCoreRichTextServices()
    : m_Styles(TRTStyleSheet::Initial()), m_View(std::make_unique<TView>(m_Styles))
{
}

TCoreRichTextServices::~TCoreRichTextServices() = default;

TVLReportRichView& TCoreRichTextServices::View()
{
    return *m_View;
}

void TCoreRichTextServices::RegisterHandlers(std::vector<TDispatcherToken>& tokens)
{
    tokens.push_back(Disp_CompCleanStylesOfRVStream().Register(this, &TCoreRichTextServices::CleanRichTextStyles));
    tokens.push_back(Disp_CompRVGetCSS().Register(this, &TCoreRichTextServices::GetRichTextCSS));
    tokens.push_back(Disp_CompRVGetHTML().Register(this, &TCoreRichTextServices::GetRichTextHTML));
    tokens.push_back(Disp_CompText2RV().Register(this, &TCoreRichTextServices::TextToRichText));
}

void TCoreRichTextServices::ResetRichTextStyles()
{
    m_Styles.Reset();
}

int TCoreRichTextServices::FindOrAddTextStyle(const TRTTextStyle& style)
{
    return m_Styles.FindOrAddText(style);
}

int TCoreRichTextServices::FindOrAddParaStyle(const TRTParaStyle& style)
{
    return m_Styles.FindOrAddPara(style);
}

void TCoreRichTextServices::CleanRichTextStyles(TRichTextSender /*sender*/, QBuffer* stream)
{
    // An empty stream is an empty text and stays empty.
    if (!stream || stream->data().isEmpty())
        return;
    auto read = ReadRichTextStream(stream->data());
    // An unreadable text is never rewritten: a save gives its bytes back unchanged.
    if (read) {
        // The shared table as a reset leaves it, without copying what a reset drops.
        TRTStyleSheet table;
        const TRTStyleSheet& shared = m_Styles.Sheet();
        if (!shared.TextStyles.empty())
            table.TextStyles.push_back(shared.TextStyles.front());
        if (!shared.ParaStyles.empty())
            table.ParaStyles.push_back(shared.ParaStyles.front());
        if (read->HasStyles)
            MergeStyles(table, read->Styles, read->Document);
        const TRTStyleSheet used = CompactStyles(table, read->Document);
        try {
            ReplaceBufferData(*stream, WriteRichTextStream(read->Document, &used));
        } catch (const ERTLimitError&) {
            // The cleaned text would pass a limit the stored one keeps (a longer style name, say):
            // the stored bytes read, so they stay.
        }
    }
    stream->seek(0);
}

void TCoreRichTextServices::GetRichTextCSS(TVEComponent* page, TVLActionLibrary* library,
                                           const QList<TVEComponent*>& /*textComponents*/, QString& css)
{
    css.clear();
    m_View->Clear();
    ResetRichTextStyles();
    if (auto* base = dynamic_cast<TCoreComponentBase*>(page))
        base->PrepareContent(m_View.get(), library);
    m_View->Clear();
    css = RichTextCSS(m_Styles.Sheet(), FontHooks());
}

void TCoreRichTextServices::GetRichTextHTML(TRichTextSender /*sender*/, QBuffer* stream, const QString& path,
                                            QString& html)
{
    html.clear();
    if (!stream)
        return;
    stream->seek(0);
    auto read = ReadRichTextStream(stream->readAll());
    stream->seek(0);
    if (!read)
        return;
    if (read->HasStyles)
        MergeStyles(m_Styles, read->Styles, read->Document);
    const TRTStyleSheet& styles = m_Styles.Sheet();
    ClampStyleNumbers(read->Document, int(styles.TextStyles.size()), int(styles.ParaStyles.size()));
    TRTWebHooks hooks = FontHooks();
    if (!path.isEmpty())
        hooks.SavePicture = [this, &path](const TRTPicture& picture) { return SavePicture(path, picture); };
    html = RichTextBodyHTML(read->Document, styles, hooks);
}

QString TCoreRichTextServices::SavePicture(const QString& folder, const TRTPicture& picture)
{
    QString extension;
    switch (PictureFormat(picture.Bytes)) {
    case TRTPictureFormat::Png: extension = QStringLiteral(".png"); break;
    case TRTPictureFormat::Jpeg: extension = QStringLiteral(".jpg"); break;
    case TRTPictureFormat::Gif: extension = QStringLiteral(".gif"); break;
    default:
        if (OnWarning)
            OnWarning(Tr("Unsupported File Format in HTML Export."));
        return QString();
    }
    // The export folder is the user's choice; its "images" is ours. Pictures of an earlier export
    // into the same folder stay: each picture takes the first free number, and nothing in the way is
    // followed, whatever it is.
    QDir().mkpath(folder);
    const TFolderWriter images(folder + QStringLiteral("/images"));
    // Beside an exported page the picture is kept: on disk before it takes its name.
    const QString name = images.WriteNumberedFile(
        [&extension](int n) { return QStringLiteral("imgText%1%2").arg(n).arg(extension); }, picture.Bytes, true);
    return QStringLiteral("images/") + name;
}

void TCoreRichTextServices::TextToRichText(TRichTextSender component, const QString& text, const QString& alignment,
                                           const QString& fontName, int size, std::uint32_t color, bool bold,
                                           bool italic)
{
    TRTParaStyle para;
    // The comparison is exact: "Center" gives left.
    if (alignment == u"justify")
        para.Alignment = TRTAlignment::Justify;
    else if (alignment == u"center")
        para.Alignment = TRTAlignment::Center;
    else if (alignment == u"right")
        para.Alignment = TRTAlignment::Right;
    para.SpaceAfter = 5;
    const int paraNumber = FindOrAddParaStyle(para);
    TRTTextStyle style;
    style.FontName = fontName;
    style.Size = std::clamp(size, RTMinFontSize, RTMaxFontSize);
    style.Color = 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
    style.Bold = bold;
    style.Italic = italic;
    const int textNumber = FindOrAddTextStyle(style);

    TRTDocument document;
    document.Blocks.emplace_back(TRTParagraph{paraNumber, {TRTRun{textNumber, text, {}}}});
    const TRTStyleSheet used = CompactStyles(m_Styles.Sheet(), document);
    const QByteArray bytes = WriteRichTextStream(document, &used);
    if (auto* const* sender = std::get_if<TVEComponent*>(&component)) {
        if (auto* textComponent = dynamic_cast<TVEComponentText*>(*sender)) {
            textComponent->ReplaceRichText(bytes);
        }
    } else if (auto* const* action = std::get_if<TVLAction*>(&component)) {
        if (auto* textAction = dynamic_cast<TVLActionText*>(*action))
            ReplaceBufferData(textAction->RVStream(), bytes);
    }
}

QStringList UnreadableRichTexts(TVEComponent& root)
{
    QStringList names;
    TVEComponentList all(false);
    root.GetChildren(all, true);
    for (TVEComponent* component : all) {
        if (auto* text = dynamic_cast<TVEComponentText*>(component); text && !text->RichTextReadable())
            names << text->Name();
    }
    return names;
}

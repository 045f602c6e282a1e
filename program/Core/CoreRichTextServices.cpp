#include "CoreRichTextServices.h"

#include "CoreActions_Kinds.h"
#include "CoreComponentBase.h"
#include "CoreComponentsText.h"
#include "CoreUtils.h"
#include "RichTextStream.h"
#include "RichTextWeb.h"
#include "VEScopeGuard.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

[[noreturn]] void FailWriting(const QString& path, int error)
{
    throw EVLFileError(QStringLiteral("Cannot write the picture %1: %2.")
                           .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error)))
                           .toStdString());
}

// Writes Data into the folder Images as "imgText" + N + Extension for the first N whose name is
// free, made when missing, and gives that name. Nothing on the way follows a link: Images must be a
// real folder; a name taken by anything (a file, a folder, a link, even one leading nowhere) is
// skipped; the bytes go to a file of our own that then replaces the empty file that claimed the name.
QString WriteNumberedPicture(const QString& images, const QString& extension, const QByteArray& data)
{
    const QByteArray folder = QFile::encodeName(images);
    // The export folder is the user's choice; its "images" is ours.
    QDir().mkpath(QFileInfo(images).path());
    if (::mkdir(folder.constData(), 0777) != 0 && errno != EEXIST)
        throw EVLFileError(QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(images)).toStdString());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        throw EVLFileError(QStringLiteral("Cannot write pictures into %1: it is a link or no folder.")
                               .arg(QDir::toNativeSeparators(images))
                               .toStdString());
    auto closeDir = MakeScopeGuard([dir] { ::close(dir); });

    // The first free number: pictures of an earlier export into the same folder stay. O_EXCL makes
    // a file only where there is nothing at all.
    QString name;
    QByteArray claimed;
    for (int n = 1;; ++n) {
        name = QStringLiteral("imgText%1%2").arg(n).arg(extension);
        claimed = QFile::encodeName(name);
        const int fd = ::openat(dir, claimed.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            break;
        }
        if (errno != EEXIST)
            FailWriting(images + u'/' + name, errno);
    }
    // Written whole beside it, then renamed over the claim, so that no half picture is ever seen.
    const QByteArray part = QFile::encodeName(QStringLiteral(".%1.%2.part").arg(name, NewID()));
    bool done = false;
    auto cleanUp = MakeScopeGuard([&] {
        if (!done) {
            ::unlinkat(dir, part.constData(), 0);
            ::unlinkat(dir, claimed.constData(), 0);
        }
    });
    const int fd = ::openat(dir, part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        FailWriting(images + u'/' + name, errno);
    int error = 0;
    for (qsizetype written = 0; written < data.size() && error == 0;) {
        const ssize_t count = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (count > 0)
            written += count;
        else if (count == 0 || errno != EINTR)
            error = count == 0 ? EIO : errno;
    }
    // Beside an exported page the picture is kept: on disk before it takes its name.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::renameat(dir, part.constData(), dir, claimed.constData()) != 0)
        error = errno;
    if (error != 0)
        FailWriting(images + u'/' + name, error);
    done = true;
    return name;
}

} // namespace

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
    const QString images = folder + QStringLiteral("/images");
    const QString name = WriteNumberedPicture(images, extension, picture.Bytes);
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

// Page writer of the browser's media test: pictures, a Flash movie and an inline frame, exported.
// The library files go beside the page as the export puts them: `browser_media_writer media <output file>`.

#include "CoreComponentsMedia.h"
#include "CoreLibrary.h"
#include "CoreUtils.h"
#include "PageWriterSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <stdexcept>

namespace
{
// Truncates or creates `path` and throws if the open fails or fewer bytes than `data.size()` are
// written.
void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Writes a small placeholder file named `name` into `folder` and loads it into the global library
// as a Flash item. It returns the library ID that a Flash component refers to.
QString AddMovie(const QString& folder, const QString& name)
{
    const QString path = folder + u'/' + name;
    WriteFile(path, QByteArrayLiteral("FWS\x06 placeholder movie"));
    auto item = std::make_unique<TLibFlash>(&GlobalLibrary());
    item->LoadFromFile(path, true);
    return GlobalLibrary().Add(std::move(item))->ID();
}

void MediaCase(TWriterPage& writer, const QString& outputFile)
{
    // The source files exist only while this case runs. The library's Save below copies them out
    // before the folder is deleted.
    QTemporaryDir sources;
    if (!sources.isValid())
        throw std::runtime_error("no temporary folder");

    const QString photo = AddLibraryPicture(sources.path(), QStringLiteral("photo.png"), 40, 30, qRgb(255, 0, 0));
    const QString over = AddLibraryPicture(sources.path(), QStringLiteral("over.png"), 20, 10, qRgb(0, 0, 255));
    // The file name contains quotes, an apostrophe, parentheses, "#", "?" and "&", so the exported
    // page has to reference such a name.
    const QString quoted =
        AddLibraryPicture(sources.path(), QStringLiteral("it's \"quoted\" (1) #2?&.png"), 16, 8, qRgb(0, 128, 0));
    const QString movie = AddMovie(sources.path(), QStringLiteral("intro.swf"));

    auto& rollOver = writer.Add<TVEComponentImage>(QStringLiteral("Photo"), 10, 10);
    rollOver.SetPicID(photo); // takes the picture's 40 x 30
    // The second picture, 20 x 10, is set directly as the image's roll-over picture.
    rollOver.m_PicOverID = over;

    auto& quotedImage = writer.Add<TVEComponentImage>(QStringLiteral("Quoted"), 100, 10);
    quotedImage.SetPicID(quoted);
    quotedImage.m_BorderStyle = QStringLiteral("solid");
    quotedImage.m_BorderWidth = 2;

    auto& frame = writer.Add<TVEComponentIFrame>(QStringLiteral("Frame"), 10, 100, 300, 120);
    // The address is relative and holds both a raw "&" and a literal "&amp;".
    frame.m_Location = QStringLiteral("inner.html?a=1&b=2&amp;c=3");

    auto& flash = writer.Add<TVEComponentFlash>(QStringLiteral("Movie"), 350, 10, 160, 120);
    flash.m_FlashID = movie;
    flash.m_Quality = QStringLiteral("low");
    flash.SetBackColor(QStringLiteral("#336699"));

    // inner.html is written into the page's own folder, so the frame's relative location resolves
    // beside the exported page.
    const QString folder = QFileInfo(outputFile).absolutePath();
    WriteFile(folder + QStringLiteral("/inner.html"),
              "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Inner</title></head>"
              "<body><p id=\"Marker\">inside the frame</p></body></html>");
    // As the export does: the library's files under their item names beside the page.
    if (!GlobalLibrary().Save(folder + u'/', false, true))
        throw std::runtime_error("the library files could not be copied");
}
} // namespace

int main(int argc, char* argv[])
{
    // "media" is the only case.
    return RunPageWriter(argc, argv, {{QStringLiteral("media"), &MediaCase}});
}

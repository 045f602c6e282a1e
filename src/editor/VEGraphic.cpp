// Decoded pictures (BMP, GIF, PNG or JPEG) that a bitmap can be assigned from.

#include "VEGraphic.h"

#include "VEAssert.h"
#include "VEBitmapBase.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace {

bool KindOfFormat(const QByteArray& format, TVEGraphicKind& kind)
{
    if (format == "bmp")
        kind = TVEGraphicKind::Bitmap;
    else if (format == "gif")
        kind = TVEGraphicKind::Gif;
    else if (format == "png")
        kind = TVEGraphicKind::Png;
    else if (format == "jpeg" || format == "jpg")
        kind = TVEGraphicKind::Jpeg;
    else
        return false;
    return true;
}

std::string Text(const QString& s)
{
    return s.toStdString();
}

} // namespace

TVEGraphic TVEGraphic::LoadFromData(const QByteArray& data)
{
    // The buffer reads the bytes in memory; "(data)" is the name that error messages use for the
    // picture.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return LoadFromDevice(buffer, QStringLiteral("(data)"));
}

TVEGraphic TVEGraphic::LoadFromDevice(QIODevice& device, const QString& name)
{
    QImageReader reader(&device);
    // The format is taken from the leading bytes, so a wrong file name or extension does not
    // decide how the picture is decoded.
    reader.setDecideFormatFromContent(true);
    // The pixels are kept as stored; orientation data in the file is not applied.
    reader.setAutoTransform(false);
    // Enough for the largest bitmap (2^26 pixels of 4 bytes) and no more.
    reader.setAllocationLimit(int(TVEBitmapBase::MaxPixels * 4 / (1024 * 1024)));

    TVEGraphicKind kind;
    // QImageReader gives the format in lower case; any format outside the four kinds is refused
    // before decoding.
    if (!KindOfFormat(reader.format(), kind))
        throw EVEError("The picture \"" + Text(name) + "\" is not a BMP, GIF, PNG or JPEG picture");
    // The size announced by the header is checked before anything is decoded. When the reader
    // cannot tell the size beforehand, only the check after decoding applies.
    const QSize announced = reader.size();
    if (announced.isValid() && !TVEBitmapBase::SizeAllowed(announced.width(), announced.height()))
        throw EVEError("The picture \"" + Text(name) + "\" is too large (" + std::to_string(announced.width()) + " x " +
                       std::to_string(announced.height()) + " pixels)");
    QImage image;
    if (!reader.read(&image))
        throw EVEError("Cannot read the picture \"" + Text(name) + "\": " + Text(reader.errorString()));
    if (!TVEBitmapBase::SizeAllowed(image.width(), image.height()))
        throw EVEError("The picture \"" + Text(name) + "\" is too large (" + std::to_string(image.width()) + " x " +
                       std::to_string(image.height()) + " pixels)");
    return TVEGraphic(std::move(image), kind);
}

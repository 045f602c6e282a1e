#pragma once

// Decoded pictures (BMP, GIF, PNG or JPEG) that a bitmap can be assigned from.

#include <QImage>
#include <QString>

class QByteArray;
class QIODevice;

// The kinds of picture a bitmap can be assigned from. A plain bitmap is copied pixel for pixel;
// the other kinds draw themselves, leaving their transparent pixels undrawn.
enum class TVEGraphicKind { Bitmap, Gif, Png, Jpeg };

// A decoded picture (BMP, GIF, PNG or JPEG) and its kind; for a GIF the first frame. Pictures are
// read through QImageReader with the size limits of the bitmaps (each side 32767, 2^26 pixels), so a
// hostile header cannot make the reader allocate more than a bitmap could hold.
class TVEGraphic
{
public:
    TVEGraphic() = default;
    TVEGraphic(QImage image, TVEGraphicKind kind) : m_Image(std::move(image)), m_Kind(kind) {}

    // Reads a picture from an open device (the caller opens files: only it knows which files may
    // be read); the kind comes from the content, not from the name. Raises EVEError naming the
    // picture by Name when it cannot be read, is of another format or is too large.
    static TVEGraphic LoadFromDevice(QIODevice& device, const QString& name);
    static TVEGraphic LoadFromData(const QByteArray& data);

    const QImage& Image() const { return m_Image; }
    TVEGraphicKind Kind() const { return m_Kind; }
    int Width() const { return m_Image.width(); }
    int Height() const { return m_Image.height(); }
    bool IsEmpty() const { return m_Image.isNull() || m_Image.width() <= 0 || m_Image.height() <= 0; }

private:
    QImage m_Image;
    TVEGraphicKind m_Kind = TVEGraphicKind::Bitmap;
};

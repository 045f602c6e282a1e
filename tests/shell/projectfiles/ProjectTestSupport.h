#pragma once

// Deterministic pictures for the project-file tests, the save helper and the browser writer: the
// same index always gives the same bytes, so a test can check what a child process archived.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QRandomGenerator>
#include <QString>

// A PNG of random opaque pixels (it hardly compresses, so it is about 4 bytes per pixel).
inline QByteArray NoisePng(quint32 seed, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator generator(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = generator.generate() | 0xFF000000u;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG of one colour.
inline QByteArray PlainPng(QRgb color, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The save helper's pictures: "picture<i>.png" of 160x160 noise.
inline QByteArray HelperPicture(int index)
{
    return NoisePng(quint32(1000 + index), 160, 160);
}

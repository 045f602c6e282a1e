#pragma once

// The library tests' fixture, with the run's folders in a sandbox, and their file helpers.

#include "CoreLibrary.h"
#include "CoreServices.h"
#include "CoreUtils.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

inline QImage SolidImage(int width, int height, QRgb color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

inline QStringList FileNames(const TVLLibrary& library)
{
    QStringList names;
    for (int i = 0; i < library.Count(); ++i)
        names += library.GetItem(i)->GetFileName();
    return names;
}

// The run's folders in a sandbox (never the user's temporary folder), a source folder with the
// user's files, a project folder, an export folder and a folder that must never be touched.
class Library : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Sandbox.isValid());
        for (const char* name : {"tmp", "bin", "source", "project", "export", "outside"})
            ASSERT_TRUE(QDir(m_Sandbox.path()).mkdir(QString::fromLatin1(name)));
        m_Services = std::make_unique<TCoreServices>(
            TRunFolderPlaces{Path("tmp"), Path("bin"), Path("cache/Velmora")});
        ASSERT_FALSE(m_Services->Folders().CreationFailed());
        ASSERT_TRUE(Persistent().startsWith(Path("tmp/")));
    }

    void TearDown() override { m_Services.reset(); }

    QString Path(const QString& name) const { return m_Sandbox.filePath(name); }
    QString Path(const char* name) const { return Path(QString::fromLatin1(name)); }
    static QString Persistent() { return GetTempFolder(true); }
    static TVLLibrary& Lib() { return GlobalLibrary(); }

    // A picture saved under source/, in the format its extension names unless Format is given.
    QString SourcePicture(const QString& name, const QImage& image, const char* format = nullptr)
    {
        const QString path = Path(QStringLiteral("source/") + name);
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }

    QString SourceFile(const QString& name, const QByteArray& data)
    {
        const QString path = Path(QStringLiteral("source/") + name);
        EXPECT_TRUE(WriteFile(path, data));
        return path;
    }

    template <typename T>
    T* AddFromFile(const QString& path)
    {
        auto item = std::make_unique<T>(&Lib());
        item->LoadFromFile(path, true);
        return static_cast<T*>(Lib().Add(std::move(item)));
    }

    QTemporaryDir m_Sandbox;
    std::unique_ptr<TCoreServices> m_Services;
};

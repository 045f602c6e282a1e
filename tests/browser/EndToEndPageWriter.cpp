// Page writer of the browser's end-to-end test: the page the end-to-end scenario exports.
//
// Runs the end-to-end scenario of the program's windows and keeps the page the first window
// exports: `browser_endtoend_writer scenario <output file>`. Beside the page, "<output>.json" names
// the pasted components by kind and the texts the scenario gave.

#include "EndToEndScenario.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <stdexcept>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3 || QString::fromLocal8Bit(argv[1]) != QLatin1String("scenario")) {
        std::fprintf(stderr, "usage: %s scenario <output file>\n", argc > 0 ? argv[0] : "writer");
        return 2;
    }
    try {
        QTemporaryDir scratch;
        if (!scratch.isValid())
            throw std::runtime_error("no temporary folder for the run");
        const QString output = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
        QDir().mkpath(QFileInfo(output).absolutePath());
        QJsonObject names;
        {
            TEndToEndScenario scenario(scratch.path());
            scenario.Run(output);
            for (const char* kind : {"Button", "Edit", "ComboBox", "Image", "Text", "Form"})
                names.insert(QString::fromLatin1(kind), scenario.Names().PastedName(QString::fromLatin1(kind)));
        }
        names.insert(QStringLiteral("FormerEdit"), QLatin1String(TEndToEndNames::Edit));
        names.insert(QStringLiteral("Message"), QLatin1String(TEndToEndNames::Message));
        names.insert(QStringLiteral("Caption"), QLatin1String(TEndToEndNames::Caption));
        names.insert(QStringLiteral("TextContent"), QLatin1String(TEndToEndNames::Text));
        QSaveFile file(output + QStringLiteral(".json"));
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(names).toJson()) < 0 || !file.commit())
            throw std::runtime_error("cannot write the names beside the page");
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

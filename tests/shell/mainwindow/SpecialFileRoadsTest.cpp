// Every road that reads a file by name, given a FIFO in the file's place: each refuses it as it
// refuses a file it cannot read, and none waits for a writer that never comes.

#include "MainWindowFixture.h"

#include "CoreLibrary.h"
#include "CoreXMLDocument.h"
#include "c_RichTextEdit.h"
#include "f_Help.h"
#include "u_Configuration.h"
#include "u_HelpContents.h"
#include "u_LibraryDialogs.h"
#include "u_ProjectFile.h"

#include <QTextBrowser>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Once Patience has passed, opens the FIFO for writing again and again (never blocking) until it
// is dismissed: a road blocked on opening it for reading then reads an empty file and goes on, so
// that the test reports the wait instead of hanging.
class TFifoWatchdog
{
public:
    explicit TFifoWatchdog(const QString& fifo, std::chrono::milliseconds patience = 3s)
        : m_Fifo(QFile::encodeName(fifo)), m_Thread([this, patience] { Run(patience); })
    {
    }
    ~TFifoWatchdog()
    {
        {
            std::lock_guard lock(m_Mutex);
            m_Dismissed = true;
        }
        m_Wake.notify_all();
        m_Thread.join();
    }
    bool Fired() const
    {
        std::lock_guard lock(m_Mutex);
        return m_Fired;
    }

private:
    void Run(std::chrono::milliseconds patience)
    {
        std::unique_lock lock(m_Mutex);
        if (m_Wake.wait_for(lock, patience, [this] { return m_Dismissed; }))
            return;
        m_Fired = true;
        while (!m_Wake.wait_for(lock, 20ms, [this] { return m_Dismissed; })) {
            const int fd = ::open(m_Fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
    }

    QByteArray m_Fifo;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Dismissed = false;
    bool m_Fired = false;
    std::thread m_Thread;
};

bool IsFifo(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

class SpecialFileRoads;

struct TFifoRoad
{
    const char* Name;
    // Where the FIFO is made, in the test folder.
    const char* FileName;
    // Runs the road on the FIFO; gives what the road told (its message, or what it shows).
    std::function<QString(SpecialFileRoads& test, const QString& fifo)> Run;
    // What the road tells of a file it cannot read (%1: the FIFO's path, %2: its name).
    const char* Expected;
};

void PrintTo(const TFifoRoad& road, std::ostream* out)
{
    *out << road.Name;
}

class SpecialFileRoads : public MainWindowFixture, public ::testing::WithParamInterface<TFifoRoad>
{
public:
    using MainWindowFixture::Make;
    using MainWindowFixture::Start;
    using MainWindowFixture::ConfigFile;

    QString Path(const QString& name) const { return m_Dir.filePath(name); }
};

template <typename Road>
QString MessageOf(Road&& road)
{
    try {
        road();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("(no message)");
}

QString ReadConfiguration(SpecialFileRoads& test, const QString&)
{
    // The start reads the file; the close reads it again to keep what it does not write.
    TForm_Main& main = test.Start();
    const QString start = main.Configuration().GridVisible() ? QStringLiteral("defaults") : QStringLiteral("no defaults");
    return start + QStringLiteral("; ") + MessageOf([&] { main.Configuration().Save(); });
}

QString OpenProject(SpecialFileRoads& test, const QString& fifo)
{
    TForm_Main& main = test.Make();
    const TProjectOpenResult result = OpenProjectFile(main.VisualEditor(), fifo);
    return result.Message;
}

template <typename Item>
QString AddToLibrary(SpecialFileRoads& test, const QString& fifo)
{
    test.Make();
    Item item(&GlobalLibrary());
    return MessageOf([&] { LoadLibraryFile(item, fifo); });
}

QString ReadHelpContents(SpecialFileRoads&, const QString& fifo)
{
    return THelpContents::Load(fifo).IsValid() ? QStringLiteral("contents read") : QStringLiteral("no contents");
}

// The text of the help's other page.
QByteArray HelpPageText()
{
    return "<html><head><title>Other</title></head><body><p>The other page</p></body></html>";
}

QString ShowHelpPage(SpecialFileRoads& test, const QString&)
{
    const QString folder = test.Path(QStringLiteral("help"));
    WriteTestFile(folder + QStringLiteral("/contents.xml"),
                  R"(<contents title="Velmora Help" file="index.html"><topic title="Other" file="other.html"/></contents>)");
    WriteTestFile(folder + QStringLiteral("/other.html"), HelpPageText());
    TForm_Help help(THelpContents::Load(folder + QStringLiteral("/contents.xml")), nullptr);
    help.ShowContext(0);
    const QString root = help.Browser().toPlainText().isEmpty() ? QStringLiteral("empty page") : QStringLiteral("a page");
    // The window goes on to the next page.
    help.ShowTopic(help.Contents().Root().Children.front());
    return root + QStringLiteral(", then ") + help.Browser().toPlainText();
}

QString InsertTextPicture(SpecialFileRoads&, const QString& fifo)
{
    TRichTextEdit editor;
    return MessageOf([&] { editor.InsertPictureFile(fifo); });
}

QString ReadXMLDocument(SpecialFileRoads&, const QString& fifo)
{
    TVLXMLDocument document;
    return MessageOf([&] { document.LoadFromFile(fifo); });
}

} // namespace

TEST_P(SpecialFileRoads, AFifoIsRefusedAsAnUnreadableFileWithoutWaiting)
{
    const TFifoRoad& road = GetParam();
    const QString fifo = road.FileName == QLatin1String("config.ini") ? ConfigFile() : Path(QString::fromLatin1(road.FileName));
    QDir().mkpath(QFileInfo(fifo).absolutePath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << fifo.toStdString();
    QString told;
    bool waited = false;
    {
        TFifoWatchdog watchdog(fifo);
        told = road.Run(*this, fifo);
        waited = watchdog.Fired();
    }
    EXPECT_FALSE(waited) << "the road waited on the FIFO";
    const QString expected =
        QString::fromUtf8(road.Expected).replace(QLatin1String("%1"), Native(fifo)).replace(QLatin1String("%2"), QFileInfo(fifo).fileName());
    EXPECT_TRUE(told.contains(expected)) << told.toStdString() << "\nexpected: " << expected.toStdString();
    EXPECT_TRUE(IsFifo(fifo)) << "the FIFO was replaced";
}

INSTANTIATE_TEST_SUITE_P(
    Roads, SpecialFileRoads,
    testing::Values(
        TFifoRoad{"Configuration", "config.ini", ReadConfiguration, "defaults; Could not read the file \"%1\""},
        TFifoRoad{"Project", "site.vlp", OpenProject, "Invalid file format."},
        TFifoRoad{"LibraryPicture", "photo.png", AddToLibrary<TLibImage>,
                  "The file \"%2\" cannot be added to the library: it is no picture that can be read"},
        TFifoRoad{"LibraryFlash", "movie.swf", AddToLibrary<TLibFlash>,
                  "The file \"%2\" cannot be added to the library: it is no Flash movie"},
        TFifoRoad{"HelpContents", "contents.xml", ReadHelpContents, "no contents"},
        TFifoRoad{"HelpPage", "help/index.html", ShowHelpPage, "empty page, then The other page"},
        TFifoRoad{"TextEditorPicture", "picture.png", InsertTextPicture, "The file \"%1\" cannot be read."},
        TFifoRoad{"XMLDocument", "library.xml", ReadXMLDocument, "Cannot read the file \"%1\""}),
    [](const auto& info) { return std::string(info.param.Name); });

#pragma once

// The About box: picture, rights notice, library credits, version line and the product's web pages.

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QUrl;

// The About box: picture, rights notice, library credits, the version line and the buttons that
// open the product's web pages through a replaceable opener.
class TFormAbout : public QDialog
{
    Q_OBJECT

public:
    // Opens an address outside the program; returns false when nothing could open it.
    using TUrlOpener = std::function<bool(const QUrl&)>;

    // Without an opener the desktop's own handler (QDesktopServices) is used.
    explicit TFormAbout(QWidget* parent = nullptr, TUrlOpener urlOpener = {});
    ~TFormAbout() override;

    // "Velmora v<version> [<system> <kernel>]"; empty parts are left out with their blank.
    static QString FormatVersionText(const QString& systemName, const QString& kernelVersion);

    QLabel* lblversion() const { return m_Lblversion; }
    QPushButton* OkButton() const { return m_Button1; }
    QPushButton* WebSiteButton() const { return m_Button2; }
    QPushButton* ContactButton() const { return m_Button3; }

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FormKeyPress(QKeyEvent* event);
    void OpenAddress(const char* address);

    TUrlOpener m_UrlOpener;
    QLabel* m_Lblversion;
    QPushButton* m_Button1;
    QPushButton* m_Button2;
    QPushButton* m_Button3;
};

#pragma once

// The "Please wait ..." window shown during long operations, with its progress bar.

#include <QWidget>

class QLabel;
class QProgressBar;

// The "Please wait ..." window shown during long operations; owns its two labels and progress bar.
class TFormSaveLoad : public QWidget
{
    Q_OBJECT

public:
    explicit TFormSaveLoad(QWidget* parent = nullptr);
    ~TFormSaveLoad() override;

    // Shows the operation, the current step and the progress. Ignored while the window is hidden;
    // otherwise painted before returning, since the caller keeps the GUI thread busy.
    void UpdateProgress(QObject* sender, const QString& description, const QString& stepCaption,
                        int position, int max);

    QLabel* lblDescription() const { return m_LblDescription; }
    QProgressBar* ProgressBar() const { return m_ProgressBar; }
    QLabel* lblAction() const { return m_LblAction; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CentreOnScreen();

    QLabel* m_LblDescription;
    QProgressBar* m_ProgressBar;
    QLabel* m_LblAction;
};

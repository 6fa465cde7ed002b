// A modal window that waits for a job on a session's worker thread: it shows the job's progress
// texts as a log, keeps painting, and Cancel asks the job to stop.
#pragma once

#include <QDialog>
#include <QFuture>
#include <QFutureWatcher>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDbSession;

class TfrmCatalogProgress : public QDialog {
    Q_OBJECT
public:
    TfrmCatalogProgress(TDbSession& Session, const QString& Caption, QWidget* Parent = nullptr);
    // Shows the window until Job has finished (or was cancelled) and closes it.
    void Wait(const QFuture<void>& Job);
    QStringList Log() const;

    void btnCancelClick();

protected:
    // Escape and the close button cancel the job; the window closes when the job has ended.
    void reject() override { btnCancelClick(); }

private:
    void Append(const QString& Text);

    TDbSession& FSession;
    QLabel* lblStatus;
    QPlainTextEdit* memLog;
    QPushButton* btnCancel;
    QFutureWatcher<void> FWatcher;
};

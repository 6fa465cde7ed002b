/*
 * Runs a modal wait around a future: Wait gives the job to a watcher whose finished signal accepts
 * the dialog. Meanwhile the session's Progress texts go to the log and status line, and Cancel
 * forwards to the session.
 */
#include "frmCatalogProgress.h"

#include "database/DbSession.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCatalogProgress::TfrmCatalogProgress(TDbSession& Session, const QString& Caption, QWidget* Parent)
    : QDialog(Parent), FSession(Session), lblStatus(new QLabel(Caption, this)),
      memLog(new QPlainTextEdit(this)), btnCancel(new QPushButton(tr("Cancel"), this)) {
    setWindowTitle(Caption);
    memLog->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addWidget(memLog);
    layout->addWidget(btnCancel, 0, Qt::AlignRight);
    resize(460, 280);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmCatalogProgress::btnCancelClick);
    // Queued, so texts sent from the worker thread are appended on this window's thread.
    connect(&FSession, &TDbSession::Progress, this, &TfrmCatalogProgress::Append, Qt::QueuedConnection);
    connect(&FWatcher, &QFutureWatcher<void>::finished, this, &QDialog::accept);
}

void TfrmCatalogProgress::Wait(const QFuture<void>& Job) {
    FWatcher.setFuture(Job);
    // A job that has already finished skips the event loop entirely.
    if (!Job.isFinished()) exec();
    // The job's outcome, error or not, is its caller's to read from the future.
    try {
        // Any exception stored in the future is swallowed here.
        FWatcher.waitForFinished();
    } catch (const std::exception&) {
    }
    // Texts still queued from the worker reach the log before the window's owner reads it.
    QCoreApplication::processEvents();
}

QStringList TfrmCatalogProgress::Log() const {
    return memLog->toPlainText().split(u'\n', Qt::SkipEmptyParts);
}

void TfrmCatalogProgress::Append(const QString& Text) {
    memLog->appendPlainText(Text);
    lblStatus->setText(Text);
}

void TfrmCatalogProgress::btnCancelClick() {
    // Disabled after the first click; the window stays open until the job ends and the watcher
    // accepts it.
    btnCancel->setEnabled(false);
    lblStatus->setText(tr("Cancelling..."));
    FSession.Cancel();
}

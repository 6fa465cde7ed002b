// The main window's Model > HTML Report...: the model is saved (or the user agrees to a report of the
// version saved last), the report settings file gets the model, the output and the template folder,
// and the report generator entiva-report starts beside this program without being waited for.
#include "UserPrompts.h"
#include "frmDesigner.h"
#include "frmMain.h"

#include "foundation/Errors.h"
#include "foundation/Paths.h"
#include "foundation/UnitConfig.h"
#include "report/ReportSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

void TfrmMain::CreateReportActions() {
    AddAction(QStringLiteral("actHtmlReport"), QStringLiteral("&HTML Report..."), {},
              [this] { HtmlReportClick(); });
    StartDetached = [](const QString& Program, const QStringList& Arguments) {
        return QProcess::startDetached(Program, Arguments);
    };
}

void TfrmMain::HtmlReportClick() {
    TfrmDesigner* d = CurrentDesigner();
    if (!d) return;
    if (!d->HasFile() || d->Modified()) {
        switch (FPrompts.Ask(this, QStringLiteral("Save changes?"), true)) {
        case TAnswer::Cancel:
            return;
        case TAnswer::Yes:
            // A save that failed has said why; a report of an older file would not be what was asked for.
            if (!SaveDesigner(d) && d->HasFile()) return;
            break;
        case TAnswer::No:
            if (d->HasFile() && QFileInfo::exists(d->FileName()))
                FPrompts.ShowError(
                    this,
                    QStringLiteral("HTML Report is generated with a previous saved version of this model!"));
            break;
        }
    }
    if (!d->HasFile() || !QFileInfo::exists(d->FileName())) {
        FPrompts.ShowError(
            this,
            QStringLiteral("HTML Report is generated with a source file, please save the model first."));
        return;
    }
    const QString settingsFile =
        QDir(QFileInfo(FConfig.GetFileName()).absolutePath()).filePath(TReportSettings::FileName);
    try {
        TReportSettings settings;
        settings.Load(settingsFile);
        settings.SetValue(TReportSettings::Source, QFileInfo(d->FileName()).absoluteFilePath());
        settings.SetValue(TReportSettings::Output, ExpandPathPlaceholders(FConfig.DefaultReportOutputFolder));
        settings.SetValue(TReportSettings::Templates,
                          ExpandPathPlaceholders(FConfig.DefaultReportTemplateFolder));
        settings.Save(settingsFile);
    } catch (const EntivaError& e) {
        FPrompts.ShowError(this, e.message());
        return;
    }
    // One argument, no shell: the path reaches the generator as it is, whatever characters it holds.
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("entiva-report"));
    if (!StartDetached(program, {QStringLiteral("CONFIG=") + settingsFile}))
        FPrompts.ShowError(this,
                           QStringLiteral("The report generator %1 could not be started.").arg(program));
}

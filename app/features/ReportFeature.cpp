/*
 * Adds the Model menu's HTML report command. The report generator reads a model file from disk, so
 * the current document must have a saved file, and an unsaved or modified document is offered for
 * saving first. The report settings file beside the configuration file is then loaded, given the
 * model's absolute path and the configured output and template folders, and written back. The
 * generator is then started from this program's folder without being waited for, with that
 * settings file as its only argument.
 */
#include "ReportFeature.h"

#include "app/UserPrompts.h"
#include "app/frmDesigner.h"
#include "app/frmMain.h"

#include "foundation/Errors.h"
#include "foundation/Paths.h"
#include "foundation/UnitConfig.h"
#include "report/ReportSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The callback reaches HtmlReport through the captured this, so the feature has to outlive the
// command it registers.
TReportFeature::TReportFeature(TfrmMain& Main) : FMain(Main) {
    Main.AddCommand(TMenuPlace::ModelReport, QStringLiteral("actHtmlReport"),
                    QStringLiteral("&HTML Report..."), {}, [this] { HtmlReport(); });
}

void TReportFeature::HtmlReport() {
    TfrmDesigner* d = FMain.CurrentDesigner();
    if (!d) return;
    // A document with a relative file name (never saved) or with unsaved edits asks first; an
    // unmodified saved one goes straight to the report.
    if (!d->HasFile() || d->Modified()) {
        switch (FMain.Prompts().Ask(&FMain, QStringLiteral("Save changes?"), true)) {
        case TAnswer::Cancel:
            return;
        case TAnswer::Yes:
            // A save that failed has said why; a report of an older file would not be what was asked for.
            if (!FMain.SaveDesigner(d) && d->HasFile()) return;
            break;
        case TAnswer::No:
            // The warning comes only when an earlier saved file exists; without one, the check
            // below refuses the report.
            if (d->HasFile() && QFileInfo::exists(d->FileName()))
                FMain.Prompts().ShowError(
                    &FMain,
                    QStringLiteral("HTML Report is generated with a previous saved version of this model!"));
            break;
        }
    }
    // Both the never-saved case and a saved file deleted from disk end here.
    if (!d->HasFile() || !QFileInfo::exists(d->FileName())) {
        FMain.Prompts().ShowError(
            &FMain,
            QStringLiteral("HTML Report is generated with a source file, please save the model first."));
        return;
    }
    const QString settingsFile =
        QDir(QFileInfo(FMain.Config().GetFileName()).absolutePath()).filePath(TReportSettings::FileName);
    // Any failure to read or write the settings returns before the generator is started.
    try {
        TReportSettings settings;
        settings.Load(settingsFile);
        settings.SetValue(TReportSettings::Source, QFileInfo(d->FileName()).absoluteFilePath());
        settings.SetValue(TReportSettings::Output,
                          ExpandPathPlaceholders(FMain.Config().DefaultReportOutputFolder));
        settings.SetValue(TReportSettings::Templates,
                          ExpandPathPlaceholders(FMain.Config().DefaultReportTemplateFolder));
        settings.Save(settingsFile);
    } catch (const EntivaError& e) {
        FMain.Prompts().ShowError(&FMain, e.message());
        return;
    }
    // One argument, no shell: the path reaches the generator as it is, whatever characters it holds.
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("entiva-report"));
    if (!FMain.StartDetached(program, {QStringLiteral("CONFIG=") + settingsFile}))
        FMain.Prompts().ShowError(
            &FMain, QStringLiteral("The report generator %1 could not be started.").arg(program));
}

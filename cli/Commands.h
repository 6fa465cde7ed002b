// The entiva-cli subcommands. Each takes its own arguments (after the subcommand's name) and returns
// the process exit code; results go to stdout, messages to stderr.
#pragma once

#include <QStringList>

int SchemasCommand(const QStringList& args);
int DataTypesCommand(const QStringList& args);
int InfoCommand(const QStringList& args);
int SaveCommand(const QStringList& args);
int LayoutCommand(const QStringList& args);
int GenerateCommand(const QStringList& args);
int ExportImageCommand(const QStringList& args);
int PrintCommand(const QStringList& args);
int CatalogCommand(const QStringList& args);
int ReverseCommand(const QStringList& args);
int ValidateCommand(const QStringList& args);
int TranslateCommand(const QStringList& args);
int SearchCommand(const QStringList& args);
int RenameCommand(const QStringList& args);
int CompareCommand(const QStringList& args);
int ArchiveCommand(const QStringList& args);
int SqlCommand(const QStringList& args);
int CsvExportCommand(const QStringList& args);
int CsvImportCommand(const QStringList& args);
int ReportCommand(const QStringList& args);

// The schema folder of a command (--schema-dir, else the configuration's), loading the registry, and
// loading a model through it.
#pragma once

#include <QStringList>
#include <memory>

class CliArgs;
class TDbDesigner;

QString SchemaFolder(const CliArgs& args);
// Loads the program's registry from the command's schema folder; raises when the folder does not exist.
// Returns one message per schema file that failed to load.
QStringList LoadSchemaRegistry(const CliArgs& args);
// Loads the registry and the model; a file that does not load raises with its message. What the
// load repaired goes to stderr.
std::unique_ptr<TDbDesigner> LoadModel(const CliArgs& args, const QString& fileName);
// A model that a command has read and is done with, left to the end of the process: freeing a big model
// piece by piece costs about a tenth of a command that only reads it, and the system takes the memory
// back at once. Only for models that hold nothing outside the process (no connection, no open file).
// Sanitizer builds free it, so that their leak check stays meaningful.
void LeaveToExit(std::unique_ptr<TDbDesigner> designer);
// The version N (1 the oldest) of the model's archive as a model of its own; raises for a missing,
// damaged or foreign archive and for a number it does not hold.
std::unique_ptr<TDbDesigner> LoadArchivedRevision(const TDbDesigner& model, const QString& modelFile,
                                                  const QString& number);

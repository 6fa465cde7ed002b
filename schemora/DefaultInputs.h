// The default input fields that the input field editor offers under Select... and extends with As
// Default: one input field definition a line in schemora.inputs. The program ships a copy in its data
// folder; As Default writes the user's own copy under the user's data folder, which wins from then on.
#pragma once

#include <QString>
#include <QStringList>

class TDefaultInputs {
public:
    TDefaultInputs(QString InstalledFile, QString UserFile);
    // The installed copy in the data folder and the user's copy in the user's data folder.
    static TDefaultInputs Standard();

    // The definitions, one a line (blank lines left out); none when neither file exists. Raises
    // EntivaError when the file there cannot be read.
    QStringList Read() const;
    // Appends Definition to the list and writes the user's copy whole; raises EntivaError.
    void Append(const QString& Definition) const;

    const QString& UserFile() const { return FUserFile; }

private:
    QString FInstalledFile;
    QString FUserFile;
};

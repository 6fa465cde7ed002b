// A small schema definition file for the schema editor's tests: every tab has something to show, the
// file holds keys and a section the editor does not know, and several keys are absent.
#pragma once

#include "foundation/TextFile.h"

#include <QDir>
#include <QString>

inline const char* const kSchemaFixture = R"([HEADER]
schema_name=Test DB 1
PROG_ID=NTV6

[CONFIG]
identquotestart="
identquoteend="
term=;
domains=1
default_datatype=VARCHAR
routine_types=PROCEDURE;FUNCTION
ref_int_default=NO ACTION
auto_increment_trigger_code=BEGIN#13#10  NEW.%COLUMN% = 1;#13#10END
sequence_def=START:I001&INCREMENT:I001
generator_def=START:I000

[INDEX_OPTIONS]
METHOD=BTREE;HASH

[DATATYPES]
N0=INTEGER;INTEGER;;;DEFAULT:T00;;
N1=SERIAL;SERIAL;;;;INTEGER;#SERIAL#
N2=VARCHAR;VARCHAR(%LENGTH%);;;LENGTH:I1050&DEFAULT:T00;;
N3=BIGINT;BIGINT;;;;;SERIAL

[SCRIPT]
CREATE_TABLE=CREATE TABLE %TABLENAME% (#13#10%COLUMNS%#13#10)%TERM%
ALTER_TABLECOLUMN=ALTER TABLE %TABLENAME% ALTER %COLUMNNAME%%TERM%

[ADOTYPES]
adInteger=INTEGER
adVarChar=VARCHAR

[EXTRA]
kept=yes

)";

inline QString WriteSchemaFixture(const QDir& Folder, const QString& Name = QStringLiteral("TESTDB.ini")) {
    const QString file = Folder.filePath(Name);
    WriteTextFile(file, QString::fromUtf8(kSchemaFixture));
    return file;
}

// The HTML report of a model: a data dictionary as static pages that open from the file system with
// no server and no network. An index page with the model's properties; a page per table, view,
// routine, domain, sequence and generator (columns, keys, foreign keys both ways, indexes, checks,
// triggers, comments and the object's DDL); the validation findings; every diagram page as an SVG
// picture whose boxes link to their pages; a search box over an index kept in a script file.
#pragma once

#include "checks/Validate.h"

#include <QString>

class TDbDesigner;
class TTextMeasurer;

struct THtmlReportOptions {
    // The report's folder. It must be empty, missing, or an earlier report (which is replaced whole);
    // with Force a folder holding other files is written into, our files replacing those of their names.
    QString OutputFolder;
    // report.css and search.js; a file missing there comes from the shipped template folder.
    QString TemplateFolder;
    bool Force = false;
    TValidateFilter Filter;
};

namespace HtmlReport {

// The file that marks a folder as a report, so that writing the report again may replace it.
inline const QString MarkerFile = QStringLiteral(".entiva-report");

// Writes the report; raises EntivaError naming the folder or file and the cause. The report appears
// whole or not at all: it is written beside the folder first and put in place at the end.
void Write(TDbDesigner& Designer, const TTextMeasurer& Measurer, const THtmlReportOptions& Options);

// A file name for an object's page: letters, digits, "-" and "_" only, lower case, never empty, at
// most 64 characters before the extension.
QString SafeFileStem(const QString& Name);

} // namespace HtmlReport

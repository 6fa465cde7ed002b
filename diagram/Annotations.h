// What the annotation kinds (notes, group boxes, stamps, images, shapes, Bezier lines) share: the
// model's fields that notes and stamps show, the note's field macros, and the format elements that
// several kinds write alike. Each kind has its own unit (DbNote.h, DbGroupBox.h, DbStamp.h, DbImage.h,
// DbShape.h, DbBezierLine.h).
#pragma once

#include "foundation/StrUtils.h"

#include <QString>

class TDesignObject;

namespace Annotations {

// The model's fields as a note or stamp on a page shows them; empty outside a document.
struct TModelFields {
    QString Title;
    QString Author;
    QString Dbms; // the name of the document's database system
    QString Copyright;
    QString Version;
    QString DateCreated; // short date format
    QString DateModified;
    QString PageName; // the page the object stands on: the one being shown whenever it is seen
};
TModelFields ModelFields(const TDesignObject& Object);

// Text with %TITLE%, %AUTHOR%, %DBMS%, %COPYRIGHT%, %VERSION%, %DATECREATED%, %DATEMODIFIED% and
// %PAGENAME% replaced, in that order, each everywhere and without regard to case.
QString ExpandMacros(const QString& Text, const TModelFields& Fields);

// The colours the kinds' defaults use besides the StrUtils ones.
constexpr TColor clSilver = RGBColor(192, 192, 192);
constexpr TColor clRed = RGBColor(255, 0, 0);
// The system colour of tooltip backgrounds (a system colour reference, resolved when drawn and written).
constexpr TColor clInfoBk = TColor(0x80000018u);

} // namespace Annotations

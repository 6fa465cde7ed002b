// Applying datatype repository entries: as new columns of a table (the table editor) and as the type
// of a domain (the domain editor). The callers' edits record the undo step.
#pragma once

#include <vector>

class TColumn;
class TDomain;
class TTableData;
class TUserType;

// One new column per entry: its name is the entry's name through the table's name mask, made unique
// within the table; type, values and description copied; required when the entry is not nullable.
std::vector<TColumn*> AddUserTypeColumns(TTableData& Table, const std::vector<const TUserType*>& Entries);
// The domain takes the entry's name, type, values and description.
void ApplyUserType(TDomain& Domain, const TUserType& Entry);

// Validation of a whole model document against its target system and its own consistency: the
// domains, the sequences and generators, then every object of the main page in list order.
#pragma once

class TDbDesigner;
class TValidate;

void ValidateObjects(TDbDesigner& Designer, TValidate& Writer);

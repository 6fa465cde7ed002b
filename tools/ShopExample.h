// The shop example: a 16-table order and stock model (keys, checks, foreign keys with their rules,
// indexes, views, triggers, comments, auto-increment) built through the model library for any target
// system. Types are named portably and become the system's own through its translation table;
// trigger bodies and defaults are written in the dialect of the system's family.
#pragma once

class TDbDesigner;
class TTextMeasurer;

// Fills an empty designer whose schema is set. Raises EntivaError when the schema is missing. With a
// measurer, the boxes take their measured sizes and stand in a grid of columns and rows that fits
// them; the relationships are routed in any case.
void BuildShopExample(TDbDesigner& Designer, const TTextMeasurer* Measurer = nullptr);

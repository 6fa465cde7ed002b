// Builds big models with the library for benchmarks: tables with columns, and relationships from each
// table to the next ones, so that every child gets foreign-key columns as a designer would draw them.
#pragma once

class TDbDesigner;
class TDbTable;
class TDesignObjectList;

// A table box TABLE_0000, TABLE_0001 ... at its place in a grid of PerRow boxes a row.
TDbTable* AddGridTable(TDesignObjectList& Objects, int Index, int PerRow);
// A relationship from Parent to Child, with the foreign-key columns it gives the child.
void AddRelationship(TDesignObjectList& Objects, const TDbTable& Parent, const TDbTable& Child);

void GenerateModel(TDbDesigner& Designer, int Tables, int Columns, int Relationships);

// Builds big models with the library for benchmarks: tables with columns, and relationships from each
// table to the next ones, so that every child gets foreign-key columns as a designer would draw them.
#pragma once

class TDbDesigner;

void GenerateModel(TDbDesigner& Designer, int Tables, int Columns, int Relationships);

// Checks the catalog queries a reader sent against the documented catalog of its database system:
//   node check_catalog_sql.js CATALOG.txt QUERIES.json
// CATALOG.txt: one relation per line, its name followed by its columns. QUERIES.json: an array of SQL
// texts. Every relation a query reads must be documented, and every column it names must belong to
// one of the relations it reads (to the one its qualifier names, where it has one). Prints one line
// per problem and exits 1 when there is one.
'use strict';
const { Parser } = require(process.env.ENTIVA_SQLPARSE || '../sqlparse/node_modules/node-sql-parser');
const fs = require('fs');

const [, , catalogFile, queriesFile] = process.argv;
const catalog = new Map();
for (const line of fs.readFileSync(catalogFile, 'utf8').split('\n')) {
  const words = line.trim().split(/\s+/);
  if (!words[0] || words[0].startsWith('#')) continue;
  catalog.set(words[0].toLowerCase(), new Set(words.slice(1).map((w) => w.toLowerCase())));
}
const parser = new Parser();
let problems = 0;
const report = (sql, text) => {
  problems++;
  console.log(`${text}\n  in: ${sql.replace(/\s+/g, ' ').slice(0, 160)}`);
};
for (const sql of JSON.parse(fs.readFileSync(queriesFile, 'utf8'))) {
  // Placeholders become literals; double-quoted names become back-quoted ones the grammar reads.
  // Names with "$" (rdb$...) are back-quoted too: the grammar reads them only so.
  const text = sql
    .replace(/\?/g, "'x'")
    .replace(/"([^"]+)"/g, '`$1`')
    .replace(/(^|[^`\w$])([A-Za-z_]\w*\$[\w$]*)/g, '$1`$2`');
  let tables;
  let columns;
  try {
    tables = parser.tableList(text, { database: 'mysql' });
    columns = parser.columnList(text, { database: 'mysql' });
  } catch (e) {
    report(sql, `not parsed: ${String(e.message).slice(0, 120)}`);
    continue;
  }
  const read = [];
  for (const entry of tables) {
    const [, schema, name] = entry.split('::');
    const relation = (schema && schema !== 'null' ? `${schema}.${name}` : name).toLowerCase();
    if (!catalog.has(relation)) report(sql, `undocumented relation ${relation}`);
    else read.push(relation);
  }
  for (const entry of columns) {
    const [, owner, column] = entry.split('::');
    const name = column.toLowerCase();
    if (name === '(.*)' || name === '*') continue;
    const candidates = owner && owner !== 'null'
      ? read.filter((r) => r === owner.toLowerCase() || r.endsWith(`.${owner.toLowerCase()}`))
      : read;
    const escaped = column.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    // A name the query itself makes (an alias in its select list) is not the catalog's.
    const alias = new RegExp(`\\bAS\\s+"?${escaped}"?(\\W|$)`, 'i').test(sql);
    if (candidates.length && !alias && !candidates.some((r) => catalog.get(r).has(name)))
      report(sql, `column ${column} is not documented for ${candidates.join(', ')}`);
  }
}
console.log(`${problems} problem(s)`);
process.exit(problems ? 1 : 0);

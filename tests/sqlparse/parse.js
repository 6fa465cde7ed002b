// Parses the statements of a generated script with an independent SQL parser, one dialect per run:
//   node parse.js DIALECT SEPARATOR_REGEX FILE...
// Only the statement kinds the parser's grammar covers for that dialect are parsed (its DDL grammar
// lacks some documented forms); prints one line per rejected statement and exits 1 when there is one.
'use strict';
const { Parser } = require('node-sql-parser');
const fs = require('fs');

const covered = {
  transactsql: /^(CREATE TABLE|CREATE (UNIQUE )?(NONCLUSTERED |CLUSTERED )?INDEX|DROP TABLE|DROP VIEW|DROP INDEX|ALTER TABLE \S+ DROP CONSTRAINT)\b/i,
};

const [, , dialect, separator, ...files] = process.argv;
const parser = new Parser();
let parsed = 0;
let rejected = 0;
for (const file of files) {
  for (const piece of fs.readFileSync(file, 'utf8').split(new RegExp(separator, 'm'))) {
    const statement = piece.replace(/^\s*--.*$/gm, '').trim();
    if (!covered[dialect].test(statement)) continue;
    try {
      parser.astify(statement, { database: dialect });
      parsed++;
    } catch (e) {
      rejected++;
      console.log(`${file}: ${statement.split('\n')[0]}\n  ${String(e.message).slice(0, 200)}`);
    }
  }
}
console.log(`${parsed} parsed, ${rejected} rejected`);
process.exit(rejected || !parsed ? 1 : 0);

// Reads a Jet database with the mdb-reader package and prints the tables
// asked for, one line per row, so that a test can compare them exactly:
//   node read_with_mdb_reader.mjs <node_modules> <database> [table ...]
// Output: "TABLES <names>", then per table "TABLE <name> <rowCount>",
// "COLUMN <name> <type> <size>" lines and one line per row with its cells
// separated by tabs: N (null), S:<JSON string>, F:<number>, B:true|false,
// D:<ISO date>, X:<hex bytes>.
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import path from "node:path";

const [modules, database, ...tables] = process.argv.slice(2);
const require = createRequire(path.join(modules, "noop.js"));
const MDBReader = (await import(require.resolve("mdb-reader"))).default;

function cell(v) {
  if (v === null || v === undefined) return "N";
  if (typeof v === "string") return "S:" + JSON.stringify(v);
  if (typeof v === "number") return "F:" + String(v);
  if (typeof v === "boolean") return "B:" + String(v);
  if (v instanceof Date) return "D:" + v.toISOString();
  if (Buffer.isBuffer(v)) return "X:" + v.toString("hex");
  return "?:" + String(v);
}

const reader = new MDBReader(readFileSync(database));
const lines = ["TABLES " + reader.getTableNames().join(" ")];
for (const name of tables) {
  const table = reader.getTable(name);
  lines.push(`TABLE ${name} ${table.rowCount}`);
  const columns = table.getColumns();
  for (const c of columns) lines.push(`COLUMN ${c.name} ${c.type} ${c.size}`);
  for (const row of table.getData()) lines.push(columns.map((c) => cell(row[c.name])).join("\t"));
}
process.stdout.write(lines.join("\n") + "\n");

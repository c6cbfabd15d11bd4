// Reads a Jet database with the mdb-reader package and prints every table
// the tests ask for as JSON: column names and types, then each row with
// null, texts, numbers and dates told apart exactly.
//   node read_with_mdb_reader.mjs <node_modules> <database> [table ...]
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import path from "node:path";

const [modules, database, ...tables] = process.argv.slice(2);
const require = createRequire(path.join(modules, "noop.js"));
const MDBReader = (await import(require.resolve("mdb-reader"))).default;

const reader = new MDBReader(readFileSync(database));
const out = { tables: reader.getTableNames(), data: {} };
for (const name of tables) {
  const table = reader.getTable(name);
  const columns = table.getColumns().map((c) => ({ name: c.name, type: c.type, size: c.size }));
  const rows = table.getData().map((row) => {
    const cells = {};
    for (const [k, v] of Object.entries(row)) {
      if (v === null) cells[k] = null;
      else if (v instanceof Date) cells[k] = { date: v.toISOString() };
      else if (Buffer.isBuffer(v)) cells[k] = { hex: v.toString("hex") };
      else cells[k] = v;
    }
    return cells;
  });
  out.data[name] = { columns, rowCount: table.rowCount, rows };
}
process.stdout.write(JSON.stringify(out));

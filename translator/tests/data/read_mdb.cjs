// Prints what the npm package mdb-reader, an independent Jet reader, finds
// in a database: per user table its columns (name:type:size) and its rows,
// one line each, values as JSON; then the stored queries.
//   node read_mdb.cjs (NODE_PATH names the node_modules folder) FILE.mdb
const MDBReader = require("mdb-reader").default;
const { readFileSync } = require("fs");

const reader = new MDBReader(readFileSync(process.argv[2]));
for (const name of reader.getTableNames()) {
  const table = reader.getTable(name);
  const columns = table.getColumns();
  console.log(`table ${name} ` + columns.map(c => `${c.name}:${c.type}:${c.size}`).join(" "));
  for (const row of table.getData())
    console.log("  " + columns.map(c => JSON.stringify(row[c.name] === undefined ? null : row[c.name])).join(","));
}
const queries = reader.getTable("MSysObjects").getData().filter(o => o.Type === 5).map(o => o.Name);
console.log("queries " + JSON.stringify(queries));

// Peer for the core benchmarks: node's JSON.parse, then JSON.stringify.
//   node node-json.js format|minify|validate FILE
const fs = require("fs");
const [mode, file] = process.argv.slice(2);
const value = JSON.parse(fs.readFileSync(file, "utf8"));
if (mode === "format") fs.writeSync(1, JSON.stringify(value, null, 2));
else if (mode === "minify") fs.writeSync(1, JSON.stringify(value));

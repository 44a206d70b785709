// Times the npm peers of the converters on one file, parsing included:
//   NODE_PATH=scripts/npm/node_modules node scripts/bench/peer-convert.js MODE FILE
// MODE: json-to-yaml, yaml-load, yaml-to-json, json-to-xml, xml-to-json.
// Each mode loads only the package it times.
const fs = require('fs');
const yaml = () => require('js-yaml');
const xml = () => require('fast-xml-parser');
const [mode, file] = process.argv.slice(2);
const text = fs.readFileSync(file, 'utf8');
const run = {
  'json-to-yaml': () => yaml().dump(JSON.parse(text)),
  'yaml-to-json': () => JSON.stringify(yaml().load(text), null, 2),
  'yaml-load': () => yaml().load(text),
  'json-to-xml': () => new (xml().XMLBuilder)({ format: true, ignoreAttributes: false,
      attributeNamePrefix: '@_', arrayNodeName: 'item' }).build({ root: JSON.parse(text) }),
  'xml-to-json': () => JSON.stringify(new (xml().XMLParser)({ ignoreAttributes: false,
      attributeNamePrefix: '@_' }).parse(text), null, 2),
}[mode];
if (!run) { console.error(`unknown mode ${mode}`); process.exit(2); }
let best = Infinity;
for (let i = 0; i < 5; i++) { const t = performance.now(); run(); best = Math.min(best, performance.now() - t); }
console.log(`${mode}: best ${best.toFixed(1)} ms`);

// Checks every model of content/models with the Khronos glTF validator and prints its findings.
//   npm install --prefix /tmp/gltf gltf-validator
//   NODE_PATH=/tmp/gltf/node_modules node tools/models/validate_models.js
// Exits 1 when any file has an error.
const fs = require("fs");
const path = require("path");
const validator = require("gltf-validator");

const folder = path.join(__dirname, "..", "..", "content", "models");
(async () => {
  let failed = false;
  for (const name of fs.readdirSync(folder).filter((f) => f.endsWith(".glb")).sort()) {
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(path.join(folder, name))));
    const { numErrors, numWarnings, numInfos, messages } = report.issues;
    console.log(`${name}: ${numErrors} errors, ${numWarnings} warnings, ${numInfos} infos`);
    for (const m of messages.filter((m) => m.severity <= 1)) console.log(`  ${m.code} ${m.pointer || ""}: ${m.message}`);
    failed = failed || numErrors > 0;
  }
  process.exit(failed ? 1 : 0);
})();

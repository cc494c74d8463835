// Runs a WASI command module under Node.js's WASI (node:wasi), as the program's tests run the
// web tree's program: the module reads and writes this process's standard input, output and
// error, and its exit status is this process's.
//
// Usage: node --no-warnings web/wasi-run.mjs MODULE [ARGUMENT...]
//
// The module alone reads and writes the three streams, through their descriptors: this script
// leaves Node's stream objects for them unmade (process.stdin and the others, which an import of
// node:process makes), since making one turns its descriptor non-blocking, and a read of the
// module's would then fail where no input is ready yet.
import { writeSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { WASI } from "node:wasi";

const [module, ...rest] = process.argv.slice(2);
if (module === undefined) {
    writeSync(2, "usage: node --no-warnings web/wasi-run.mjs MODULE [ARGUMENT...]\n");
    process.exit(2);
}
const wasi = new WASI({
    version: "preview1",
    args: ["calculatrice", ...rest],
    env: {},
    stdin: 0,
    stdout: 1,
    stderr: 2,
    returnOnExit: true,
});
let status;
try {
    const compiled = await WebAssembly.compile(await readFile(module));
    // The import object spelt out: Node 18, Debian 12's, has no wasi.getImportObject().
    const instance = await WebAssembly.instantiate(compiled, {
        wasi_snapshot_preview1: wasi.wasiImport,
    });
    status = wasi.start(instance);
} catch (error) {
    // A trap (memory run out, abort) ends the module: said, with the status of a native
    // program that abort() ended (SIGABRT, 128 + 6).
    writeSync(2, `wasi-run: the module stopped: ${error.message}\n`);
    process.exit(134);
}
process.exit(status);

// Runs one node-based peer minifier over every file of a folder, the way bench/compare.sh measures
// it: the whole process is timed from outside, and this script times only the minify calls itself.
//
//   node bench/peers.mjs TOOL PRESET IN_DIR OUT_DIR [REPEATS]
//
// TOOL is minify-html, html-minifier-terser or swc-html; PRESET is close (settings near brv's
// all-on run: collapse white space, drop comments, drop attribute quotes, no JS or CSS
// minification), defaults, max (every reduction the tool offers, JS and CSS minification
// included) or markup (max without the JS and CSS minifiers: what the markup alone gives). BRV_NODE_MODULES names the folder holding node_modules (outside the repository).
// Prints one JSON line: input and output bytes and the median seconds spent inside the minify calls
// over REPEATS passes (the first pass also writes the outputs).

import { createRequire } from "node:module";
import fs from "node:fs";
import path from "node:path";

const [tool, preset, inDir, outDir, repeatsArg] = process.argv.slice(2);
const repeats = Math.max(1, Number(repeatsArg ?? 1));
const modulesDir = process.env.BRV_NODE_MODULES;
if (!tool || !preset || !inDir || !outDir || !modulesDir) {
    console.error("usage: BRV_NODE_MODULES=DIR node peers.mjs TOOL PRESET IN_DIR OUT_DIR [REPEATS]");
    process.exit(2);
}
const require = createRequire(path.join(modulesDir, "package.json"));

// Each preset maps to the call that minifies one file's bytes and gives bytes back.
function makeMinifier() {
    if (tool === "minify-html") {
        const { minify } = require("@minify-html/node");
        const presets = {
            close: {
                keep_closing_tags: true,
                keep_html_and_head_opening_tags: true,
                keep_comments: false,
                minify_css: false,
                minify_js: false,
            },
            defaults: {},
            max: {
                keep_comments: false,
                minify_css: true,
                minify_js: true,
                remove_bangs: true,
                remove_processing_instructions: true,
                allow_optimal_entities: true,
                allow_removing_spaces_between_attributes: true,
            },
        };
        presets.markup = { ...presets.max, minify_css: false, minify_js: false };
        const cfg = presets[preset];
        return async (buf) => minify(buf, cfg);
    }
    if (tool === "swc-html") {
        const { minify } = require("@swc/html");
        const presets = {
            close: {
                collapseWhitespaces: "smart",
                removeComments: true,
                quotes: false,
                tagOmission: false,
                minifyJs: false,
                minifyCss: false,
            },
            defaults: {},
            max: {
                collapseWhitespaces: "all",
                removeComments: true,
                removeEmptyAttributes: true,
                removeRedundantAttributes: "all",
                collapseBooleanAttributes: true,
                normalizeAttributes: true,
                minifyJson: true,
                minifyJs: true,
                minifyCss: true,
                sortSpaceSeparatedAttributeValues: true,
                sortAttributes: true,
                tagOmission: true,
                quotes: false,
                forceSetHtml5Doctype: true,
                removeEmptyMetadataElements: true,
            },
        };
        presets.markup = { ...presets.max, minifyJs: false, minifyCss: false, minifyJson: false };
        const cfg = presets[preset];
        return async (buf) => Buffer.from((await minify(buf, cfg)).code, "utf8");
    }
    if (tool === "html-minifier-terser") {
        const { minify } = require("html-minifier-terser");
        const presets = {
            close: {
                collapseWhitespace: true,
                removeComments: true,
                removeAttributeQuotes: true,
                minifyJS: false,
                minifyCSS: false,
            },
            defaults: {},
            max: {
                collapseWhitespace: true,
                collapseBooleanAttributes: true,
                decodeEntities: true,
                minifyCSS: true,
                minifyJS: true,
                minifyURLs: false,
                removeAttributeQuotes: true,
                removeComments: true,
                removeEmptyAttributes: true,
                removeOptionalTags: true,
                removeRedundantAttributes: true,
                removeScriptTypeAttributes: true,
                removeStyleLinkTypeAttributes: true,
                sortAttributes: true,
                sortClassName: true,
                useShortDoctype: true,
                processConditionalComments: true,
                removeTagWhitespace: true,
            },
        };
        presets.markup = { ...presets.max, minifyJS: false, minifyCSS: false };
        const cfg = presets[preset];
        return async (buf) => Buffer.from(await minify(buf.toString("utf8"), cfg), "utf8");
    }
    console.error(`unknown tool ${tool}`);
    process.exit(2);
}

const minifyOne = makeMinifier();
const names = fs.readdirSync(inDir).filter((n) => fs.statSync(path.join(inDir, n)).isFile()).sort();
const inputs = names.map((n) => fs.readFileSync(path.join(inDir, n)));
fs.mkdirSync(outDir, { recursive: true });

const passSeconds = [];
let inBytes = 0;
let outBytes = 0;
for (let pass = 0; pass < repeats; ++pass) {
    let ns = 0n;
    for (let i = 0; i < inputs.length; ++i) {
        const start = process.hrtime.bigint();
        const out = await minifyOne(inputs[i]);
        ns += process.hrtime.bigint() - start;
        if (pass === 0) {
            inBytes += inputs[i].length;
            outBytes += out.length;
            fs.writeFileSync(path.join(outDir, names[i]), out);
        }
    }
    passSeconds.push(Number(ns) / 1e9);
}
passSeconds.sort((a, b) => a - b);
const median = passSeconds[Math.floor(passSeconds.length / 2)];
console.log(JSON.stringify({ tool, preset, files: names.length, inBytes, outBytes, inCallSeconds: median }));
